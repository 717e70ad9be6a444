/*
 * Picks the per-user folder for the game's data: APPDATA on Windows, XDG_DATA_HOME elsewhere, each
 * only when it is absolute, else the usual place under home.
 */
#include "desktop/saves/GameDataFolder.h"

#include <QDir>

QString GameDataFolder() {
#ifdef Q_OS_WIN
    const QString appData = qEnvironmentVariable("APPDATA");
    if (QDir::isAbsolutePath(appData)) return QDir::cleanPath(appData) + QStringLiteral("/veltrix");
    return QDir::homePath() + QStringLiteral("/AppData/Roaming/veltrix");
#else
    const QString dataHome = qEnvironmentVariable("XDG_DATA_HOME");
    if (QDir::isAbsolutePath(dataHome)) return QDir::cleanPath(dataHome) + QStringLiteral("/veltrix");
    return QDir::homePath() + QStringLiteral("/.local/share/veltrix");
#endif
}
