#include "desktop/window/FullScreenSwitch.h"

#include <QAction>
#include <QEvent>
#include <QKeySequence>
#include <QLayout>
#include <QMainWindow>
#include <QShortcut>

#include "desktop/devices/GameSurface.h"

FullScreenSwitch::FullScreenSwitch(QMainWindow& window, GameSurface& surface, QAction& item)
    : QObject(&window), window_(window), surface_(surface), item_(item) {
    item_.setShortcut(QKeySequence(Qt::Key_F11));
    item_.setAutoRepeat(false);
    connect(&item_, &QAction::triggered, this, &FullScreenSwitch::Toggle);
    // Escape belongs to the full screen only while there is one: otherwise it
    // goes on to whatever has the keyboard.
    leave_ = new QShortcut(QKeySequence(Qt::Key_Escape), &window_);
    leave_->setAutoRepeat(false);
    leave_->setEnabled(false);
    connect(leave_, &QShortcut::activated, this, [this] {
        if (window_.isFullScreen()) window_.showNormal();
    });
    surface_.SetMarginText(window_.windowTitle());
    window_.installEventFilter(this);
}

void FullScreenSwitch::Toggle() {
    if (window_.isFullScreen()) {
        window_.showNormal();
    } else {
        normalGeometry_ = window_.geometry();
        // A window of fixed size may be refused full screen: it may grow first.
        FixSize(false);
        window_.showFullScreen();
    }
    // The click turned the mark; it shows the window's state instead.
    Follow();
}

bool FullScreenSwitch::eventFilter(QObject* watched, QEvent* event) {
    if (watched == &window_) {
        if (event->type() == QEvent::WindowStateChange)
            Follow();
        else if (event->type() == QEvent::WindowTitleChange)
            surface_.SetMarginText(window_.windowTitle());
    }
    return false;
}

void FullScreenSwitch::Follow() {
    // The window system's word may come late and out of step with the
    // requests: each one is taken as it stands.
    const bool full = window_.isFullScreen();
    item_.setChecked(full);
    leave_->setEnabled(full);
    surface_.SetFullScreen(full);
    FixSize(!full);
    const bool left = wasFull_ && !full;
    wasFull_ = full;
    // The window manager may keep the full screen's corner: the window goes
    // back to its place, given as its client area as the manager reported it.
    if (left && normalGeometry_.isValid()) window_.setGeometry(normalGeometry_);
}

void FullScreenSwitch::FixSize(bool fixed) {
    if (fixed) {
        surface_.setFixedSize(GameSurface::SurfaceWidth, GameSurface::SurfaceHeight);
        // The client area stays 502 x 576; the window grows by the menu bar.
        window_.layout()->setSizeConstraint(QLayout::SetFixedSize);
        return;
    }
    window_.layout()->setSizeConstraint(QLayout::SetDefaultConstraint);
    surface_.setMinimumSize(0, 0);
    surface_.setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    window_.setMinimumSize(0, 0);
    window_.setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
}
