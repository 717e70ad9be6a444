#pragma once
// The names the system's record of the player's account gives, best first:
// the full name, then the login. None where the system keeps no such record
// for the game to read. One source file for each system.

#include <QStringList>

QStringList AccountNames();
