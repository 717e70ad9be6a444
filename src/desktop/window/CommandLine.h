#pragma once
// What the player asked for on the command line, read before the window
// system starts so that --help and --version work without a display.

#include <QString>
#include <QStringList>

struct CommandLine {
    enum class Request { Play, Help, Version, Mistake };
    Request request = Request::Play;
    // Play: the saved game to load at start, an absolute path; empty for none.
    QString savedGame;
    // Mistake: the argument that was not understood.
    QString mistake;
    bool secondFile = false;  // the mistake is a second file, not an option
};

// `arguments` without the program's name. Qt's own options (-platform,
// -style …) and their values are passed over: the application object takes
// them from the same arguments later. A relative path is taken from
// `startFolder`; a file:// URI names its local file. "--" ends the options.
CommandLine ReadCommandLine(const QStringList& arguments, const QString& startFolder);

// The texts printed for a request other than Play, in the language of the
// translations installed.
QString UsageText();
QString VersionText();
QString MistakeText(const CommandLine& command);
