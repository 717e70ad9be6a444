// The Controls dialog and the settings file behind it: keys added by
// pressing them, moved from another action with a word, refused with the
// reason, removed, the defaults brought back; OK keeps the choice in the
// settings file and the game steers by it; a damaged and a missing settings
// file at start, and the order of the start's messages.
#include <gtest/gtest.h>

#include <QDialogButtonBox>
#include <QDir>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

#include "../core/SavesFilesFixture.h"
#include "DialogScript.h"
#include "GameDoubles.h"
#include "KeyPlaces.h"
#include "WindowGame.h"
#include "core/controls/SettingsText.h"
#include "desktop/devices/InputReader.h"
#include "desktop/settings/ControlsDialog.h"
#include "desktop/settings/PlayerSettings.h"
#include "desktop/window/MainWindow.h"

namespace {

using veltrix::KeyAction;
using veltrix::KeyChoice;

// The rows of an action in the dialog: its name, then its keys.
QStringList Rows(ControlsDialog& dialog, KeyAction action) {
    // The row index is the enum value, so this relies on the tree listing its top-level rows in
    // KeyAction order.
    auto* tree = dialog.findChild<QTreeWidget*>("keysTree");
    QTreeWidgetItem* row = tree->topLevelItem(static_cast<int>(action));
    // Column 0 of the top-level row holds the action's name, and each child row is one key, in the
    // order the dialog lists them.
    QStringList rows{row->text(0)};
    for (int i = 0; i < row->childCount(); ++i) rows << row->child(i)->text(0);
    return rows;
}

// Widgets are found by object name; findChild returns null when no child has that name.
QString Message(ControlsDialog& dialog) { return dialog.findChild<QLabel*>("messageLabel")->text(); }

void Click(QWidget& dialog, const char* button) { dialog.findChild<QPushButton*>(button)->click(); }

void SelectAction(ControlsDialog& dialog, KeyAction action) {
    auto* tree = dialog.findChild<QTreeWidget*>("keysTree");
    tree->setCurrentItem(tree->topLevelItem(static_cast<int>(action)));
}

// The player presses "Add Key" and then a key, as the focused widget gets it.
void AddKey(ControlsDialog& dialog, KeyAction action, int key, quint32 scanCode,
            Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    // Selecting the action's row first is what tells the dialog which action the pressed key is
    // for.
    SelectAction(dialog, action);
    Click(dialog, "addButton");
    // An ASSERT in a void helper only returns from the helper, so the calling test goes on and
    // fails on its own checks.
    ASSERT_TRUE(dialog.Listening());
    // The key goes where real typing would go, the focused widget, falling back to the dialog when
    // nothing has focus.
    QWidget* target = dialog.focusWidget() ? dialog.focusWidget() : &dialog;
    // The scan code carries the key's place; the native virtual key and native modifiers are left
    // at zero.
    QKeyEvent press(QEvent::KeyPress, key, modifiers, scanCode, 0, 0);
    QApplication::sendEvent(target, &press);
    // A release follows the press, so the dialog sees a whole keystroke as from a real keyboard.
    QKeyEvent release(QEvent::KeyRelease, key, modifiers, scanCode, 0, 0);
    QApplication::sendEvent(target, &release);
}

TEST(ControlsDialogTest, ListsTheFiveActionsWithTheDefaultKeys) {
    ControlsDialog dialog(KeyChoice::Defaults());
    EXPECT_EQ(Rows(dialog, KeyAction::Left), (QStringList{"左", "左方向键", "小键盘 4", "H"}));
    EXPECT_EQ(Rows(dialog, KeyAction::Right), (QStringList{"右", "右方向键", "小键盘 6", "L"}));
    EXPECT_EQ(Rows(dialog, KeyAction::Up), (QStringList{"上", "上方向键", "小键盘 8", "K"}));
    EXPECT_EQ(Rows(dialog, KeyAction::Down), (QStringList{"下", "下方向键", "小键盘 2", "J"}));
    EXPECT_EQ(Rows(dialog, KeyAction::Pause), (QStringList{"暂停", "字母 P（印着它的任何键）", "P", "暂停键"}));
}

// K is a default key of Up. Adding it to Left takes it away from Up rather than leaving it on two
// actions, and the dialog stops listening after one key.
TEST(ControlsDialogTest, AKeyOfAnotherActionMovesAndTheDialogSaysSo) {
    ControlsDialog dialog(KeyChoice::Defaults());
    AddKey(dialog, KeyAction::Left, Qt::Key_K, key_places::K);
    EXPECT_FALSE(dialog.Listening());
    EXPECT_EQ(Rows(dialog, KeyAction::Left), (QStringList{"左", "左方向键", "小键盘 4", "H", "K"}));
    EXPECT_EQ(Rows(dialog, KeyAction::Up), (QStringList{"上", "上方向键", "小键盘 8"}));
    EXPECT_EQ(Message(dialog), "“K”已从“上”移到“左”。");

    // W belonged to no action, so it is simply added, and it is stored as the place "KeyW" rather
    // than as a letter.
    AddKey(dialog, KeyAction::Up, Qt::Key_W, key_places::W);
    EXPECT_EQ(Rows(dialog, KeyAction::Up), (QStringList{"上", "上方向键", "小键盘 8", "W"}));
    EXPECT_EQ(Message(dialog), "“W”用于“上”。");
    EXPECT_EQ(dialog.Keys().Keys(KeyAction::Up).back(), veltrix::KeyEntry::AtPlace("KeyW"));
}

TEST(ControlsDialogTest, TheProgramsOwnKeysAreRefusedWithTheReason) {
    struct Case {
        const char* what;
        int key;
        quint32 scanCode;
        Qt::KeyboardModifiers modifiers;
        const char* said;
    };
    const Case cases[] = {
        {"F11", Qt::Key_F11, key_places::F11, {}, "“F11”不能选用：F11 用来切换全屏"},
        {"Escape", Qt::Key_Escape, 0, {}, "“Esc 键”不能选用：F11 用来切换全屏，Esc 用来退出全屏和关闭对话框"},
        {"F10", Qt::Key_F10, 0, {}, "“F10”不能选用：Alt 和 F10 用来打开菜单"},
        {"Alt", Qt::Key_Alt, 0, Qt::AltModifier, "“左 Alt 键”不能选用：Alt 和 F10 用来打开菜单"},
        {"Alt+G", Qt::Key_G, 0, Qt::AltModifier, "“G”不能选用：按住 Alt 的键用来打开菜单项"},
        {"Shift", Qt::Key_Shift, 0, Qt::ShiftModifier, "“左 Shift 键”不能选用：Shift、Ctrl、徽标键和锁定键"},
        {"a key with no place", 0x0416, 0, {}, "游戏无法按位置认出这个键"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh dialog for each case, so nothing a refusal leaves behind can affect the next
        // case.
        ControlsDialog dialog(KeyChoice::Defaults());
        QSignalSpy closed(&dialog, &QDialog::finished);
        AddKey(dialog, KeyAction::Left, c.key, c.scanCode, c.modifiers);
        EXPECT_TRUE(Message(dialog).contains(QString::fromUtf8(c.said))) << Message(dialog).toStdString();
        EXPECT_EQ(dialog.Keys(), KeyChoice::Defaults()) << "nothing changed";
        // QDialog::finished must not fire: Escape in particular is taken as the refused key, not
        // as closing the dialog.
        EXPECT_EQ(closed.count(), 0) << "the key is the player's answer, not the dialog's close";
    }
}

TEST(ControlsDialogTest, AKeyIsRemovedAndTheDefaultsComeBack) {
    ControlsDialog dialog(KeyChoice::Defaults());
    auto* tree = dialog.findChild<QTreeWidget*>("keysTree");
    // With the defaults, Left's children are the left arrow, keypad 4 and H, so child(2) is H.
    tree->setCurrentItem(tree->topLevelItem(static_cast<int>(KeyAction::Left))->child(2));  // H
    Click(dialog, "removeButton");
    EXPECT_EQ(Rows(dialog, KeyAction::Left), (QStringList{"左", "左方向键", "小键盘 4"}));
    EXPECT_EQ(Message(dialog), "“H”不再用于“左”。");
    SelectAction(dialog, KeyAction::Left);
    // With an action row rather than a key row selected, Remove is disabled.
    EXPECT_FALSE(dialog.findChild<QPushButton*>("removeButton")->isEnabled()) << "an action is no key";
    Click(dialog, "defaultsButton");
    EXPECT_EQ(dialog.Keys(), KeyChoice::Defaults());
    EXPECT_EQ(Rows(dialog, KeyAction::Left), (QStringList{"左", "左方向键", "小键盘 4", "H"}));
}

// Every test here has settings and data folders of its own.
class ControlsWindowTest : public ::testing::Test {
protected:
    // The XDG variables point the window at the temporary folders instead of the user's real
    // settings and data; their old values are saved for TearDown to put back.
    void SetUp() override {
        savedData_ = qgetenv("XDG_DATA_HOME");
        savedSettings_ = qgetenv("XDG_CONFIG_HOME");
        qputenv("XDG_DATA_HOME", data_.path().toUtf8());
        qputenv("XDG_CONFIG_HOME", settings_.path().toUtf8());
        // The veltrix subfolders exist before any test writes files into them with Put.
        QDir().mkpath(data_.path() + "/veltrix");
        QDir().mkpath(settings_.path() + "/veltrix");
    }
    void TearDown() override {
        qputenv("XDG_DATA_HOME", savedData_);
        qputenv("XDG_CONFIG_HOME", savedSettings_);
    }
    QString SettingsFile() const { return settings_.path() + "/veltrix/settings"; }
    // Hidden files count too, so a stray lock or temporary file would show up in the listing.
    QStringList SettingsFolder() const { return QDir(settings_.path() + "/veltrix").entryList(QDir::Files | QDir::Hidden); }
    static void Put(const QString& path, const std::string& bytes) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes.data(), static_cast<qint64>(bytes.size()));
    }
    static std::string Contents(const QString& path) {
        QFile file(path);
        // "(none)" marks a missing file, which is distinct from an empty file's "".
        if (!file.open(QIODevice::ReadOnly)) return "(none)";
        return file.readAll().toStdString();
    }

    // The QTemporaryDir members are made before SetUp runs and remove their folders when the
    // fixture is destroyed.
    QTemporaryDir data_, settings_;
    QByteArray savedData_, savedSettings_;
    veltrix::testing::RecordingSound sound;
};

TEST_F(ControlsWindowTest, AMissingSettingsFileIsTheDefaultKeysAndNoWord) {
    MainWindow window{sound};
    DialogScript script;
    bool ran = false;
    // The callback runs once the start's messages are done; qWaitFor keeps the event loop running
    // for up to 5000 ms while it waits.
    window.AfterStartMessages([&] { ran = true; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return ran; }, 5000));
    // Nothing was seen, so no modal window of any kind came up at start.
    EXPECT_EQ(script.seen, QStringList{});
    EXPECT_EQ(window.Input().Keys(), KeyChoice::Defaults());
    EXPECT_EQ(window.Item("pauseAction")->shortcuts(),
              (QList<QKeySequence>{QKeySequence(Qt::Key_P), QKeySequence(Qt::Key_Pause)}));
    EXPECT_EQ(SettingsFolder(), QStringList{}) << "reading makes no file";
}

TEST_F(ControlsWindowTest, ChosenKeysAreKeptAndSteerTheNextStart) {
    {
        MainWindow window{sound};
        DialogScript script;
        script.Expect("ControlsDialog", [&](QWidget* widget) {
            auto& dialog = static_cast<ControlsDialog&>(*widget);
            AddKey(dialog, KeyAction::Up, Qt::Key_W, key_places::W);
            AddKey(dialog, KeyAction::Pause, Qt::Key_Space, key_places::Space);
            dialog.findChild<QDialogButtonBox*>("buttons")->button(QDialogButtonBox::Ok)->click();
        });
        // trigger() opens the dialog modally; the script answers it from a timer inside the nested
        // loop, so the dialog is closed by the time trigger() returns.
        window.Item("controlsAction")->trigger();
        ASSERT_TRUE(script.Done()) << script.seen.join(", ").toStdString();
        EXPECT_TRUE(window.Item("pauseAction")->shortcuts().contains(QKeySequence(Qt::Key_Space)))
            << "a chosen pause key is the item's shortcut";
    }
    KeyChoice expected = KeyChoice::Defaults();
    expected.Assign(KeyAction::Up, "KeyW");
    expected.Assign(KeyAction::Pause, "Space");
    // The file must equal, byte for byte, what WriteSettings produces for the same choice built by
    // hand.
    EXPECT_EQ(Contents(SettingsFile()), veltrix::WriteSettings(expected));

    MainWindow window{sound};
    EXPECT_EQ(window.Input().Keys(), expected);
    // The new start steers by the saved place: KeyW now reads as Up.
    EXPECT_EQ(window.Input().PlaceDirection("KeyW"), InputReader::Direction::Up);
}

// A pause key of the player's pauses a running game and resumes it, one
// toggle a press, as P does.
TEST_F(ControlsWindowTest, AChosenPauseKeyPausesAndResumes) {
    MainWindow window{sound};
    // The window is shown and made active so that QTest key clicks reach it.
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    DialogScript script;
    script.Expect("ControlsDialog", [&](QWidget* widget) {
        auto& dialog = static_cast<ControlsDialog&>(*widget);
        AddKey(dialog, KeyAction::Pause, Qt::Key_Space, key_places::Space);
        dialog.findChild<QDialogButtonBox*>("buttons")->button(QDialogButtonBox::Ok)->click();
    });
    window.Item("controlsAction")->trigger();
    ASSERT_TRUE(script.Done());
    // The window is activated again because the dialog had taken activation while it was open.
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    // A game is started first so that the pause key has something to pause.
    window.Item("newGameAction")->trigger();
    QTest::keyClick(&window, Qt::Key_Space);
    EXPECT_TRUE(window.State().Paused);
    EXPECT_TRUE(window.Item("pauseAction")->isChecked());
    QTest::keyClick(&window, Qt::Key_Space);
    EXPECT_FALSE(window.State().Paused);
    veltrix::testing::StopTicks(window);
}

TEST_F(ControlsWindowTest, CancelKeepsTheKeysAndTheFile) {
    MainWindow window{sound};
    DialogScript script;
    script.Expect("ControlsDialog", [&](QWidget* widget) {
        auto& dialog = static_cast<ControlsDialog&>(*widget);
        AddKey(dialog, KeyAction::Up, Qt::Key_W, key_places::W);
        dialog.findChild<QDialogButtonBox*>("buttons")->button(QDialogButtonBox::Cancel)->click();
    });
    window.Item("controlsAction")->trigger();
    ASSERT_TRUE(script.Done());
    EXPECT_EQ(window.Input().Keys(), KeyChoice::Defaults());
    // After Cancel no settings file exists at all, not even one holding the defaults.
    EXPECT_EQ(Contents(SettingsFile()), "(none)");
}

TEST_F(ControlsWindowTest, ADamagedSettingsFileIsSetAsideWithOneWordAndTheDefaultsCount) {
    // The line assigns KeyA twice to left, which the window reads as a damaged file.
    Put(SettingsFile(), "veltrix-settings 1\nleft=KeyA KeyA\n");
    MainWindow window{sound};
    // The defaults are in force as soon as the window is built, before any message is shown.
    EXPECT_EQ(window.Input().Keys(), KeyChoice::Defaults());
    QString message;
    DialogScript script;
    script.Expect("SettingsFileBox", [&](QWidget* box) {
        message = static_cast<QMessageBox*>(box)->text();
        static_cast<QMessageBox*>(box)->accept();
    });
    bool ran = false;
    window.AfterStartMessages([&] { ran = true; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return ran && script.Done(); }, 5000)) << script.seen.join(", ").toStdString();
    const QStringList names = SettingsFolder();
    // Exactly two files: the lock and the renamed damaged file, with no new settings file written
    // in its place.
    ASSERT_EQ(names.size(), 2) << names.join(", ").toStdString();
    EXPECT_TRUE(names.contains("settings.lock"));
    // filter() keeps names containing "settings.damaged-"; value(0) yields an empty string when
    // there is none, which the next check catches.
    const QString aside = names.filter("settings.damaged-").value(0);
    EXPECT_FALSE(aside.isEmpty());
    // Either separator style is accepted, since the message may show the path in native form.
    EXPECT_TRUE(message.contains(QDir::toNativeSeparators(settings_.path() + "/veltrix/" + aside)) ||
                message.contains(settings_.path() + "/veltrix/" + aside))
        << message.toStdString();
    // The set-aside file keeps the damaged bytes unchanged.
    EXPECT_EQ(Contents(settings_.path() + "/veltrix/" + aside), "veltrix-settings 1\nleft=KeyA KeyA\n");
}

// A table taken back, then damaged settings, then the file named on the
// command line: each message waits for the one before.
TEST_F(ControlsWindowTest, TheStartsMessagesComeInOrder) {
    // A leftover unsaved scores file in the data folder is expected to bring up ScoresRecoveredBox
    // first.
    Put(data_.path() + "/veltrix/scores.unsaved-20261213-010000", "veltrix high scores 1\nlast\tme\n");
    Put(SettingsFile(), "garbage\n");
    MainWindow window{sound};
    window.show();
    // Loading a missing game file from the after-start callback yields the ErrorBox, which must
    // come only after the other two messages.
    window.AfterStartMessages([&] { window.loadGameFile(data_.path() + "/missing.savl"); });
    DialogScript script;
    // The steps are registered before the event loop first runs, so no message has appeared yet to
    // be missed.
    for (const char* name : {"ScoresRecoveredBox", "SettingsFileBox", "ErrorBox"})
        script.Expect(name, [](QWidget* box) { static_cast<QMessageBox*>(box)->accept(); });
    ASSERT_TRUE(QTest::qWaitFor([&] { return script.Done(); }, 10000)) << script.seen.join(", ").toStdString();
    // Done() alone would not prove the order, so the sequence of windows seen is compared as well.
    EXPECT_EQ(script.seen, (QStringList{"ScoresRecoveredBox", "SettingsFileBox", "ErrorBox"}));
}

} // namespace
