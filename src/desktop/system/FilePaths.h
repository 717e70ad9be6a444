#pragma once
// A path as the core's file code takes it, and back: the system's own byte
// form on Linux (any bytes a file name may hold), UTF-8 on Windows (which
// the core turns into the wide-character names Windows uses). One source
// file for each system.

#include <QString>
#include <string>

std::string PathForFileCode(const QString& path);
QString PathFromFileCode(const std::string& path);
