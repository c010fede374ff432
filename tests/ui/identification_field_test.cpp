// SPDX-License-Identifier: GPL-3.0-or-later
// The identification field, Qt's line edit with its own paste: a paste is undone and redone
// as Qt's own paste, one step; a press and drag on selected text selects, and cannot drag a
// copy of the text into the field; the reading order, the text's own or left to right.
#include <QApplication>
#include <QClipboard>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QStyleHints>
#include <QTest>
#include <limits>

#include "identification_field.h"

namespace physlabs {
namespace {

QString Repeated(const QString& piece, qsizetype length) {
  QString text;
  while (text.size() < length) text += piece;
  return text;
}

// What a student sees of a field, and what its menu would offer.
struct TState {
  QString Text;
  int Cursor;
  int SelectionStart;
  int SelectionLength;
  bool Undo;
  bool Redo;
  bool operator==(const TState&) const = default;
};

TState StateOf(const QLineEdit& edit) {
  return {edit.text(), edit.cursorPosition(), edit.selectionStart(), edit.selectionLength(),
          edit.isUndoAvailable(), edit.isRedoAvailable()};
}

QString Describe(const TState& state) {
  return QString("%1 characters ending \"%2\", cursor %3, selection %4+%5, undo %6, redo %7")
      .arg(state.Text.size())
      .arg(state.Text.right(12))
      .arg(state.Cursor)
      .arg(state.SelectionStart)
      .arg(state.SelectionLength)
      .arg(state.Undo)
      .arg(state.Redo);
}

// One key of a script: "v" pastes, "x" cuts, "z" undoes, "y" redoes, "b" Backspace, "h"
// Home, "e" End, "H" Shift+Home, "R" Shift+Right, "a" selects all, "<" Left; "t..." types
// the rest.
void Press(QLineEdit& edit, const QString& key) {
  if (key.startsWith('t')) {
    for (const QChar letter : key.mid(1)) {  // as a keyboard of the student's layout sends it
      QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(letter));
      QApplication::sendEvent(&edit, &press);
    }
  } else if (key == "v") {
    QTest::keySequence(&edit, QKeySequence::Paste);
  } else if (key == "z") {
    QTest::keySequence(&edit, QKeySequence::Undo);
  } else if (key == "y") {
    QTest::keySequence(&edit, QKeySequence::Redo);
  } else if (key == "a") {
    QTest::keySequence(&edit, QKeySequence::SelectAll);
  } else if (key == "x") {
    QTest::keySequence(&edit, QKeySequence::Cut);
  } else if (key == "b") {
    QTest::keyClick(&edit, Qt::Key_Backspace);
  } else {
    const bool shift = key == "H" || key == "R";
    const Qt::Key code = key == "h" || key == "H" ? Qt::Key_Home
                         : key == "e"             ? Qt::Key_End
                         : key == "R"             ? Qt::Key_Right
                                                  : Qt::Key_Left;
    QTest::keyClick(&edit, code, shift ? Qt::ShiftModifier : Qt::NoModifier);
  }
}

void SendMouse(QWidget& widget, QEvent::Type type, QPoint at, Qt::MouseButtons buttons) {
  QMouseEvent event(type, at, widget.mapToGlobal(at), Qt::LeftButton, buttons, Qt::NoModifier);
  QApplication::sendEvent(&widget, &event);
}

}  // namespace

class IdentificationFieldTest : public QObject {
  Q_OBJECT

 private slots:
  void aPasteIsUndoneAndRedoneAsQtsOwnPaste_data() {
    QTest::addColumn<QString>("pasted");
    QTest::addColumn<QStringList>("keys");
    const QString name = "Александр";
    const QString page = Repeated("Иванов Александр 37,5 ", 12000);
    const QStringList afterTyping = {"tИванов ", "v", "z", "y", "z", "z", "y", "y", "t!", "z", "z", "y"};
    QTest::newRow("a name after typing") << name << afterTyping;
    QTest::newRow("a page after typing") << page << afterTyping;
    // The cursor at either end of the selection that the paste replaces comes back there.
    const QStringList overSelection = {"tПетров Иван", "H", "v", "tx", "z", "z", "z", "y", "y", "y", "y"};
    QTest::newRow("a name over a selection, the cursor at its start") << name << overSelection;
    QTest::newRow("a name over a selection, the cursor at its end")
        << name << QStringList{"tПетров Иван", "h", "R", "R", "R", "v", "e", "t!", "z", "z", "y", "y", "z", "z", "z"};
    QTest::newRow("a paste at the start of a text") << name << QStringList{"tЖ", "h", "v", "z", "y", "z", "z", "y"};
    // What could be redone goes with the next step; a paste over a paste; typing over one.
    QTest::newRow("typing after an undo")
        << name << QStringList{"v", "tab", "z", "z", "tc", "y", "z", "z", "y", "v", "<", "v", "z", "z", "y", "y"};
    QTest::newRow("a paste typed over") << name << QStringList{"v", "a", "tЙx", "z", "y", "z", "z", "y", "y", "tz", "z"};
    QTest::newRow("a paste cut, and pasted back") << name << QStringList{"v", "a", "x", "tЖ", "z", "v", "z", "z", "y", "y"};
    QTest::newRow("a paste over the whole text") << name << QStringList{"tЖ", "v", "a", "v", "a", "tЙ", "z", "z", "z", "y"};
    QTest::newRow("a paste by Backspace") << name << QStringList{"tЖ", "v", "b", "z", "z", "y", "y"};
  }
  void aPasteIsUndoneAndRedoneAsQtsOwnPaste() {
    QFETCH(QString, pasted);
    QFETCH(QStringList, keys);
    QGuiApplication::clipboard()->setText(pasted);
    QWidget window;
    auto* layout = new QHBoxLayout(&window);
    auto* field = new TIdentificationField(&window);
    auto* stock = new QLineEdit(&window);  // whose Ctrl+V is Qt's own paste
    stock->setMaxLength(std::numeric_limits<int>::max());
    layout->addWidget(field);
    layout->addWidget(stock);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    for (qsizetype step = 0; step < keys.size(); ++step) {
      Press(*field, keys[step]);
      Press(*stock, keys[step]);
      const TState own = StateOf(*field);
      const TState qts = StateOf(*stock);
      QVERIFY2(own == qts, qPrintable(QString("after key %1 (%2): %3, Qt's %4")
                                          .arg(step)
                                          .arg(keys[step].left(12), Describe(own), Describe(qts))));
    }
  }

  // Dragging the selected name elsewhere in the field would put another name into it.
  void aPressAndDragOnSelectedTextSelectsAndLeavesTheTextAlone() {
    TIdentificationField field(nullptr);
    field.setFont(QFont("Liberation Sans", 12));
    field.resize(300, 30);
    field.setText("Иванов Александр");
    field.show();
    QVERIFY(QTest::qWaitForWindowExposed(&field));
    QVERIFY(!field.dragEnabled());
    field.setFocus();
    field.selectAll();
    const int y = field.height() / 2;
    // From within the selection ("Ив|анов") past the drag distance, held longer than a
    // drag's start time, and let go at the start of the line.
    const QPoint press(field.fontMetrics().horizontalAdvance("Ив") + 3, y);
    SendMouse(field, QEvent::MouseButtonPress, press, Qt::LeftButton);
    QTest::qWait(QGuiApplication::styleHints()->startDragTime() + 50);
    for (int x = press.x(); x > 0; x -= 4) SendMouse(field, QEvent::MouseMove, QPoint(x, y), Qt::LeftButton);
    SendMouse(field, QEvent::MouseMove, QPoint(1, y), Qt::LeftButton);
    SendMouse(field, QEvent::MouseButtonRelease, QPoint(1, y), Qt::NoButton);
    QCOMPARE(field.text(), QString("Иванов Александр"));
    QCOMPARE(field.selectedText(), QString("Ив"));  // the press put the cursor where it was
    QVERIFY(!field.isUndoAvailable());
  }

  void theLineReadsInTheTextsDirectionOrLeftToRight() {
    // Right to left: from the start of the text, Left goes on into the text; in a line that
    // reads left to right, it stays at the start.
    const QString text = QString::fromUtf8("שלום abc");
    for (const bool leftToRight : {false, true}) {
      TIdentificationField field(nullptr);
      if (leftToRight) field.KeepLeftToRight();
      field.show();
      QVERIFY(QTest::qWaitForWindowExposed(&field));
      field.setText(text);
      field.setCursorPosition(0);
      QTest::keyClick(&field, Qt::Key_Left);
      QCOMPARE(field.cursorPosition(), leftToRight ? 0 : 1);
      QCOMPARE(field.text(), text);
      QVERIFY(!field.isUndoAvailable());
    }
  }
};

}  // namespace physlabs

QTEST_MAIN(physlabs::IdentificationFieldTest)
#include "identification_field_test.moc"
