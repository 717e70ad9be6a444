#pragma once
// A LinkLabel as a screen reader meets it: a link named by its text, which
// its "press" action opens and which is marked visited once it has opened.

// Teaches Qt's accessibility about LinkLabel; every later call does nothing.
void InstallAccessibleLinks();
