// The application object made and gone again at once, as when the program
// ends in its first moments. The font worker must have finished with Qt's
// font list before the application goes, or Qt aborts the program.
#include <cstdlib>

#include "desktop/window/GameApplication.h"

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    GameApplication game(argc, argv);
    return 0;
}
