#pragma once
// Every handler and the tick run through here: an exception must never
// leave a Qt slot, and the player sees it in the program's error box.

#include <QString>
#include <functional>

class QWidget;

// The error box: application title, error icon, OK. Ticks wait while it is
// open because the game-front watcher sees a message box, like any other.
void ShowErrorBox(QWidget* owner, const QString& message);

void Guarded(QWidget* owner, const std::function<void()>& body) noexcept;
