#pragma once
// What the files the game keeps for the player (the high-score table, the
// settings) share on the desktop: the moment that names a file set aside,
// and the warning box that tells the player about it.

#include <string>

class QString;
class QWidget;

// Now, as a set-aside file's name gives it: "20261213-011500".
std::string SetAsideStamp();

// A warning box under `owner`, titled with the program's name; `name` is
// its object name, by which tests find it.
void WarnPlayer(QWidget* owner, const char* name, const QString& text);
