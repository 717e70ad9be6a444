#pragma once
// The player's language. The game's texts are written in Simplified Chinese
// and translated into English; the file dialogs and message box buttons are
// Qt's own, whose texts are English and translated by Qt's files. Both
// always speak the same language, so no window mixes two.
//
// - a Chinese locale (zh*, Traditional ones too): the game's Chinese texts,
//   Qt's Simplified Chinese;
// - C and POSIX (no locale chosen): the game's Chinese texts, Qt's English;
// - any other locale: English throughout, whatever Qt's files hold for it.

#include <QLocale>
#include <QString>

class QCoreApplication;

enum class GameLanguage { Chinese, English };

GameLanguage LanguageFor(const QLocale& locale);

// Installs into `app` what `locale` needs: Qt's translations from
// `qtFolder` (by default Qt's own) for Chinese, or the game's English
// translation, which the core's texts follow as well.
GameLanguage InstallTranslations(QCoreApplication& app, const QLocale& locale, const QString& qtFolder = {});

// Installs Qt's translations for `locale` from `folder` (by default the
// folder the Qt installation keeps them in) into `app`. Returns false when
// there are none for that locale; the dialogs then stay English.
bool InstallQtTranslations(QCoreApplication& app, const QLocale& locale, const QString& folder = {});

// The game's English translation, built into the program.
inline constexpr char EnglishTranslation[] = ":/i18n/veltrix_en.qm";
