// The game's texts in the player's language: Chinese under a Chinese locale
// and under C, English under any other, with Qt's dialogs in the same one.
#include <QAction>
#include <QApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTranslator>
#include <cerrno>
#include <gtest/gtest.h>
#include <string>

#include "ButtonText.h"
#include "GameDoubles.h"
#include "QtPrinting.h"
#include "core/game/Captions.h"
#include "core/game/Texts.h"
#include "core/files/FileError.h"
#include "desktop/about/AboutDialog.h"
#include "desktop/devices/SpriteSet.h"
#include "desktop/saves/SavedGameDialogs.h"
#include "desktop/window/MainWindow.h"
#include "desktop/window/PlayerLocale.h"
#include "desktop/window/QtTranslations.h"

namespace {

using veltrix::testing::ButtonText;

// One row of expected texts for a locale. SetUp installs the translations for `locale` and
// requires `language` back, and the tests compare each field with what the core, the game's
// windows and Qt's own dialogs show. Fields hold UTF-8 text: Qt texts are compared through Utf8,
// and the core's captions as std::string.
struct LanguageCase {
    const char* locale;
    GameLanguage language;
    const char* startCaption;
    const char* runningCaption;  // score 290, level 3
    const char* gameMenu;
    const char* startItem;
    const char* soundMenu;
    const char* soundOn;
    const char* soundOff;
    const char* levelAdvance;
    const char* save;
    const char* load;
    const char* about;
    const char* quit;
    const char* aboutTitle;
    const char* closeButton;
    const char* instructionsStart;
    const char* pictureError;  // the start of the message for a picture that cannot be read
    const char* fileFilter;
    const char* saveTitle;  // Qt's own texts from here on
    const char* cancel;
    const char* ok;
};

// The start and running captions differ in edition name and in the colon used, so each is checked
// as its own text rather than as one format with other numbers.
const LanguageCase Chinese{
    "zh_CN", GameLanguage::Chinese,
    "Veltrix(多媒体版)    得分:0    第1关", "Veltrix(DirectX版)    得分：290    第3关",
    "游戏(&G)", "开始(&N)", "音效", "开", "关", "允许过关", "储存进度(&S)", "读取进度(&R)", "关于(&A)", "退出(&Q)",
    "关于", "关闭", "玩法:", "无法载入游戏图片 :/no-such-picture.png（", "savl (*.savl)",
    "另存为", "取消", "确定"};

// Every Chinese locale, Traditional ones too: the game's Simplified texts
// beside Qt's Simplified ones.
LanguageCase ChineseAt(const char* locale) {
    // Only the locale changes, so every Traditional and regional Chinese locale must also give
    // Qt's dialog texts in Chinese.
    LanguageCase c = Chinese;
    c.locale = locale;
    return c;
}

// Without a locale the game's texts stay Chinese and Qt's have no translation.
LanguageCase ChineseWithQtEnglish(const char* locale) {
    // Under C and POSIX the game's texts stay Chinese, but Qt's dialog texts keep Qt's built-in
    // English, so only the last three fields are replaced.
    LanguageCase c = Chinese;
    c.locale = locale;
    c.saveTitle = "Save As";
    c.cancel = "Cancel";
    c.ok = "OK";
    return c;
}

// Built in full for any locale that is not Chinese; the German and French rows expect these same
// English texts, Qt's included.
LanguageCase English(const char* locale) {
    return {locale, GameLanguage::English,
            "Veltrix (Multimedia Edition)    Score: 0    Level 1", "Veltrix (DirectX Edition)    Score: 290    Level 3",
            "&Game", "S&tart", "Sound effects", "On", "Off", "Allow level advance", "&Save progress",
            "&Load progress", "&About", "&Quit",
            "About", "Close", "How to play:", "Cannot load the game picture :/no-such-picture.png (",
            "Saved games (*.savl)",
            "Save As", "Cancel", "OK"};
}

// gtest prints the parameter through this in failure messages and traces, so a failing case is
// named by its locale alone.
void PrintTo(const LanguageCase& c, std::ostream* os) { *os << c.locale; }

// Every test leaves the application without translations, also one that failed half-way.
class WithTranslations : public ::testing::Test {
protected:
    // Every QTranslator child of the application is found, uninstalled and deleted. The lookup is
    // then cleared so the core's captions stop translating. gtest runs this even after an ASSERT
    // failed in SetUp or in the body, so the next case starts without translations.
    void TearDown() override {
        for (QTranslator* translator : qApp->findChildren<QTranslator*>()) {
            QCoreApplication::removeTranslator(translator);
            delete translator;
        }
        veltrix::SetTextLookup(nullptr);
    }
};

class Language : public WithTranslations, public ::testing::WithParamInterface<LanguageCase> {
protected:
    void SetUp() override {
        // A wrong language here ends the test before its body runs, and TearDown still cleans up.
        ASSERT_EQ(InstallTranslations(*qApp, QLocale(QString::fromLatin1(GetParam().locale))), GetParam().language);
    }
};

QString Utf8(const char* text) { return QString::fromUtf8(text); }

TEST_P(Language, CaptionsFromTheCore) {
    const LanguageCase& c = GetParam();
    EXPECT_EQ(veltrix::StartCaption(), c.startCaption);
    EXPECT_EQ(veltrix::RunningCaption(290, 3), c.runningCaption);
    // The save errors read English in both languages.
    EXPECT_EQ(veltrix::TextFileNotFound(), "File not found");
    // Error code 9999 comes back as the number after "I/O error", untranslated under every locale.
    EXPECT_EQ(veltrix::FileErrorText(9999, veltrix::PathUse::Transfer), "I/O error 9999");
}

TEST_P(Language, WindowCaptionAndMenu) {
    const LanguageCase& c = GetParam();
    veltrix::testing::RecordingSound sound;
    // Built after SetUp, so the window takes its menu texts under the installed translations.
    MainWindow window(sound);
    EXPECT_EQ(window.windowTitle(), Utf8(c.startCaption));
    const struct {
        const char* name;
        const char* text;
    } items[] = {
        {"newGameAction", c.startItem},        {"soundOnAction", c.soundOn}, {"soundOffAction", c.soundOff},
        {"levelAdvanceAction", c.levelAdvance}, {"saveAction", c.save},       {"loadAction", c.load},
        {"aboutAction", c.about},              {"quitAction", c.quit},
    };
    for (const auto& item : items) {
        SCOPED_TRACE(item.name);
        // An item missing by that name ends the test here, before the null pointer is used.
        // SCOPED_TRACE names the item in the failure message.
        ASSERT_NE(window.Item(item.name), nullptr);
        EXPECT_EQ(window.Item(item.name)->text(), Utf8(item.text));
    }
    // The menus are looked up by object name, because Item only returns actions.
    auto* gameMenu = window.findChild<QMenu*>(QStringLiteral("gameMenu"));
    auto* soundMenu = window.findChild<QMenu*>(QStringLiteral("soundMenu"));
    ASSERT_TRUE(gameMenu && soundMenu);
    EXPECT_EQ(gameMenu->title(), Utf8(c.gameMenu));
    EXPECT_EQ(soundMenu->title(), Utf8(c.soundMenu));
}

TEST_P(Language, AboutBox) {
    const LanguageCase& c = GetParam();
    AboutDialog dialog(nullptr);
    EXPECT_EQ(dialog.windowTitle(), Utf8(c.aboutTitle));
    auto* close = dialog.findChild<QPushButton*>(QStringLiteral("closeButton"));
    auto* instructions = dialog.findChild<QPlainTextEdit*>(QStringLiteral("instructions"));
    ASSERT_TRUE(close && instructions);
    EXPECT_EQ(close->text(), Utf8(c.closeButton));
    // Only the opening words are compared. On failure the full text is printed.
    EXPECT_TRUE(instructions->toPlainText().startsWith(Utf8(c.instructionsStart))) << instructions->toPlainText().toStdString();
    // The name stays whole inside the box, and the longer English one centred under the icon.
    auto* name = dialog.findChild<QLabel*>(QStringLiteral("nameLabel"));
    auto* icon = dialog.findChild<QLabel*>(QStringLiteral("iconLabel"));
    ASSERT_TRUE(name && icon);
    // A width equal to the size hint means the label is not squeezed, and the two bounds keep it
    // inside the dialog. Only the English name is checked for centring, within 2 pixels.
    EXPECT_EQ(name->width(), name->sizeHint().width());
    EXPECT_GE(name->x(), 0);
    EXPECT_LE(name->geometry().right(), dialog.width() - 1);
    if (c.language == GameLanguage::English) {
        EXPECT_NEAR(name->geometry().center().x(), icon->geometry().center().x(), 2);
    }
}

TEST_P(Language, PictureError) {
    SpriteSet pictures;
    // Sprite 0 points at a resource that does not exist, so Load must fail and fill `error`. Only
    // the text up to the opening bracket is fixed; whatever follows it is not compared.
    pictures.SpriteFor(0).Source = QStringLiteral(":/no-such-picture.png");
    QString error;
    ASSERT_FALSE(pictures.Load(&error));
    EXPECT_TRUE(error.startsWith(Utf8(GetParam().pictureError))) << error.toStdString();
}

TEST_P(Language, QtsDialogsSpeakTheGamesLanguage) {
    const LanguageCase& c = GetParam();
    QFileDialog dialog;
    // The file dialog is set up as the game sets up its own. The filters are joined with '|' so
    // that they compare as one string, while the title and Cancel come from Qt's translation.
    ConfigureSavedGameDialog(dialog, QFileDialog::AcceptSave, QDir::tempPath());
    EXPECT_EQ(dialog.nameFilters().join('|'), Utf8(c.fileFilter));
    EXPECT_EQ(dialog.windowTitle(), Utf8(c.saveTitle));
    EXPECT_EQ(ButtonText(dialog, QDialogButtonBox::Cancel), Utf8(c.cancel));
    // A box with only Ok, so that ButtonText reads Qt's translated Ok.
    QMessageBox box(QMessageBox::Critical, "Veltrix", "Disk full.", QMessageBox::Ok);
    EXPECT_EQ(ButtonText(box, QDialogButtonBox::Ok), Utf8(c.ok));
}

// Each case is named by its locale, and the locales are unique and made of letters and
// underscores, as gtest names must be.
INSTANTIATE_TEST_SUITE_P(Locales, Language,
    ::testing::Values(Chinese, ChineseAt("zh_HK"), ChineseAt("zh_MO"), ChineseAt("zh_SG"), ChineseAt("zh_TW"),
                      ChineseWithQtEnglish("C"), ChineseWithQtEnglish("POSIX"), English("en_US"),
                      English("de_DE"), English("fr_FR")),
    [](const ::testing::TestParamInfo<LanguageCase>& info) { return std::string(info.param.locale); });

// LanguageFor is called directly, with no translations installed. A bare "zh" counts as Chinese,
// while Japanese and Korean count as English.
TEST(LanguageChoice, EveryChineseLocaleKeepsTheGameChinese) {
    for (const char* name : {"zh_CN", "zh_TW", "zh_HK", "zh_SG", "zh"})
        EXPECT_EQ(LanguageFor(QLocale(QString::fromLatin1(name))), GameLanguage::Chinese) << name;
    EXPECT_EQ(LanguageFor(QLocale::c()), GameLanguage::Chinese);
    for (const char* name : {"en_GB", "ja_JP", "ko_KR", "ru_RU"})
        EXPECT_EQ(LanguageFor(QLocale(QString::fromLatin1(name))), GameLanguage::English) << name;
}

// The display language the player chose decides, not the regional format
// of dates and numbers: Windows keeps the two apart.
TEST(LanguageChoice, TheDisplayLanguageDecidesNotTheRegionalFormat) {
    struct Case {
        const char* display;
        const char* format;
        GameLanguage language;
    } cases[] = {
        {"zh_CN", "en_US", GameLanguage::Chinese},
        {"en_US", "zh_CN", GameLanguage::English},
        {"zh_TW", "de_DE", GameLanguage::Chinese},
        {"de_DE", "zh_HK", GameLanguage::English},
    };
    for (const Case& c : cases) {
        // Each row puts one language in the display locale and the other in the format locale, so
        // a PlayerLocale that took the format would fail every row.
        const SystemLocales system{QLocale(QString::fromLatin1(c.display)), QLocale(QString::fromLatin1(c.format))};
        EXPECT_EQ(LanguageFor(PlayerLocale(system)), c.language) << c.display << " beside " << c.format;
    }
}

using LanguageInstall = WithTranslations;

TEST_F(LanguageInstall, GermanLoadsTheGamesEnglishAndNoQtGerman) {
    // For German, InstallTranslations returns English, and it installs the game's English
    // translation and no Qt translation.
    ASSERT_EQ(InstallTranslations(*qApp, QLocale(QStringLiteral("de_DE"))), GameLanguage::English);
    const QList<QTranslator*> installed = qApp->findChildren<QTranslator*>();
    // TearDown removed the translators of earlier tests, so this count holds only what this
    // install added.
    ASSERT_EQ(installed.size(), 1);
    EXPECT_EQ(installed.front()->language(), QStringLiteral("en"));
    EXPECT_EQ(installed.front()->filePath(), QString::fromLatin1(EnglishTranslation));
}

}  // namespace
