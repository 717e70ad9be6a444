/*
 * On Windows, reading the font configuration does nothing.
 */
#include "desktop/window/FontConfiguration.h"

void ReadFontConfiguration() {}
