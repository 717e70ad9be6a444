// The game as a screen reader meets it: the field's description in both
// languages, the events it sends (on the changes a sighted player sees, and
// on no other tick), the About box's links and the high-score dialogs.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QAccessibleTableInterface>
#include <QApplication>
#include <QDesktopServices>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QTranslator>
#include <QUrl>
#include <functional>
#include <utility>
#include <vector>

#include "GameDoubles.h"
#include "QtPrinting.h"
#include "WindowGame.h"
#include "core/game/FieldDescription.h"
#include "core/game/Texts.h"
#include "desktop/about/AboutDialog.h"
#include "desktop/about/LinkLabel.h"
#include "desktop/devices/GameSurface.h"
#include "desktop/scores/ScoreDialogs.h"
#include "desktop/window/FieldAccessibility.h"
#include "desktop/window/MainWindow.h"
#include "desktop/window/MenuNames.h"
#include "desktop/window/QtTranslations.h"

namespace {

using veltrix::GameState;
using veltrix::TableEntry;
using veltrix::testing::ChangeGame;
using veltrix::testing::StopTicks;

QString Utf8(const char* text) { return QString::fromUtf8(text); }

QAccessibleInterface* Accessible(QObject* object) { return QAccessible::queryAccessibleInterface(object); }

// ---------------------------------------------------------------- descriptions

struct DescriptionCase {
    const char* what;
    std::function<void(GameState&)> state;
    std::int32_t score;  // as the caption shows them
    std::uint8_t level;
    const char* chinese;
    const char* english;
};

const DescriptionCase Descriptions[] = {
    {"before any game", [](GameState&) {}, 0, 1, "没有进行中的游戏", "No game"},
    {"running", [](GameState& s) { s.Running = true; s.TableEntry = TableEntry::Open; }, 30, 2,
     "得分：30，第2关，游戏进行中", "Score 30, level 2, playing"},
    {"paused", [](GameState& s) { s.Running = s.Paused = true; s.TableEntry = TableEntry::Open; }, 120, 1,
     "得分：120，第1关，已暂停", "Score 120, level 1, paused"},
    {"over, not yet offered to the table", [](GameState& s) { s.TableEntry = TableEntry::Due; }, 290, 3,
     "得分：290，第3关，游戏结束", "Score 290, level 3, game over"},
    {"over, offered", [](GameState& s) { s.TableEntry = TableEntry::Taken; }, 0, 10,
     "得分：0，第10关，游戏结束", "Score 0, level 10, game over"},
    // A save that failed: the game is held, with no way back but a new game.
    {"stopped by a file error", [](GameState& s) { s.TableEntry = TableEntry::Open; }, 40, 2,
     "得分：40，第2关，游戏已停止", "Score 40, level 2, stopped"},
    {"stopped while paused", [](GameState& s) { s.Paused = true; s.TableEntry = TableEntry::Open; }, 40, 2,
     "得分：40，第2关，游戏已停止", "Score 40, level 2, stopped"},
    // A load cancelled before any game lets the empty field tick.
    {"ticking before any game", [](GameState& s) { s.Running = true; }, 0, 1,
     "得分：0，第1关，游戏进行中", "Score 0, level 1, playing"},
    // A save after the end lets the dead serpent take another step.
    {"running again after the end", [](GameState& s) { s.Running = true; s.TableEntry = TableEntry::Taken; }, 10, 1,
     "得分：10，第1关，游戏进行中", "Score 10, level 1, playing"},
};

class FieldDescriptionTest : public ::testing::Test {
protected:
    void TearDown() override {
        for (QTranslator* translator : qApp->findChildren<QTranslator*>()) {
            QCoreApplication::removeTranslator(translator);
            delete translator;
        }
        veltrix::SetTextLookup(nullptr);
    }
};

TEST_F(FieldDescriptionTest, SaysTheCaptionsNumbersAndHowTheGameStandsInThePlayersLanguage) {
    for (const bool english : {false, true}) {
        if (english) InstallTranslations(*qApp, QLocale(QStringLiteral("en_US")));
        for (const DescriptionCase& c : Descriptions) {
            SCOPED_TRACE(c.what);
            GameState state;
            c.state(state);
            EXPECT_EQ(veltrix::FieldDescription(veltrix::PhaseOf(state), c.score, c.level),
                      english ? c.english : c.chinese);
        }
    }
}

// ---------------------------------------------------------------- events

// What the field told a screen reader: each event with the description it
// read when the event came. Qt hands events to its update handler only while
// a platform bridge is active, which Qt's offscreen platform never is: the
// field's own events are taken where it sends them. That Qt passes them on
// over AT-SPI is tests/access/screen_reader.sh's to show.
struct Heard {
    QAccessible::Event type;
    QString description;
    bool animatedChanged = false;
    friend bool operator==(const Heard&, const Heard&) = default;
};

void PrintTo(const Heard& h, std::ostream* os) {
    *os << "{" << h.type << ", " << h.description.toStdString() << (h.animatedChanged ? ", animated" : "") << "}";
}

class EventRecorder {
public:
    explicit EventRecorder(QObject* field) {
        field_ = field;
        heard_.clear();
        previous_ = FieldAccessibility::SetEventSink(&EventRecorder::Record);
    }
    ~EventRecorder() {
        FieldAccessibility::SetEventSink(previous_);
        field_ = nullptr;
    }
    // The events since the last call.
    std::vector<Heard> Take() { return std::exchange(heard_, {}); }

private:
    static void Record(QAccessibleEvent* event) {
        if (!field_ || event->object() != field_) return;
        Heard h{event->type(), Accessible(field_)->text(QAccessible::Description)};
        if (event->type() == QAccessible::StateChanged)
            h.animatedChanged = static_cast<QAccessibleStateChangeEvent*>(event)->changedStates().animated;
        heard_.push_back(h);
    }
    static inline QObject* field_ = nullptr;
    static inline std::vector<Heard> heard_;
    FieldAccessibility::EventSink previous_ = nullptr;
};

Heard Described(const char* text) { return {QAccessible::DescriptionChanged, Utf8(text)}; }
Heard AnimatedTurned(const char* text) { return {QAccessible::StateChanged, Utf8(text), true}; }
Heard Focused(const char* text) { return {QAccessible::Focus, Utf8(text)}; }

class FieldEventsTest : public ::testing::Test {
protected:
    veltrix::testing::RecordingSound sound;
    // Food after a meal lies at the origin, away from the serpent's way up.
    MainWindow window{sound, std::make_unique<veltrix::testing::ScriptedRandom>()};
    QWidget* field = &window.Surface();

    void FoodAhead(std::int32_t score) {
        ChangeGame(window, [&](GameState& state) {
            state.Score = score;
            const veltrix::Cell head = state.Serpent.Body[1];
            state.Food = {head.X, head.Y - veltrix::CellSize};
        });
    }
    bool Animated() { return Accessible(field)->state().animated; }
};

TEST_F(FieldEventsTest, IsACanvasNamedAfterTheGameThatHoldsTheFocus) {
    QAccessibleInterface* iface = Accessible(field);
    ASSERT_NE(iface, nullptr);
    EXPECT_EQ(iface->role(), QAccessible::Canvas);
    EXPECT_EQ(iface->text(QAccessible::Name), "Veltrix");
    EXPECT_EQ(iface->text(QAccessible::Description), Utf8("没有进行中的游戏"));
    EXPECT_TRUE(iface->state().focusable);
    EXPECT_FALSE(iface->state().focused) << "the window is not in front";
    EXPECT_FALSE(iface->state().animated);
    EXPECT_EQ(FieldAccessibility::Of(field)->parent(), field);
    // Qt's keyboard focus stays where it was: the window's keys are the game's anyway.
    EXPECT_EQ(field->focusPolicy(), Qt::NoFocus);
}

// One description change for each change a sighted player sees in the
// caption or on the field; the state "animated" turns with the running game;
// the screen reader's focus comes to the field when the window comes to the
// front and when a game starts or goes on; a tick that changes nothing of
// it, and a command beside the game, send nothing; the name never changes.
TEST_F(FieldEventsTest, SpeaksOnTheChangesASightedPlayerSeesAndOnNoOtherTick) {
    EventRecorder events(field);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    EXPECT_EQ(events.Take(), std::vector{Focused("没有进行中的游戏")}) << "the window came to the front";
    EXPECT_TRUE(Accessible(field)->state().focused);

    window.startNewGame();
    EXPECT_EQ(events.Take(), (std::vector{Described("得分：0，第1关，游戏进行中"), AnimatedTurned("得分：0，第1关，游戏进行中"),
                                          Focused("得分：0，第1关，游戏进行中")}));
    EXPECT_TRUE(Animated());

    for (int tick = 0; tick < 3; ++tick) window.RunTick();
    window.toggleLevelAdvance();
    window.toggleLevelAdvance();
    window.switchSoundOff();
    EXPECT_EQ(events.Take(), std::vector<Heard>{}) << "ticks and switches that change nothing the field says";

    FoodAhead(20);
    window.RunTick();
    EXPECT_EQ(events.Take(), std::vector{Described("得分：30，第1关，游戏进行中")});

    // The caption is set twice in this tick, for the meal and the level: it is said once.
    FoodAhead(290);
    window.RunTick();
    EXPECT_EQ(events.Take(), std::vector{Described("得分：0，第2关，游戏进行中")});

    window.togglePause();
    EXPECT_EQ(events.Take(), (std::vector{Described("得分：0，第2关，已暂停"), AnimatedTurned("得分：0，第2关，已暂停")}));
    EXPECT_FALSE(Animated());
    window.togglePause();
    EXPECT_EQ(events.Take(), (std::vector{Described("得分：0，第2关，游戏进行中"), AnimatedTurned("得分：0，第2关，游戏进行中"),
                                          Focused("得分：0，第2关，游戏进行中")}));

    // Into the wall, with no points for the table to ask about.
    ChangeGame(window, [](GameState& state) {
        state.GamePoints = 0;
        state.Serpent.Body[1] = {100, 0};
    });
    EXPECT_EQ(events.Take(), std::vector<Heard>{});
    window.RunTick();
    EXPECT_EQ(events.Take(), (std::vector{Described("得分：0，第2关，游戏结束"), AnimatedTurned("得分：0，第2关，游戏结束")}));
    EXPECT_FALSE(Animated());

    // A load leaves the caption as it was, and so does the field.
    ChangeGame(window, [](GameState& state) {
        state.Running = true;
        state.TableEntry = TableEntry::Open;
        state.Score = 70;
        state.Level = 5;
    });
    EXPECT_EQ(events.Take(), (std::vector{Described("得分：0，第2关，游戏进行中"), AnimatedTurned("得分：0，第2关，游戏进行中"),
                                          Focused("得分：0，第2关，游戏进行中")}));
    StopTicks(window);
    EXPECT_EQ(Accessible(field)->text(QAccessible::Name), "Veltrix");
}

// ---------------------------------------------------------------- menus

TEST(MenuNames, AreTheTitlesWithoutTheirAccessKeyMarks) {
    const struct {
        const char* title;
        const char* name;
    } cases[] = {
        {"游戏(&G)", "游戏(G)"}, {"&Game", "Game"}, {"S&tart", "Start"}, {"音效", "音效"},
        {"Salt && pepper", "Salt & pepper"}, {"end&", "end&"}, {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(WithoutAccessKeyMarks(Utf8(c.title)), Utf8(c.name)) << c.title;
}

// Qt names the items; the menus they open are named alike.
void ExpectMenusNamedLikeTheirItems(const QList<QAction*>& items, int& menus) {
    for (QAction* item : items) {
        QMenu* menu = item->menu();
        if (!menu) continue;
        ++menus;
        SCOPED_TRACE(menu->objectName().toStdString());
        QAccessibleInterface* opened = Accessible(menu);
        ASSERT_NE(opened, nullptr);
        EXPECT_EQ(opened->role(), QAccessible::PopupMenu);
        EXPECT_FALSE(opened->text(QAccessible::Name).isEmpty());
        EXPECT_EQ(opened->text(QAccessible::Name), WithoutAccessKeyMarks(item->text()));
        ExpectMenusNamedLikeTheirItems(menu->actions(), menus);
    }
}

TEST(MenuNames, EveryMenuIsNamedLikeTheItemThatOpensIt) {
    veltrix::testing::RecordingSound sound;
    MainWindow window(sound);
    int menus = 0;
    ExpectMenusNamedLikeTheirItems(window.findChild<QMenuBar*>()->actions(), menus);
    EXPECT_EQ(menus, 2) << "the Game menu and its sound menu";
}

// ---------------------------------------------------------------- About box

// Opening a link goes to this instead of the desktop.
class LinkCatcher : public QObject {
    Q_OBJECT
public:
    QList<QUrl> opened;
public slots:
    void Open(const QUrl& url) { opened << url; }
};

TEST(AccessibleLinks, AreLinksNamedByTheirTextLabelledAndPressable) {
    LinkCatcher catcher;
    QDesktopServices::setUrlHandler(QStringLiteral("https"), &catcher, "Open");
    QDesktopServices::setUrlHandler(QStringLiteral("mailto"), &catcher, "Open");
    {
        AboutDialog dialog;
        const struct {
            const char* link;
            const char* label;
        } links[] = {{"homePageLink", "homePageCaption"}, {"mailLink", "mailCaption"}};
        for (const auto& l : links) {
            SCOPED_TRACE(l.link);
            auto* link = dialog.findChild<LinkLabel*>(QString::fromLatin1(l.link));
            auto* label = dialog.findChild<QLabel*>(QString::fromLatin1(l.label));
            ASSERT_TRUE(link && label);
            QAccessibleInterface* iface = Accessible(link);
            ASSERT_NE(iface, nullptr);
            EXPECT_EQ(iface->role(), QAccessible::Link);
            EXPECT_EQ(iface->text(QAccessible::Name), link->text());
            EXPECT_FALSE(link->text().isEmpty());
            EXPECT_TRUE(iface->state().linked);
            EXPECT_FALSE(iface->state().traversed);
            const auto labels = iface->relations(QAccessible::Label);
            ASSERT_EQ(labels.size(), 1);
            EXPECT_EQ(labels.first().first->object(), label);

            QAccessibleActionInterface* actions = iface->actionInterface();
            ASSERT_NE(actions, nullptr);
            EXPECT_EQ(actions->actionNames(), QStringList{QAccessibleActionInterface::pressAction()});
            actions->doAction(QAccessibleActionInterface::pressAction());
            ASSERT_FALSE(catcher.opened.isEmpty());
            EXPECT_EQ(catcher.opened.last(), QUrl(link->Target()));
            EXPECT_TRUE(iface->state().traversed) << "an opened link is visited";
        }
        EXPECT_EQ(catcher.opened.size(), 2);
    }
    QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
    QDesktopServices::unsetUrlHandler(QStringLiteral("mailto"));
}

// ---------------------------------------------------------------- scores

// Runs `look` on the modal dialog once it is up.
void WhenModal(std::function<void(QDialog&)> look) {
    auto* poll = new QTimer;
    poll->setInterval(10);
    QObject::connect(poll, &QTimer::timeout, [poll, look] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!dialog) return;
        poll->stop();
        poll->deleteLater();
        look(*dialog);
    });
    poll->start();
}

// The box is named by what goes in it and labelled by the question; blanks
// alone are said in its description, where the typing goes.
TEST(AccessibleScores, TheNameBoxIsNamedLabelledAndSaysWhatIsWrong) {
    QString name, description, blanksDescription, label;
    QAccessible::Role boxRole = QAccessible::NoRole;
    WhenModal([&](QDialog& dialog) {
        auto* edit = dialog.findChild<QLineEdit*>(QStringLiteral("nameEdit"));
        QAccessibleInterface* iface = Accessible(edit);
        boxRole = iface->role();
        name = iface->text(QAccessible::Name);
        description = iface->text(QAccessible::Description);
        const auto labels = iface->relations(QAccessible::Label);
        if (!labels.isEmpty()) label = labels.first().first->text(QAccessible::Name);
        edit->setText(QStringLiteral("   "));
        blanksDescription = iface->text(QAccessible::Description);
        dialog.reject();
    });
    EXPECT_EQ(AskPlayerName(nullptr, QStringLiteral("Ada"), 120), std::nullopt);
    EXPECT_EQ(boxRole, QAccessible::EditableText);
    EXPECT_EQ(name, Utf8("你的名字"));
    EXPECT_EQ(description, QString());
    EXPECT_EQ(blanksDescription, Utf8("名字不能只有空格。"));
    EXPECT_TRUE(label.startsWith(Utf8("本局得分 120，进入了高分榜！"))) << label.toStdString();
}

// A table of cells under their column headers, which takes the focus so
// that it can be walked row by row, starting on the game just entered.
TEST(AccessibleScores, TheTableIsReadCellByCellFromTheGameJustEntered) {
    veltrix::ScoreTable table;
    table.Rows = {{"Ada", 500, 3, "2026-12-01"}, {"张三", 120, 2, "2026-12-13"}, {"Bo", 100, 1, "2026-12-02"}};
    HighScoresDialog dialog(table, 1, nullptr);
    auto* rows = dialog.findChild<QTableWidget*>(QStringLiteral("scoresTable"));
    ASSERT_NE(rows, nullptr);
    QAccessibleInterface* iface = Accessible(rows);
    ASSERT_NE(iface, nullptr);
    EXPECT_EQ(iface->role(), QAccessible::Table);
    EXPECT_EQ(iface->text(QAccessible::Name), Utf8("高分榜"));
    QAccessibleTableInterface* grid = iface->tableInterface();
    ASSERT_NE(grid, nullptr);
    ASSERT_EQ(grid->rowCount(), 3);
    ASSERT_EQ(grid->columnCount(), 5);
    QStringList headers;
    for (int c = 0; c < 5; ++c) headers << grid->columnDescription(c);
    EXPECT_EQ(headers, (QStringList{Utf8("名次"), Utf8("名字"), Utf8("得分"), Utf8("关"), Utf8("日期")}));
    QStringList second;
    for (int c = 0; c < 5; ++c) second << grid->cellAt(1, c)->text(QAccessible::Name);
    EXPECT_EQ(second, (QStringList{"2", Utf8("张三"), "120", "2", "2026-12-13"}));
    EXPECT_EQ(grid->cellAt(1, 0)->role(), QAccessible::Cell);
    EXPECT_TRUE(iface->state().focusable);
    EXPECT_EQ(rows->currentRow(), 1);
}

} // namespace

#include "AccessibilityTest.moc"
