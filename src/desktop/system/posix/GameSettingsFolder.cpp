/*
 * Uses XDG_CONFIG_HOME when it is absolute, cleaned of redundant separators; any other value falls
 * back to the home folder.
 */
#include "desktop/system/GameSettingsFolder.h"

#include <QDir>

QString GameSettingsFolder() {
    const QString configHome = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (QDir::isAbsolutePath(configHome)) return QDir::cleanPath(configHome) + QStringLiteral("/veltrix");
    return QDir::homePath() + QStringLiteral("/.config/veltrix");
}
