#pragma once
// Full screen for the main window: its menu item and F11 switch it, Escape
// leaves it. The window manager has the last word: the item's mark, the
// field's drawing and the window's fixed size follow the state the window
// really has, not the request.

#include <QObject>
#include <QRect>

class GameSurface;
class QAction;
class QMainWindow;
class QShortcut;

class FullScreenSwitch : public QObject {
    Q_OBJECT
public:
    // `item` is the window's checkable menu item; it gets F11 as its key.
    FullScreenSwitch(QMainWindow& window, GameSurface& surface, QAction& item);

public slots:
    void Toggle();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The window's size is fixed, except in full screen.
    void FixSize(bool fixed);
    void Follow();

    QMainWindow& window_;
    GameSurface& surface_;
    QAction& item_;
    QShortcut* leave_ = nullptr;
    bool wasFull_ = false;
    // The window's place and size before full screen, set when it asked for it.
    QRect normalGeometry_;
};
