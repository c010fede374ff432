// SPDX-License-Identifier: GPL-3.0-or-later
#include "qt_defaults.h"

#include <QApplication>
#include <QLibraryInfo>

#include "desktop.h"
#include "lab_windows_definition.h"

namespace physlabs {

// Gives the application's default font a new family while its size stays as it was, and loads Qt's
// own texts for a locale.
void UseTheLabsFontForQtWidgets() {
  QFont font = QApplication::font();
  font.setFamilies({ToQFont(common::kDefaultFont).family()});
  QApplication::setFont(font);
}

QTranslator* InstallQtTranslations(QCoreApplication& application, const QLocale& locale) {
  auto* translator = new QTranslator(&application);
  if (!translator->load(locale, "qtbase", "_", QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
    // Freed here, as the application would otherwise keep the unused translator as a child.
    delete translator;
    return nullptr;
  }
  QCoreApplication::installTranslator(translator);
  return translator;
}

}  // namespace physlabs
