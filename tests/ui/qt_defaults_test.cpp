// SPDX-License-Identifier: GPL-3.0-or-later
// Qt's own widgets in the labs' font and in the user's language, under the offscreen platform.
#include <QAction>
#include <QApplication>
#include <QFontInfo>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <memory>

#include "error_box_texts.h"
#include "qt_defaults.h"

namespace physlabs {
namespace {

// Reads back the fonts and texts of widgets that Qt builds by itself, a message box and a line
// edit's context menu, once the labs' defaults are applied. The two text helpers make their
// widgets anew at each call, so the texts are in the language of the translator installed at that
// moment, and the helpers have to run after InstallQtTranslations. The ampersands that mark
// mnemonics stay in the texts and are compared too.
QStringList ContextMenuTexts() {
  QLineEdit field;
  const std::unique_ptr<QMenu> menu(field.createStandardContextMenu());
  QStringList texts;
  for (const QAction* action : menu->actions()) {
    // Qt can put the shortcut behind a tab in the label: of "&Undo\tCtrl+Z" only "&Undo" is kept.
    if (!action->isSeparator()) texts << action->text().split('\t').first();  // no shortcut
  }
  return texts;
}

QStringList StandardButtonTexts() {
  QMessageBox box(QMessageBox::Critical, "Plate", "", QMessageBox::Ok | QMessageBox::Cancel);
  return {box.button(QMessageBox::Ok)->text(), box.button(QMessageBox::Cancel)->text()};
}

}  // namespace

class QtDefaultsTest : public QObject {
  Q_OBJECT

 private slots:
  void qtsOwnWidgetsUseTheLabsFont() {
    UseTheLabsFontForQtWidgets();
    QMessageBox box(QMessageBox::Critical, "Plate", QString::fromStdString(physlabs::NotAFloatBox("abc")),
                    QMessageBox::Ok);
    QLineEdit field;
    const std::unique_ptr<QMenu> menu(field.createStandardContextMenu());
    const QList<const QWidget*> widgets{&box, box.buttons().at(0), menu.get()};
    for (const QWidget* widget : widgets) {
      // QFontInfo names the family really used for drawing, while font() alone gives the one asked
      // for, so a font missing on the machine fails here.
      QCOMPARE(QFontInfo(widget->font()).family(), QString("Liberation Sans"));
    }
  }

  void aFieldsContextMenuAndTheButtonsSpeakTheUsersLanguage_data() {
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QStringList>("menu");
    QTest::addColumn<QStringList>("buttons");
    QTest::newRow("ru_RU") << "ru_RU"
                           << QStringList{"&Отменить действие", "&Повторить действие", "&Вырезать",
                                          "&Копировать", "В&ставить", "Удалить", "Выделить всё"}
                           << QStringList{"OK", "Отмена"};
    QTest::newRow("en_US") << "en_US"
                           << QStringList{"&Undo", "&Redo", "Cu&t", "&Copy", "&Paste", "Delete",
                                          "Select All"}
                           << QStringList{"OK", "Cancel"};
  }
  void aFieldsContextMenuAndTheButtonsSpeakTheUsersLanguage() {
    QFETCH(QString, locale);
    QFETCH(QStringList, menu);
    QFETCH(QStringList, buttons);
    // The translator takes itself off the application when it is destroyed at the end of the row,
    // so the Russian texts do not reach the en_US row.
    const std::unique_ptr<QTranslator> translator(InstallQtTranslations(*qApp, QLocale(locale)));
    QCOMPARE(ContextMenuTexts(), menu);
    QCOMPARE(StandardButtonTexts(), buttons);
  }
};

}  // namespace physlabs

QTEST_MAIN(physlabs::QtDefaultsTest)
#include "qt_defaults_test.moc"
