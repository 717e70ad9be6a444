#pragma once
// What the system gives a program at its start, and how it answers there
// before any window exists. One source file for each system.

#include <QString>
#include <QStringList>

// The arguments after the program's name, as the player typed them: on
// Windows from the wide-character command line, which keeps any script.
QStringList ProgramArguments(int argc, char** argv);

// The folder relative paths on the command line are taken from: where the
// player started the program. The installed Linux start command changes
// folder before it runs the program and says where it came from in
// VELTRIX_START_FOLDER.
QString StartFolder();

// Started from a file, the game moves to the folder a normal start runs in,
// where its sounds are: on Windows the program's own folder, which the menu
// shortcut starts it in and the shell, opening a file, does not. On Linux
// the start command has already done so.
void MoveToGameFolder();

// --help, --version or a mistake on the command line: standard output or
// standard error on Linux; a message box on Windows, where a program with
// windows has no console.
void AnswerCommandLine(const QString& text, bool mistake);
