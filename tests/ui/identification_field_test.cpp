// SPDX-License-Identifier: GPL-3.0-or-later
// The identification field with a long text (a paste of a page or more) looks as Qt's own
// line edit with that text: the same pixels wherever the cursor or the selection takes it,
// under the offscreen platform.
#include <QApplication>
#include <QHBoxLayout>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QStyleHints>
#include <QTest>
#include <functional>
#include <limits>

#include "identification_field.h"

namespace physlabs {
namespace {

QString Repeated(const QString& piece, qsizetype length) {
  QString text;
  while (text.size() < length) text += piece;
  return text;
}

}  // namespace

class IdentificationFieldTest : public QObject {
  Q_OBJECT

 private slots:
  void aLongTextIsPaintedAsQtsLineEditPaintsIt_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("focused");
    // The breve of "Й" stands higher than any other letter, and only at the far end: the
    // text sits lower for it wherever it is on show.
    QTest::newRow("a name, and Й at the end") << Repeated("Иванов Александр 37,5 ", 30000) + "Й" << true;
    QTest::newRow("digits, no focus") << Repeated("0123456789", 30000) << false;
    QTest::newRow("Latin with descenders, an emoji") << Repeated("Jy gq 😀 ", 30000) << true;
  }
  void aLongTextIsPaintedAsQtsLineEditPaintsIt() {
    QFETCH(QString, text);
    QFETCH(bool, focused);
    QGuiApplication::styleHints()->setCursorFlashTime(0);  // the cursor on show, steadily
    QWidget window;
    auto* layout = new QHBoxLayout(&window);
    // The window's first focus, so that both fields start alike.
    auto* button = new QPushButton("ВВОД", &window);
    layout->addWidget(button);
    auto* field = new TIdentificationField(&window);
    auto* stock = new QLineEdit(&window);
    for (QLineEdit* edit : {static_cast<QLineEdit*>(field), stock}) {
      edit->setMaxLength(std::numeric_limits<int>::max());
      edit->setFont(QFont("Liberation Sans", 12));
      edit->setFixedSize(250, 24);
      layout->addWidget(edit);
    }
    window.show();
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));

    // The steps in turn, the scroll following the cursor from where the step before left it.
    const qsizetype middle = text.size() / 2;
    const std::function<void(QLineEdit&)> steps[] = {
        [&](QLineEdit& e) { e.setText(text); },  // the cursor at the end
        [](QLineEdit& e) { e.setCursorPosition(0); },
        [&](QLineEdit& e) { e.setCursorPosition(static_cast<int>(middle)); },
        [](QLineEdit& e) { e.cursorForward(false, 40); },
        [](QLineEdit& e) { e.cursorBackward(false, 80); },
        [&](QLineEdit& e) { e.setSelection(static_cast<int>(middle - 10), 25); },
        [](QLineEdit& e) { e.end(true); },
        [](QLineEdit& e) { e.backspace(); },
    };
    int step = 0;
    for (const auto& apply : steps) {
      QImage images[2];
      int side = 0;
      for (QLineEdit* edit : {static_cast<QLineEdit*>(field), stock}) {
        if (focused) {
          edit->setFocus();
        } else {
          button->setFocus();
        }
        apply(*edit);
        images[side++] = edit->grab().toImage();
      }
      QVERIFY2(images[0] == images[1], qPrintable(QString("step %1").arg(step)));
      ++step;
    }
    QCOMPARE(field->text(), stock->text());
  }
};

}  // namespace physlabs

QTEST_MAIN(physlabs::IdentificationFieldTest)
#include "identification_field_test.moc"
