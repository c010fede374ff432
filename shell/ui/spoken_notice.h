// SPDX-License-Identifier: GPL-3.0-or-later
// A short message for a screen reader alone: an accessible notification that is drawn nowhere
// and speaks each time it is given a text. The desktop's way, with Qt 6.4, to confirm what a
// sighted student needs no word for (Orca says «уведомление» and the text).
#pragma once

#include <QString>
#include <QWidget>

namespace physlabs {

class TSpokenNotice : public QWidget {
 public:
  explicit TSpokenNotice(QWidget* parent);

  // Shows the notice anew with `text`: a reader hears a notification appear.
  void Say(const QString& text);
};

}  // namespace physlabs
