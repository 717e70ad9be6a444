#pragma once
// Names for the menus themselves, as a screen reader announces a menu that
// opens: Qt names the items that open them but leaves the menus nameless.

#include <QString>

class QMenuBar;

// The text as shown, without the marks of its access key: "游戏(&G)" reads
// "游戏(G)", "S&tart" "Start", "&&" one "&". Qt's items read the same.
QString WithoutAccessKeyMarks(const QString& text);

// Every menu the items of `bar` open, and theirs, is named by its title.
void NameMenus(QMenuBar& bar);
