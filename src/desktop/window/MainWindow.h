#pragma once
// The main window: menu, caption, the drawing surface and the components
// that drive the game. The rules themselves live in the core.

#include <QFileDialog>
#include <QMainWindow>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

#include "core/game/GameState.h"
#include "core/game/GamePorts.h"
#include "core/game/Random.h"

namespace Ui { class MainWindow; }
class GameSurface;
class TickTimer;
class InputReader;
class AboutDialog;
class GameFront;
class HighScores;
class FieldAccessibility;
class PlayerSettings;
namespace veltrix { class KeyChoice; }

class MainWindow : public QMainWindow, private veltrix::CaptionBar {
    Q_OBJECT
public:
    // Sound and random numbers come from outside so that tests can record them.
    MainWindow(veltrix::SoundPlayer& sound, std::unique_ptr<veltrix::RandomSource> random = nullptr,
              QWidget* parent = nullptr);
    ~MainWindow() override;

    const veltrix::GameState& State() const { return state_; }
    // Sets up a game as tests need it; the window follows it as after any
    // command.
    void SetState(const veltrix::GameState& state);

    const GameFront& Front() const { return *front_; }
    GameSurface& Surface() { return *surface_; }
    const TickTimer& Timer() const { return *timer_; }
    // Both made at the first load or save; null until then.
    const QFileDialog* OpenDialog() const { return openDialog_; }
    const QFileDialog* SaveDialog() const { return saveDialog_; }
    // Null while the About box is not open.
    const AboutDialog* About() const { return about_; }

    // The high-score table, its file read at the first game over or showing.
    HighScores& Scores() { return *scores_; }
    // The player's settings file, read when the window is made.
    PlayerSettings& Settings() { return *settings_; }
    InputReader& Input() { return *input_; }

    // Runs `task` once the start's own messages (a table taken back, damaged
    // settings) have been answered, so that a word about a file named on
    // the command line comes after them.
    void AfterStartMessages(std::function<void()> task);

    QAction* Item(const char* name) const;

public slots:
    void startNewGame();
    void switchSoundOn();
    void switchSoundOff();
    void toggleLevelAdvance();
    void saveGame();
    void loadGame();
    // Loads `path` as the load command loads a chosen file.
    void loadGameFile(const QString& path);
    // The player's pause and resume: the menu item, its keys and a pad's Start.
    void togglePause();
    void showAbout();
    void showHighScores();
    void showControls();
    void quit();
    void RunTick();

public:
    // The window title, where the rules show score and level.
    void SetCaption(const std::string& utf8) override;
    // True once the drawing surface could not be made; the program then ends
    // with status 1 as soon as its event loop runs.
    bool StartFailed() const { return startFailed_; }

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    veltrix::GamePorts Ports();
    // Runs a command or a tick; then everything that shows the game's state
    // follows it, also after one that failed half-way.
    void Guard(const std::function<void()>& body);
    // The one question whether ticks come, asked after every command and
    // tick and whenever the game's front changes: the game's state says
    // whether they run and at what pace, the front whether something holds
    // them. The timer is told the answer.
    void TicksFollow();
    // A game that has just ended is offered to the high-score table once,
    // queued after the tick or command that ended it.
    void OfferEndedGame();
    // The menu's check marks follow the settings and the pause.
    void ShowSettings();
    void StartFailure(const QString& message);
    // The reader and the pause item's shortcuts follow the choice of keys.
    void UseKeys(const veltrix::KeyChoice& keys);
    void TellStartMessages();
    QFileDialog& FileDialog(QFileDialog*& dialog, const char* name, QFileDialog::AcceptMode mode);

    std::unique_ptr<Ui::MainWindow> ui;
    veltrix::GameState state_;
    GameFront* front_ = nullptr;  // whether the game is in front: ticks and keys wait for it
    GameSurface* surface_ = nullptr;
    FieldAccessibility* field_ = nullptr;  // the field as a screen reader meets it
    TickTimer* timer_ = nullptr;
    InputReader* input_ = nullptr;
    QFileDialog* openDialog_ = nullptr;
    QFileDialog* saveDialog_ = nullptr;
    AboutDialog* about_ = nullptr;
    veltrix::SoundPlayer& sound_;
    std::unique_ptr<veltrix::RandomSource> random_;
    std::unique_ptr<HighScores> scores_;
    std::unique_ptr<PlayerSettings> settings_;
    bool startMessagesTold_ = false;
    std::vector<std::function<void()>> afterStartMessages_;
    bool startFailed_ = false;
    bool iconSet_ = false;
    QString savesFolder_;  // decided once, at start
};
