// Qt's own dialogs follow the player's locale; the game's texts do not.
#include <QApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTranslator>
#include <gtest/gtest.h>
#include <string>

#include "ButtonText.h"
#include "QtPrinting.h"
#include "desktop/saves/SavedGameDialogs.h"
#include "desktop/window/QtTranslations.h"

namespace {

using veltrix::testing::ButtonText;

// One locale per run: the locale name, whether InstallQtTranslations should report success, and
// the texts Qt's save dialog and message box should then show.
struct LocaleCase {
    const char* locale;
    bool translated;
    const char* saveTitle;
    const char* cancel;
    const char* fileNameLabel;  // without its access-key marker
    const char* ok;
};

class QtTranslations : public ::testing::TestWithParam<LocaleCase> {
protected:
    // Removes and deletes every translator parented to the application, so one locale's
    // translations cannot carry into the next case or into later tests in the same process.
    void TearDown() override {
        for (QTranslator* translator : qApp->findChildren<QTranslator*>()) {
            QCoreApplication::removeTranslator(translator);
            delete translator;
        }
    }
};

QString FileNameLabel(QFileDialog& dialog) {
    auto* label = dialog.findChild<QLabel*>(QStringLiteral("fileNameLabel"));
    // Qt marks the access key with an ampersand; stripping it lets the expected text be written as
    // shown, e.g. "(&N)" compares as "(N)".
    return label ? label->text().remove('&') : QString();
}

TEST_P(QtTranslations, SaveDialogAndErrorBoxSpeakTheLocalesLanguage) {
    const LocaleCase& c = GetParam();
    // The C locale has no Qt translation, so installing reports false and the dialogs keep their
    // English texts.
    EXPECT_EQ(InstallQtTranslations(*qApp, QLocale(QString::fromLatin1(c.locale))), c.translated);

    QFileDialog dialog;
    ConfigureSavedGameDialog(dialog, QFileDialog::AcceptSave, QDir::tempPath());
    EXPECT_EQ(dialog.windowTitle(), QString::fromUtf8(c.saveTitle));
    EXPECT_EQ(ButtonText(dialog, QDialogButtonBox::Cancel), QString::fromUtf8(c.cancel));
    EXPECT_EQ(FileNameLabel(dialog), QString::fromUtf8(c.fileNameLabel));

    // Only the standard Ok button is compared; the title and message are the game's own texts and
    // stay as written.
    QMessageBox box(QMessageBox::Critical, "Veltrix", "Disk full.", QMessageBox::Ok);
    EXPECT_EQ(ButtonText(box, QDialogButtonBox::Ok), QString::fromUtf8(c.ok));
}

// The generator uses the locale string as the case name, e.g. a suffix of de_DE.
INSTANTIATE_TEST_SUITE_P(Locales, QtTranslations, ::testing::Values(
    LocaleCase{"zh_CN", true, "另存为", "取消", "文件名称(N)：", "确定"},
    LocaleCase{"de_DE", true, "Speichern unter", "Abbrechen", "Dateiname:", "OK"},
    LocaleCase{"C", false, "Save As", "Cancel", "File name:", "OK"}),
    [](const ::testing::TestParamInfo<LocaleCase>& info) { return std::string(info.param.locale); });

TEST(QtTranslationsFolder, AFolderWithoutQtsFilesLeavesTheDialogsEnglish) {
    // A folder that does not exist holds no Qt translation files, so installing fails even for a
    // locale that otherwise has them.
    EXPECT_FALSE(InstallQtTranslations(*qApp, QLocale(QStringLiteral("zh_CN")), QDir::tempPath() + "/no-such-folder"));
    // A failed attempt leaves no translator attached to the application.
    EXPECT_TRUE(qApp->findChildren<QTranslator*>().isEmpty());
}

}  // namespace
