/*
 * Linux answers at start: arguments decoded from the local encoding, the start folder read once
 * from the environment, no change of folder, and text written to a standard stream.
 */
#include "desktop/system/ProgramStart.h"

#include <QDir>
#include <cstdio>

QStringList ProgramArguments(int argc, char** argv) {
    QStringList arguments;
    for (int i = 1; i < argc; ++i) arguments << QString::fromLocal8Bit(argv[i]);
    return arguments;
}

QString StartFolder() {
    const QString given = qEnvironmentVariable("VELTRIX_START_FOLDER");
    // Read once: a program the game might start must not inherit it.
    qunsetenv("VELTRIX_START_FOLDER");
    // An empty or relative value falls back to the current folder.
    if (QDir::isAbsolutePath(given)) return given;
    return QDir::currentPath();
}

void MoveToGameFolder() {}

void AnswerCommandLine(const QString& text, bool mistake) {
    std::FILE* stream = mistake ? stderr : stdout;
    std::fputs(text.toLocal8Bit().constData(), stream);
    std::fflush(stream);
}
