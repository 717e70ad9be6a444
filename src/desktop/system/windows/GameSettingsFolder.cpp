#include "desktop/system/GameSettingsFolder.h"

#include <QDir>

QString GameSettingsFolder() {
    // The roaming folder: the keys follow the player to other machines.
    const QString appData = qEnvironmentVariable("APPDATA");
    if (QDir::isAbsolutePath(appData)) return QDir::cleanPath(appData) + QStringLiteral("/Veltrix");
    return QDir::homePath() + QStringLiteral("/AppData/Roaming/Veltrix");
}
