// SPDX-License-Identifier: GPL-3.0-or-later
#include "unit1.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QScreen>
#include <QWindow>
#include <algorithm>

#include "accessibility.h"
#include "application.h"
#include "controls.h"
#include "desktop.h"
#include "identification_field.h"
#include "lab_click.h"
#include "unit2.h"

namespace physlabs {

TForm1::TForm1(TApplication& application)
    : QWidget(nullptr, Qt::Window | Qt::WindowStaysOnTopHint), application_(application) {
  InstallAccessibility();
  const Form1Spec& definition = application.Lab().Windows.Form1;
  setObjectName("Form1");
  setWindowTitle(QString::fromStdString(application.Lab().Windows.Form2.Caption));
  setFont(ToQFont(common::kDefaultFont));
  SetBackground(*this, ToQColor(common::kFormColour));
  setFixedSize(ClientRectOf({0, 0, common::kForm1Width, common::kForm1Height}).size());

  Label1 = CreateLabel(definition.Label1, "Label1", this);
  Label2 = CreateLabel(definition.Label2, "Label2", this);

  Button1 = new QPushButton(QString::fromUtf8(common::kButtonCaption), this);
  Button1->setObjectName("Button1");
  Button1->setFont(ToQFont(common::kButtonFont));
  Button1->setGeometry(definition.ButtonLeft, definition.ButtonTop, common::kButtonWidth, common::kButtonHeight);
  // Enter clicks the button while it has the focus; the window has no default button, so
  // Enter in the input field does nothing.
  Button1->setAutoDefault(true);
  Button1->setFocusPolicy(Qt::StrongFocus);
  connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
  Button1->installEventFilter(this);  // a typed character goes into the field

  const EditSpec& edit = definition.Edit;
  Edit = new TIdentificationField(this);
  Edit->setObjectName(QString::fromStdString(edit.Name));
  Edit->setFont(ToQFont(edit.Font));
  Edit->setGeometry(edit.Bounds.Left, edit.Bounds.Top, edit.Bounds.Width, edit.Bounds.Height);
  Edit->setText(QString::fromStdString(edit.InitialText));
  QPalette palette = Edit->palette();
  palette.setColor(QPalette::Text, ToQColor(edit.Font.Colour));
  if (edit.Background) palette.setColor(QPalette::Base, ToQColor(*edit.Background));
  Edit->setPalette(palette);
  if (edit.LeftToRight) Edit->KeepLeftToRight();
  // A screen reader announces the field by the prompt that stands above it.
  Edit->setAccessibleName((Label1->text() + ' ' + Label2->text()).simplified());

  setTabOrder(Button1, Edit);
  Button1->setFocus();
}

void TForm1::ShowCentred() {
  const QRect screen = QGuiApplication::primaryScreen()->geometry();
  const QSize outer(common::kForm1Width, common::kForm1Height);
  move(screen.center() - QPoint(outer.width() / 2, outer.height() / 2));
  show();
  Button1->setFocus();
}

bool TForm1::TypesIntoTheField(const QKeyEvent& key) {
  if (key.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) return false;
  const QString text = key.text();
  if (text.isEmpty() || text == " ") return false;  // the blank presses the button
  return std::all_of(text.begin(), text.end(), [](QChar c) { return c.isPrint(); });
}

bool TForm1::eventFilter(QObject* watched, QEvent* event) {
  if (watched == Button1 && event->type() == QEvent::KeyPress &&
      TypesIntoTheField(static_cast<const QKeyEvent&>(*event))) {
    // As if the student had tabbed into the field, then typed: the field's text is selected
    // and the first character replaces it, so that "37" typed over the record-book field's
    // "1" is 37, not 137.
    Edit->setFocus(Qt::TabFocusReason);
    Edit->selectAll();
    QCoreApplication::sendEvent(Edit, event);
    return true;
  }
  return QWidget::eventFilter(watched, event);
}

void TForm1::Button1Click() {
  // A second press that arrives before the window is gone (a double press, a queued key)
  // must not draw a second table.
  if (succeeded_) return;
  TForm2& form2 = application_.Form2();
  form2.ShowMaximized();
  try {
    GenerateTableForClick(application_.Lab().Table, Edit->text().toStdString(), application_.Rand(),
                          form2.StringGrid1->Table(), application_.Context());
  } catch (...) {
    form2.StringGrid1->CellsChanged();  // the cells written before the failure stay on show
    KeepAboveTheLabWindow(form2);
    application_.HandleException(std::current_exception());
    // The box belongs to this window, which gets the focus back when it closes; asked once
    // more, for the window managers that hand it to the maximized lab window instead: the
    // student's next keys belong to the text he is correcting.
    activateWindow();
    return;
  }
  form2.StringGrid1->CellsChanged();
  succeeded_ = true;
  hide();
}

void TForm1::KeepAboveTheLabWindow(TForm2& form2) {
  QWindow* own = windowHandle();
  QWindow* lab = form2.windowHandle();
  if (own == nullptr || lab == nullptr || own->transientParent() == lab) return;
  // The stay-on-top hint does nothing where the window system leaves stacking to itself
  // (Wayland): as a transient window of the lab window this one stays above it on X11 and
  // Wayland alike. The window systems read the relation when a window is shown, so it is
  // shown again, where it was.
  const QPoint position = pos();
  own->setTransientParent(lab);
  hide();
  move(position);
  show();
  raise();
}

void TForm1::closeEvent(QCloseEvent* event) {
  event->accept();
  application_.Terminate();
}

}  // namespace physlabs
