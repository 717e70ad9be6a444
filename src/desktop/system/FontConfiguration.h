#pragma once
// Reads the system's font configuration once, ahead of Qt, where the system
// has one to read (Fontconfig on Linux); nothing on Windows, whose font list
// Qt asks the system for. One source file for each system.

void ReadFontConfiguration();
