#include "desktop/system/AccountNames.h"

// The login comes from USERNAME, which the score dialog reads itself.
QStringList AccountNames() { return {}; }
