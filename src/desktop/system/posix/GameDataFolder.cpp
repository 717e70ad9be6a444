/*
 * Uses XDG_DATA_HOME when it is absolute, cleaned of redundant separators; any other value falls
 * back to the home folder.
 */
#include "desktop/system/GameDataFolder.h"

#include <QDir>

QString GameDataFolder() {
    const QString dataHome = qEnvironmentVariable("XDG_DATA_HOME");
    if (QDir::isAbsolutePath(dataHome)) return QDir::cleanPath(dataHome) + QStringLiteral("/veltrix");
    return QDir::homePath() + QStringLiteral("/.local/share/veltrix");
}
