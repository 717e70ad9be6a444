#pragma once
// The file dialogs and the message box buttons are Qt's own; they speak the
// player's language through Qt's translation files, as in any Qt program.
// The game's own texts stay Simplified Chinese whatever the locale.

#include <QLocale>
#include <QString>

class QCoreApplication;

// Installs Qt's translations for `locale` from `folder` (by default the
// folder the Qt installation keeps them in) into `app`. Returns false when
// there are none for that locale; the dialogs then stay English.
bool InstallQtTranslations(QCoreApplication& app, const QLocale& locale, const QString& folder = {});
