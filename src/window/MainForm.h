#pragma once
// The main window: menu, caption, the drawing surface and the components
// that drive the game. The rules themselves live in the core.

#include <QFileDialog>
#include <QMainWindow>
#include <QString>
#include <memory>

#include "game/GameState.h"
#include "game/Interfaces.h"
#include "game/Random.h"

namespace Ui { class TMainForm; }
class TDXDraw;
class TDXTimer;
class TDXInput;
class TFormAbout;
class GameFront;

class TMainForm : public QMainWindow, private veltrix::CaptionInterface {
    Q_OBJECT
public:
    // Sound and random numbers come from outside so that tests can record them.
    TMainForm(veltrix::SoundInterface& sound, std::unique_ptr<veltrix::RandomInterface> random = nullptr,
              QWidget* parent = nullptr);
    ~TMainForm() override;

    veltrix::GameState State;

    GameFront* Front = nullptr;  // whether the game is in front: ticks and keys ask it
    TDXDraw* DXDraw = nullptr;
    TDXTimer* DXTimer = nullptr;
    TDXInput* DXInput = nullptr;
    // Both made at the first load or save.
    QFileDialog* OpenDialog = nullptr;
    QFileDialog* SaveDialog = nullptr;
    TFormAbout* FormAbout = nullptr;

    QAction* Item(const char* name) const;
    veltrix::GamePorts Ports();

public slots:
    void NNewClick();
    void NSoundOnClick();
    void NSoundOffClick();
    void NLevelClick();
    void NSaveClick();
    void NLoadClick();
    void NAboutClick();
    void NQuitClick();
    void DXTimerTimer(QObject* sender, std::uint32_t lagCount);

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
    // The menu's check marks follow State.Settings.
    void ShowSettings();
    void StartFailure(const QString& message);
    QFileDialog& FileDialog(QFileDialog*& dialog, const char* name, QFileDialog::AcceptMode mode);

    std::unique_ptr<Ui::TMainForm> ui;
    veltrix::SoundInterface& sound_;
    std::unique_ptr<veltrix::RandomInterface> random_;
    bool startFailed_ = false;
    bool iconSet_ = false;
    QString savesFolder_;  // decided once, at start
};
