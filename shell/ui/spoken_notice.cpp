// SPDX-License-Identifier: GPL-3.0-or-later
#include "spoken_notice.h"

namespace physlabs {

TSpokenNotice::TSpokenNotice(QWidget* parent) : QWidget(parent) {
  setFocusPolicy(Qt::NoFocus);
  setAttribute(Qt::WA_TransparentForMouseEvents);
  setGeometry(0, 0, 0, 0);  // a notification that takes no room and covers nothing
  hide();
}

void TSpokenNotice::Say(const QString& text) {
  setAccessibleName(text);
  // A reader speaks a notification when it starts to show: hidden first, it shows again.
  hide();
  show();
}

}  // namespace physlabs
