#include "desktop/system/FontConfiguration.h"

#include <fontconfig/fontconfig.h>

// Qt starts from the same process-wide configuration, so what is read here
// is what it would have read itself.
void ReadFontConfiguration() { FcInit(); }
