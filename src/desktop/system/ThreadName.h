#pragma once
// Names the calling thread, so a debugger or a crash report tells the
// game's own threads apart. One source file for each system.

void NameThisThread(const char* name);
