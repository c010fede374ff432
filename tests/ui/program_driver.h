// SPDX-License-Identifier: GPL-3.0-or-later
// Starting a lab's windows in a test and typing into them as a student does.
#pragma once

#include <QApplication>
#include <QWidget>
#include <QTest>
#include <memory>
#include <string>

#include "application.h"
#include "error_reporter.h"
#include "lab_definition.h"
#include "unit1.h"

namespace physlabs {

// The windows of a freshly started program, Form1 active, with the Russian separators.
inline std::unique_ptr<TApplication> StartProgram(const LabDefinition& lab, ErrorReporter& reporter,
                                                  const std::string& executablePath) {
  auto application = std::make_unique<TApplication>(lab, reporter, executablePath,
                                                     TFormatSettings::Russian(), TRand::AtStartup());
  application->CreateForms();
  QApplication::setActiveWindow(&application->Form1());
  return application;
}

// Types a text as a keyboard layout delivers it, Cyrillic letters included.
inline void Type(QWidget* widget, const QString& text) {
  for (const QChar character : text) {
    QTest::sendKeyEvent(QTest::Press, widget, Qt::Key_unknown, QString(character), Qt::NoModifier);
    QTest::sendKeyEvent(QTest::Release, widget, Qt::Key_unknown, QString(character), Qt::NoModifier);
  }
}

// Types a text as the keyboard does: each character to whichever widget has the focus then.
inline void TypeAtTheFocus(const QString& text) {
  for (const QChar character : text) {
    const int key = character == ' ' ? Qt::Key_Space : Qt::Key_unknown;  // the blank presses buttons
    for (const auto action : {QTest::Press, QTest::Release}) {
      QTest::sendKeyEvent(action, QApplication::focusWidget(), Qt::Key(key), QString(character),
                          Qt::NoModifier);
    }
  }
}

// Replaces the field's text as a student does: select it all, then type over it.
inline void TypeOver(QWidget* edit, const QString& text) {
  edit->setFocus();
  QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
  Type(edit, text);
}

}  // namespace physlabs
