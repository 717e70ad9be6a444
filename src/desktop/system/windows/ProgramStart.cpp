/*
 * Windows start-up helpers: arguments come from the wide command line, the working folder moves to
 * the executable's, and command-line answers appear in a message box. StartFolder reads the
 * current folder, so call it before MoveToGameFolder changes it.
 */
#include "desktop/system/ProgramStart.h"

#include <windows.h>
#include <shellapi.h>

#include <QDir>
#include <QFileInfo>
#include <vector>

QStringList ProgramArguments(int, char**) {
    // The narrow arguments hold only what the ANSI code page can spell.
    QStringList arguments;
    int count = 0;
    LPWSTR* wide = CommandLineToArgvW(GetCommandLineW(), &count);
    if (!wide) return arguments;
    for (int i = 1; i < count; ++i) arguments << QString::fromWCharArray(wide[i]);
    LocalFree(wide);
    return arguments;
}

QString StartFolder() { return QDir::currentPath(); }

void MoveToGameFolder() {
    std::vector<wchar_t> path(MAX_PATH);
    for (;;) {
        const DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (length == 0) return;
        // A result equal to the buffer size means the path was cut; for example, a 300-character
        // path fills all 260 slots, then fits once the buffer is 520.
        if (length < path.size()) break;
        path.resize(path.size() * 2);
    }
    const QString folder = QFileInfo(QString::fromWCharArray(path.data())).absolutePath();
    SetCurrentDirectoryW(reinterpret_cast<const wchar_t*>(QDir::toNativeSeparators(folder).utf16()));
}

void AnswerCommandLine(const QString& text, bool mistake) {
    MessageBoxW(nullptr, reinterpret_cast<const wchar_t*>(text.trimmed().utf16()), L"Veltrix",
                MB_OK | (mistake ? MB_ICONERROR : MB_ICONINFORMATION));
}
