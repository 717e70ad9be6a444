#include "window/MainForm.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFileDialog>
#include <QLayout>
#include <QMenuBar>

#include "about/UnitFormAbout.h"
#include "game/Rules.h"
#include "media/DXDraw.h"
#include "media/DXInput.h"
#include "media/DXTimer.h"
#include "saves/SavedGameDialogs.h"
#include "ui_mainform.h"
#include "window/GameFront.h"
#include "window/Guarded.h"

namespace {

QIcon ProgramIcon() {
    QIcon icon;
    for (int size : {32, 48, 64, 128, 256}) icon.addFile(QStringLiteral(":/icon-%1.png").arg(size));
    return icon;
}

} // namespace

TMainForm::TMainForm(veltrix::SoundInterface& sound, std::unique_ptr<veltrix::RandomInterface> random,
                     QWidget* parent)
    : QMainWindow(parent), ui(std::make_unique<Ui::TMainForm>()), sound_(sound), random_(std::move(random)) {
    // Fixed window: system menu, minimise and close box, no maximise box.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    ui->setupUi(this);
    // The form compiler writes only the size; the place is asked for here
    // (a window manager may still put the window elsewhere).
    move(488, 148);

    // The separators carry the names the menu was designed with.
    int separator = 0;
    for (QAction* action : ui->NGame->actions())
        if (action->isSeparator()) action->setObjectName(separator++ == 0 ? "N6" : "N8");

    // The menu keeps the desktop's font and colours, whatever the form's own.
    ui->MainMenu->setFont(QApplication::font());
    QPalette desktop = QApplication::palette();
    desktop.setResolveMask(~QPalette::ResolveMask(0));  // every role set, none inherited from the black form
    ui->MainMenu->setPalette(desktop);
    QPalette black = palette();
    black.setColor(QPalette::Window, Qt::black);
    setPalette(black);
    setAutoFillBackground(true);
    QFont formFont(QStringLiteral("Arial"));
    formFont.setPixelSize(11);
    setFont(formFont);

    Front = new GameFront(this, this);

    DXDraw = new TDXDraw(this);
    DXDraw->setObjectName("DXDraw");
    DXDraw->setFixedSize(TDXDraw::SurfaceWidth, TDXDraw::SurfaceHeight);
    setCentralWidget(DXDraw);
    // The client area stays 502 x 576; the window grows by the menu bar.
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    connect(DXDraw, &TDXDraw::InitializationFailed, this, &TMainForm::StartFailure);

    DXTimer = new TDXTimer(this);
    DXTimer->setObjectName("DXTimer");
    DXTimer->SetInterval(State.Interval);
    DXTimer->SetActiveOnly(true);
    DXTimer->SetWindow(this);
    DXTimer->SetFront(Front);
    DXTimer->SetOnTimer([this](std::uint32_t lagCount) { DXTimerTimer(DXTimer, lagCount); });

    DXInput = new TDXInput(*Front, this);
    DXInput->setObjectName("DXInput");

    FormCreate();
}

TMainForm::~TMainForm() = default;

QAction* TMainForm::Item(const char* name) const {
    return findChild<QAction*>(QString::fromLatin1(name));
}

veltrix::GamePorts TMainForm::Ports() {
    return {*DXDraw, sound_, *DXInput, *DXTimer, *this, *random_};
}

void TMainForm::ShowSettings() {
    ui->NSoundOn->setChecked(State.Settings.SoundEffects);
    ui->NSoundOff->setChecked(!State.Settings.SoundEffects);
    ui->NLevel->setChecked(State.Settings.LevelAdvance);
}

void TMainForm::StartFailure(const QString& message) {
    startFailed_ = true;
    ShowErrorBox(this, message);
    // Queued: the failure comes at the first showing, before the program's
    // event loop runs, and an exit asked for then would be lost.
    QMetaObject::invokeMethod(qApp, [] { QApplication::exit(1); }, Qt::QueuedConnection);
}

void TMainForm::FormCreate() {
    savesFolder_ = SavedGamesFolder();
    DXDraw->PreparePalette();
    ShowSettings();
    if (!random_) random_ = std::make_unique<veltrix::SeededRandom>(veltrix::SeededRandom::ClockSeed());
}

void TMainForm::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    // The icon's five sizes are read and handed to the window system just
    // after the window first shows, not before: it shows sooner.
    if (!iconSet_) {
        iconSet_ = true;
        QMetaObject::invokeMethod(
            this, [this] { setWindowIcon(ProgramIcon()); }, Qt::QueuedConnection);
    }
}

void TMainForm::closeEvent(QCloseEvent* event) {
    FormClose(event);
}

void TMainForm::FormClose(QCloseEvent* event) {
    // Closing the main window ends the program, also in the middle of a game.
    setAttribute(Qt::WA_DeleteOnClose);
    event->accept();
}

void TMainForm::Guard(const std::function<void()>& body) {
    Guarded(this, body);
    // The game's speed lives in its state; the timer follows it after every
    // command and tick, also one that failed half-way.
    DXTimer->SetInterval(State.Interval);
}

void TMainForm::SetCaption(const std::string& utf8) {
    setWindowTitle(QString::fromStdString(utf8));
}

void TMainForm::NNewClick() {
    Guard([this] { veltrix::NewGame(State, Ports()); });
}

void TMainForm::NSoundOnClick() {
    Guard([this] {
        State.Settings.SoundEffects = true;
        ShowSettings();
    });
}

void TMainForm::NSoundOffClick() {
    Guard([this] {
        State.Settings.SoundEffects = false;
        ShowSettings();
    });
}

void TMainForm::NLevelClick() {
    // A checkable menu item turns its own mark before the click arrives; the
    // setting is turned instead and the mark follows it: one click, one turn,
    // whether the command comes from the menu or from a direct call.
    Guard([this] {
        State.Settings.LevelAdvance = !State.Settings.LevelAdvance;
        ShowSettings();
    });
}

QFileDialog& TMainForm::FileDialog(QFileDialog*& dialog, const char* name, QFileDialog::AcceptMode mode) {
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

void TMainForm::NSaveClick() {
    Guard([this] {
        RunSaveCommand(FileDialog(SaveDialog, "SaveDialog", QFileDialog::AcceptSave), State, *DXTimer);
    });
}

void TMainForm::NLoadClick() {
    Guard([this] {
        RunLoadCommand(FileDialog(OpenDialog, "OpenDialog", QFileDialog::AcceptOpen), State, *DXTimer);
    });
}

void TMainForm::NAboutClick() {
    Guard([this] { RunAboutCommand(this, FormAbout); });
}

void TMainForm::NQuitClick() {
    Guard([this] { close(); });
}

void TMainForm::DXTimerTimer(QObject* /*sender*/, std::uint32_t /*lagCount*/) {
    // A late tick still moves the serpent by exactly one cell.
    Guard([this] { veltrix::Tick(State, Ports()); });
}
