#include "desktop/system/GameDataFolder.h"

#include <QDir>

QString GameDataFolder() {
    // The roaming folder: saved games follow the player to other machines.
    const QString appData = qEnvironmentVariable("APPDATA");
    if (QDir::isAbsolutePath(appData)) return QDir::cleanPath(appData) + QStringLiteral("/Veltrix");
    return QDir::homePath() + QStringLiteral("/AppData/Roaming/Veltrix");
}
