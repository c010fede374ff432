// SPDX-License-Identifier: GPL-3.0-or-later
// Qt's own widgets (the error box, its button, a field's context menu) in the labs' font and
// in the user's language.
#pragma once

#include <QCoreApplication>
#include <QLocale>
#include <QTranslator>

namespace physlabs {

// The application's default font: the family that the labs' own labels use (Liberation Sans
// for "MS Sans Serif"), at the desktop's size, so that no widget falls back to whatever
// font the system happens to pick first.
void UseTheLabsFontForQtWidgets();

// Installs Qt's translations of its own texts ("qtbase") for `locale` from Qt's translations
// directory. Returns the translator, owned by `application`, or nullptr when Qt has none for
// that language (the texts then stay English).
QTranslator* InstallQtTranslations(QCoreApplication& application, const QLocale& locale);

}  // namespace physlabs
