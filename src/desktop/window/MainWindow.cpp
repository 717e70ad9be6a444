#include "desktop/window/MainWindow.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDate>
#include <QFileDialog>
#include <QKeySequence>
#include <QLayout>
#include <QMenuBar>
#include <utility>

#include "desktop/about/AboutDialog.h"
#include "core/game/Rules.h"
#include "desktop/devices/GameSurface.h"
#include "desktop/devices/InputReader.h"
#include "desktop/devices/TickTimer.h"
#include "desktop/saves/SavedGameDialogs.h"
#include "desktop/scores/HighScores.h"
#include "desktop/settings/ControlsDialog.h"
#include "desktop/settings/PlayerSettings.h"
#include "ui_mainwindow.h"
#include "desktop/window/FieldAccessibility.h"
#include "desktop/window/FullScreenSwitch.h"
#include "desktop/window/GameFront.h"
#include "desktop/window/Guarded.h"
#include "desktop/window/MenuNames.h"

namespace {

QIcon ProgramIcon() {
    QIcon icon;
    for (int size : {32, 48, 64, 128, 256}) icon.addFile(QStringLiteral(":/icon-%1.png").arg(size));
    return icon;
}

} // namespace

MainWindow::MainWindow(veltrix::SoundPlayer& sound, std::unique_ptr<veltrix::RandomSource> random,
                     QWidget* parent)
    : QMainWindow(parent), ui(std::make_unique<Ui::MainWindow>()), sound_(sound), random_(std::move(random)),
      scores_(std::make_unique<HighScores>()), settings_(std::make_unique<PlayerSettings>()) {
    // Fixed window: system menu, minimise and close box, no maximise box.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    ui->setupUi(this);
    // The window description gives only the size; the place is asked for here
    // (a window manager may still put the window elsewhere, and on Wayland the
    // compositor always chooses: Qt lets the request go without a word).
    move(488, 148);

    // The menu keeps the desktop's font and colours, whatever the window's own.
    ui->mainMenu->setFont(QApplication::font());
    QPalette desktop = QApplication::palette();
    desktop.setResolveMask(~QPalette::ResolveMask(0));  // every role set, none inherited from the black form
    ui->mainMenu->setPalette(desktop);
    NameMenus(*ui->mainMenu);
    QPalette black = palette();
    black.setColor(QPalette::Window, Qt::black);
    setPalette(black);
    setAutoFillBackground(true);
    QFont formFont(QStringLiteral("Arial"));
    formFont.setPixelSize(11);
    setFont(formFont);

    front_ = new GameFront(this, this);

    surface_ = new GameSurface(this);
    surface_->setObjectName("Surface");
    field_ = new FieldAccessibility(*surface_);
    surface_->setFixedSize(GameSurface::SurfaceWidth, GameSurface::SurfaceHeight);
    setCentralWidget(surface_);
    // The client area stays 502 x 576; the window grows by the menu bar.
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    connect(surface_, &GameSurface::InitializationFailed, this, &MainWindow::StartFailure);
    // Owned by the window, as its other parts are.
    new FullScreenSwitch(*this, *surface_, *ui->fullScreenAction);

    timer_ = new TickTimer(
        [this] {
            // A menu or dialog that has just opened holds the ticks before the
            // front has said so: this tick waits with the rest.
            if (front_->TicksHeld()) {
                TicksFollow();
                return;
            }
            RunTick();
        },
        this);
    timer_->setObjectName("Timer");
    connect(front_, &GameFront::Changed, this, &MainWindow::TicksFollow);
    TicksFollow();

    input_ = new InputReader(this);
    input_->setObjectName("Input");
    front_->Attach(*input_);
    connect(input_, &InputReader::StartButtonPressed, this, &MainWindow::togglePause);
    connect(input_, &InputReader::PauseKeyPressed, this, &MainWindow::togglePause);

    // A held key toggles once, not again with every repeat of the keyboard.
    ui->pauseAction->setAutoRepeat(false);
    // The keys are known before the first press; what the reading found is
    // told once the window is up.
    UseKeys(settings_->Read());

    savesFolder_ = SavedGamesFolder();
    surface_->StartLoadingPictures();
    ShowSettings();
    scores_->ReportError = [this](const QString& message) { ShowErrorBox(this, message); };
    // Once the window is up, so the word about it has a place to show.
    QMetaObject::invokeMethod(this, &MainWindow::TellStartMessages, Qt::QueuedConnection);
    if (!random_) random_ = std::make_unique<veltrix::SeededRandom>(veltrix::SeededRandom::ClockSeed());
}

void MainWindow::TellStartMessages() {
    // One after the other: a message box waits in an event loop of its own,
    // where a queued word would otherwise open over it.
    Guard([this] { scores_->PickUpUnsaved(this); });
    settings_->TellWhatReadFound(this);
    startMessagesTold_ = true;
    for (const auto& task : std::exchange(afterStartMessages_, {})) task();
}

void MainWindow::AfterStartMessages(std::function<void()> task) {
    if (startMessagesTold_)
        QMetaObject::invokeMethod(this, std::move(task), Qt::QueuedConnection);
    else
        afterStartMessages_.push_back(std::move(task));
}

void MainWindow::UseKeys(const veltrix::KeyChoice& keys) {
    input_->SetKeys(keys);
    // The menu shows the first key. Shortcuts of the window: they count only
    // while it is the active window, not while a file dialog or the About box is.
    ui->pauseAction->setShortcuts(input_->PauseShortcuts());
}

MainWindow::~MainWindow() {
    // The window still hides after this, and the front would ask a window
    // that is gone.
    front_->disconnect(this);
}

QAction* MainWindow::Item(const char* name) const {
    return findChild<QAction*>(QString::fromLatin1(name));
}

veltrix::GamePorts MainWindow::Ports() {
    return {*surface_, sound_, *input_, *this, *random_};
}

void MainWindow::ShowSettings() {
    ui->soundOnAction->setChecked(state_.Settings.SoundEffects);
    ui->soundOffAction->setChecked(!state_.Settings.SoundEffects);
    ui->levelAdvanceAction->setChecked(state_.Settings.LevelAdvance);
    ui->pauseAction->setChecked(state_.Paused);
}

void MainWindow::StartFailure(const QString& message) {
    startFailed_ = true;
    ShowErrorBox(this, message);
    // Queued: the failure comes at the first showing, before the program's
    // event loop runs, and an exit asked for then would be lost.
    QMetaObject::invokeMethod(qApp, [] { QApplication::exit(1); }, Qt::QueuedConnection);
}

void MainWindow::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    // The icon's five sizes are read and handed to the window system just
    // after the window first shows, not before: it shows sooner.
    if (!iconSet_) {
        iconSet_ = true;
        QMetaObject::invokeMethod(
            this, [this] { setWindowIcon(ProgramIcon()); }, Qt::QueuedConnection);
    }
}

void MainWindow::closeEvent(QCloseEvent* event) {
    // Closing the main window ends the program, also in the middle of a game.
    setAttribute(Qt::WA_DeleteOnClose);
    event->accept();
}

void MainWindow::Guard(const std::function<void()>& body) {
    Guarded(this, body);
    // The ticks, the pad's Start button and the pause mark in the menu
    // follow the game's state after every command and tick, also one that
    // failed half-way.
    TicksFollow();
    input_->SetStartButtonWatched(state_.Running);
    ShowSettings();
    field_->Follow(state_);
    OfferEndedGame();
}

void MainWindow::OfferEndedGame() {
    if (!veltrix::TakeEndedGame(state_)) return;
    const std::int64_t points = state_.GamePoints;
    const int level = state_.Level;
    const QString date = QDate::currentDate().toString(Qt::ISODate);
    // After the tick: its frame is shown and the timer stopped before a
    // dialog opens.
    QMetaObject::invokeMethod(
        this, [this, points, level, date] { Guard([&] { scores_->OfferGame(this, points, level, date); }); },
        Qt::QueuedConnection);
}

void MainWindow::TicksFollow() {
    timer_->Follow(front_->TicksFor(veltrix::TicksRun(state_), state_.Interval));
}

void MainWindow::SetState(const veltrix::GameState& state) {
    Guard([&] { state_ = state; });
}

void MainWindow::SetCaption(const std::string& utf8) {
    setWindowTitle(QString::fromStdString(utf8));
    field_->CaptionShows(state_.Score, state_.Level);  // the rules set the caption from these
}

void MainWindow::startNewGame() {
    Guard([this] { veltrix::NewGame(state_, Ports()); });
}

void MainWindow::switchSoundOn() {
    Guard([this] {
        state_.Settings.SoundEffects = true;
        ShowSettings();
    });
}

void MainWindow::switchSoundOff() {
    Guard([this] {
        state_.Settings.SoundEffects = false;
        ShowSettings();
    });
}

void MainWindow::toggleLevelAdvance() {
    // A checkable menu item turns its own mark before the click arrives; the
    // setting is turned instead and the mark follows it: one click, one turn,
    // whether the command comes from the menu or from a direct call.
    Guard([this] {
        state_.Settings.LevelAdvance = !state_.Settings.LevelAdvance;
        ShowSettings();
    });
}

QFileDialog& MainWindow::FileDialog(QFileDialog*& dialog, const char* name, QFileDialog::AcceptMode mode) {
    // Made when first needed: a file dialog with its folder model and their
    // threads would cost start-up time and memory in every game, and many
    // games are never saved.
    if (!dialog) {
        dialog = new QFileDialog(this);
        dialog->setObjectName(QString::fromLatin1(name));
        ConfigureSavedGameDialog(*dialog, mode, savesFolder_);
    }
    return *dialog;
}

void MainWindow::saveGame() {
    Guard([this] {
        RunSaveCommand(FileDialog(saveDialog_, "SaveDialog", QFileDialog::AcceptSave), state_,
                       [this] { TicksFollow(); });
    });
}

void MainWindow::loadGame() {
    Guard([this] {
        RunLoadCommand(FileDialog(openDialog_, "OpenDialog", QFileDialog::AcceptOpen), state_,
                       [this] { TicksFollow(); });
    });
}

void MainWindow::loadGameFile(const QString& path) {
    Guard([&] { RunLoadCommand(path, state_); });
}

void MainWindow::togglePause() {
    // Like the level item, the mark follows the state, not the click.
    Guard([this] { veltrix::TogglePause(state_, Ports()); });
}

void MainWindow::showAbout() {
    Guard([this] { RunAboutCommand(this, about_); });
}

void MainWindow::showHighScores() {
    Guard([this] { scores_->ShowTable(this); });
}

void MainWindow::showControls() {
    Guard([this] {
        ControlsDialog dialog(input_->Keys(), this);
        if (dialog.exec() != QDialog::Accepted) return;
        // The keys count from now on, also when the file cannot keep them.
        UseKeys(dialog.Keys());
        settings_->Save(this, dialog.Keys());
    });
}

void MainWindow::quit() {
    Guard([this] { close(); });
}

void MainWindow::RunTick() {
    // A late tick still moves the serpent by exactly one cell.
    Guard([this] { veltrix::Tick(state_, Ports()); });
}
