/*
 * Passes paths through as UTF-8 both ways, with no other conversion.
 */
#include "desktop/system/FilePaths.h"

std::string PathForFileCode(const QString& path) { return path.toStdString(); }

QString PathFromFileCode(const std::string& path) { return QString::fromStdString(path); }
