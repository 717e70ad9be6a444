#include "desktop/system/ThreadName.h"

// MinGW's thread library names a thread for the debugger.
#include <pthread.h>

void NameThisThread(const char* name) { pthread_setname_np(pthread_self(), name); }
