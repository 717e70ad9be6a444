#include "desktop/window/QtTranslations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

#include "core/game/Texts.h"

namespace {

// The core's texts take the same road as the desktop's.
std::string TranslatedByQt(const char* group, const char* chinese) {
    return QCoreApplication::translate(group, chinese).toStdString();
}

} // namespace

GameLanguage LanguageFor(const QLocale& locale) {
    switch (locale.language()) {
    case QLocale::Chinese:
    case QLocale::C:
        return GameLanguage::Chinese;
    default:
        return GameLanguage::English;
    }
}

GameLanguage InstallTranslations(QCoreApplication& app, const QLocale& locale, const QString& qtFolder) {
    if (LanguageFor(locale) == GameLanguage::Chinese) {
        // The game's texts are Simplified Chinese wherever Chinese is read,
        // so Qt's are too: Traditional or English buttons beside them would
        // mix two scripts or two languages. For C and POSIX Qt has no
        // files, and its dialogs stay English.
        const QLocale qtLocale = locale.language() == QLocale::Chinese
                                     ? QLocale(QLocale::Chinese, QLocale::SimplifiedChineseScript, QLocale::China)
                                     : locale;
        InstallQtTranslations(app, qtLocale, qtFolder);
        return GameLanguage::Chinese;
    }
    // Qt's texts are English already: a German or French file for them
    // would put a second language beside the game's English.
    auto* english = new QTranslator(&app);
    if (!english->load(QString::fromLatin1(EnglishTranslation)) || !QCoreApplication::installTranslator(english)) {
        // Built into the program, so missing only in a broken build.
        delete english;
        return GameLanguage::Chinese;
    }
    veltrix::SetTextLookup(&TranslatedByQt);
    return GameLanguage::English;
}

bool InstallQtTranslations(QCoreApplication& app, const QLocale& locale, const QString& folder) {
    const QString from = folder.isEmpty() ? QLibraryInfo::path(QLibraryInfo::TranslationsPath) : folder;
    auto* translator = new QTranslator(&app);
    // Tries each of the locale's languages in turn, e.g. zh_CN, then zh.
    if (!translator->load(locale, QStringLiteral("qtbase"), QStringLiteral("_"), from) ||
        !QCoreApplication::installTranslator(translator)) {
        delete translator;
        return false;
    }
    return true;
}
