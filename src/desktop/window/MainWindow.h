#pragma once
// The main window: menu, caption, the drawing surface and the components
// that drive the game. The rules themselves live in the core.

#include <QFileDialog>
#include <QMainWindow>
#include <QString>
#include <memory>

#include "core/game/GameState.h"
#include "core/game/Interfaces.h"
#include "core/game/Random.h"

namespace Ui { class MainWindow; }
class GameSurface;
class TickTimer;
class InputReader;
class AboutDialog;
class GameFront;
class HighScores;

class MainWindow : public QMainWindow, private veltrix::CaptionInterface {
    Q_OBJECT
public:
    // Sound and random numbers come from outside so that tests can record them.
    MainWindow(veltrix::SoundInterface& sound, std::unique_ptr<veltrix::RandomInterface> random = nullptr,
              QWidget* parent = nullptr);
    ~MainWindow() override;

    veltrix::GameState State;

    GameFront* Front = nullptr;  // whether the game is in front: ticks and keys ask it
    GameSurface* Surface = nullptr;
    TickTimer* Timer = nullptr;
    InputReader* Input = nullptr;
    // Both made at the first load or save.
    QFileDialog* OpenDialog = nullptr;
    QFileDialog* SaveDialog = nullptr;
    AboutDialog* About = nullptr;

    // The high-score table, its file read at the first game over or showing.
    HighScores& Scores() { return *scores_; }

    QAction* Item(const char* name) const;
    veltrix::GamePorts Ports();

public slots:
    void startNewGame();
    void switchSoundOn();
    void switchSoundOff();
    void toggleLevelAdvance();
    void saveGame();
    void loadGame();
    // The player's pause and resume: the menu item, its keys and a pad's Start.
    void togglePause();
    void showAbout();
    void showHighScores();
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
    void FormCreate();
    void FormClose(QCloseEvent* event);
    void Guard(const std::function<void()>& body);
    // Ticks on or off and their pace, as the game's state has them.
    void TimerFollowsState();
    // A game that has just ended is offered to the high-score table once,
    // queued after the tick or command that ended it.
    void OfferEndedGame();
    // The menu's check marks follow State.Settings and State.Paused.
    void ShowSettings();
    void StartFailure(const QString& message);
    QFileDialog& FileDialog(QFileDialog*& dialog, const char* name, QFileDialog::AcceptMode mode);

    std::unique_ptr<Ui::MainWindow> ui;
    veltrix::SoundInterface& sound_;
    std::unique_ptr<veltrix::RandomInterface> random_;
    std::unique_ptr<HighScores> scores_;
    bool startFailed_ = false;
    bool iconSet_ = false;
    QString savesFolder_;  // decided once, at start
};
