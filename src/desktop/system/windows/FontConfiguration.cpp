/*
 * Does nothing, since on Windows Qt asks the system for fonts itself.
 */
#include "desktop/system/FontConfiguration.h"

void ReadFontConfiguration() {}
