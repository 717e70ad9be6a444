/*
 * Converts paths to and from bytes through Qt's local file-name encoding.
 */
#include "desktop/system/FilePaths.h"

#include <QFile>

std::string PathForFileCode(const QString& path) { return QFile::encodeName(path).toStdString(); }

QString PathFromFileCode(const std::string& path) { return QFile::decodeName(path.c_str()); }
