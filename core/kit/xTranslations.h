#pragma once
// Qt's own dialogs (file, colour, font, print) and the edit menus of its
// controls speak the program's language: Qt's Korean translations, from the
// translations folder of the Qt installation (Debian qt6-translations-l10n).

#include <QLocale>

class QTranslator;

// Loads Qt's translation for `locale` ("qtbase_ko.qm" for Korean) and installs
// it in the application, which owns it; nullptr when the file is not there.
// The programs call it right after creating the application object.
QTranslator* xLoadQtTranslations(const QLocale& locale = QLocale(QLocale::Korean, QLocale::SouthKorea));
