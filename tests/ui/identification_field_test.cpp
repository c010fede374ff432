// SPDX-License-Identifier: GPL-3.0-or-later
// The identification field, a widget of its own, looks as Qt's own line edit with the same
// text, short or long (a paste of a page or more): the same pixels wherever the cursor or
// the selection takes it, under the offscreen platform; and its keys, its pastes, short or
// long, and their undo and redo leave it as Qt's line edit leaves itself, step for step.
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QMenu>
#include <QHBoxLayout>
#include <QImage>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QStyleHints>
#include <QTest>
#include <algorithm>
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

template <typename TEdit>
TState StateOf(const TEdit& edit) {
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

// One key of a script: "v" pastes, "x" cuts, "z" undoes, "y" redoes, "b" Backspace, "d"
// Delete, "h" Home, "e" End, "H" Shift+Home, "R" Shift+Right, "a" selects all, "<" Left;
// "t..." types the rest, "i..." composes it by an input method and commits it.
template <typename TEdit>
void Press(TEdit& edit, const QString& key) {
  if (key.startsWith('t')) {
    for (const QChar letter : key.mid(1)) {  // as a keyboard of the student's layout sends it
      QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(letter));
      QApplication::sendEvent(&edit, &press);
    }
  } else if (key.startsWith('i')) {  // composed by an input method, then committed
    QInputMethodEvent compose(key.mid(1), {QInputMethodEvent::Attribute(QInputMethodEvent::Cursor, 1, 1)});
    QApplication::sendEvent(&edit, &compose);
    QInputMethodEvent commit;
    commit.setCommitString(key.mid(1));
    QApplication::sendEvent(&edit, &commit);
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
  } else if (key == "d") {
    QTest::keyClick(&edit, Qt::Key_Delete);
  } else {
    const bool shift = key == "H" || key == "R";
    const Qt::Key code = key == "h" || key == "H" ? Qt::Key_Home
                         : key == "e"             ? Qt::Key_End
                         : key == "R"             ? Qt::Key_Right
                                                  : Qt::Key_Left;
    QTest::keyClick(&edit, code, shift ? Qt::ShiftModifier : Qt::NoModifier);
  }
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
    // Long enough that the field measures it on several threads.
    QTest::newRow("a paste of pages") << Repeated("Петров Иван 12,5 Jy ", 300000) << true;
    QTest::newRow("a name") << QString("Иванов Александр") << true;
    QTest::newRow("a name too long for the field, no focus") << Repeated("Иванов Александр ", 60) << false;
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
    stock->setMaxLength(std::numeric_limits<int>::max());
    for (QWidget* edit : {static_cast<QWidget*>(field), static_cast<QWidget*>(stock)}) {
      edit->setFont(QFont("Liberation Sans", 12));
      edit->setFixedSize(250, 24);
      layout->addWidget(edit);
    }
    window.show();
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));

    // The steps in turn, the scroll following the cursor from where the step before left it.
    const qsizetype middle = text.size() / 2;
    const auto apply = [&](auto& e, int step) {
      switch (step) {
        case 0: e.setText(text); break;  // the cursor at the end
        case 1: e.setCursorPosition(0); break;
        case 2: e.setCursorPosition(static_cast<int>(middle)); break;
        case 3: e.cursorForward(false, 40); break;
        case 4: e.cursorBackward(false, 80); break;
        case 5: e.setSelection(static_cast<int>(middle - 10), 25); break;
        case 6: e.end(true); break;
        default: e.backspace(); break;
      }
    };
    for (int step = 0; step < 8; ++step) {
      QImage images[2];
      int side = 0;
      for (QWidget* edit : {static_cast<QWidget*>(field), static_cast<QWidget*>(stock)}) {
        if (focused) {
          edit->setFocus();
        } else {
          button->setFocus();
        }
        if (edit == field) {
          apply(*field, step);
        } else {
          apply(*stock, step);
        }
        images[side++] = edit->grab().toImage();
      }
      QVERIFY2(images[0] == images[1], qPrintable(QString("step %1").arg(step)));
    }
    QCOMPARE(field->text(), stock->text());
  }

  void aPasteIsUndoneAndRedoneAsQtsOwnPaste_data() {
    QTest::addColumn<QString>("pasted");
    QTest::addColumn<QStringList>("keys");
    const QString name = "Александр";
    // Beyond the length that the field keeps as one edit of its own.
    const QString page = Repeated("Иванов Александр 37,5 ", 12000);
    const QStringList afterTyping = {"tИванов ", "v", "z", "y", "z", "z", "y", "y", "t!", "z", "z", "y"};
    QTest::newRow("a name after typing") << name << afterTyping;
    QTest::newRow("a page after typing") << page << afterTyping;
    // The cursor at either end of the selection that the paste replaces comes back there.
    const QStringList overSelection = {"tПетров Иван", "H", "v", "tx", "z", "z", "z", "y", "y", "y", "y"};
    QTest::newRow("a name over a selection") << name << overSelection;
    QTest::newRow("a page over a selection, the cursor at its start") << page << overSelection;
    QTest::newRow("a page over a selection, the cursor at its end")
        << page << QStringList{"tПетров Иван", "h", "R", "R", "R", "v", "e", "t!", "z", "z", "y", "y", "z", "z", "z"};
    // What could be redone goes with the next step; a page over a page; typing over a page.
    QTest::newRow("a page, typing after an undo")
        << page << QStringList{"v", "tab", "z", "z", "tc", "y", "z", "z", "y", "v", "<", "v", "z", "z", "y", "y"};
    // A page selected and typed over, deleted or cut: one step with the letters typed next.
    QTest::newRow("a page typed over")
        << page << QStringList{"v", "a", "tЙx", "z", "y", "z", "z", "y", "y", "tz", "z", "z", "y"};
    QTest::newRow("a page gone by Backspace, then typing")
        << page << QStringList{"tЖ", "v", "a", "b", "tab", "z", "y", "<", "tc", "z", "z", "z", "y", "y"};
    QTest::newRow("a page gone by Delete, the cursor at the selection's start")
        << page << QStringList{"tЖ", "v", "H", "d", "z", "y", "z", "y", "b", "z", "z"};
    QTest::newRow("a page replaced by an input method's text")
        << page << QStringList{"tЖ", "v", "a", "iё", "iж", "z", "y", "z", "z", "y", "y"};
    QTest::newRow("a page cut, and pasted back") << page << QStringList{"v", "a", "x", "tЖ", "z", "v", "z", "z", "y", "y"};
    QTest::newRow("a page over the page selected")
        << page << QStringList{"tЖ", "v", "a", "v", "a", "tЙ", "z", "z", "z", "y", "y", "y", "z", "a", "v", "y", "z"};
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
      TState qts = StateOf(*stock);
      // Qt's redo of the step before a paste, or of the paste itself when Qt's next step was
      // typing, can put its cursor one character past the end of the text, from where the
      // next letter would come after a space; the field keeps it at the end.
      QVERIFY(own.Cursor <= own.Text.size());
      qts.Cursor = std::min(qts.Cursor, static_cast<int>(qts.Text.size()));
      QVERIFY2(own == qts, qPrintable(QString("after key %1 (%2): %3, Qt's %4")
                                          .arg(step)
                                          .arg(keys[step].left(12), Describe(own), Describe(qts))));
    }
  }

  void aLetterTypedAfterTheRedoOfTheStepBeforeAPasteGoesAtTheEnd() {
    // Qt's line edit puts it after a space that nobody typed.
    for (const QString& pasted : {QString("Александр"), Repeated("Александр ", 12000)}) {
      QGuiApplication::clipboard()->setText(pasted);
      TIdentificationField field(nullptr);
      field.show();
      QVERIFY(QTest::qWaitForWindowExposed(&field));
      for (const char* key : {"tИванов ", "v", "z", "z", "y", "t!"}) Press(field, key);
      QCOMPARE(field.text(), "Иванов !");
    }
  }

  void theMenusItemsTakeALongEditsStep() {
    const QString page = Repeated("Иванов Александр 37,5 ", 12000);
    QGuiApplication::clipboard()->setText(page + "\nthe next line");
    TIdentificationField field(nullptr);
    field.setText("Иванов");
    field.show();
    QVERIFY(QTest::qWaitForWindowExposed(&field));
    QTest::keySequence(&field, QKeySequence::Paste);
    QCOMPARE(field.text(), "Иванов" + page);
    const auto trigger = [&](const char* name) {
      QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5), field.mapToGlobal(QPoint(5, 5)));
      QApplication::sendEvent(&field, &event);
      auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
      QVERIFY(menu != nullptr);
      auto* action = menu->findChild<QAction*>(name);
      QVERIFY2(action != nullptr && action->isEnabled(), name);
      action->trigger();
      menu->close();
    };
    trigger("edit-undo");
    QCOMPARE(field.text(), "Иванов");
    QVERIFY(field.isRedoAvailable());
    trigger("edit-redo");
    QCOMPARE(field.text(), "Иванов" + page);
    QCOMPARE(field.cursorPosition(), field.text().size());
    trigger("edit-undo");
    QCOMPARE(field.text(), "Иванов");
    // "Cut" and "Delete" of the whole text, and their undo.
    trigger("edit-redo");
    const QString whole = field.text();
    for (const char* removal : {"edit-cut", "edit-delete"}) {
      field.selectAll();
      trigger(removal);
      QCOMPARE(field.text(), QString());
      trigger("edit-undo");
      QCOMPARE(field.text(), whole);
      QCOMPARE(field.selectedText(), whole);
    }
    QCOMPARE(QGuiApplication::clipboard()->text(), whole);
  }
};

}  // namespace physlabs

QTEST_MAIN(physlabs::IdentificationFieldTest)
#include "identification_field_test.moc"
