/*
 * Gives the name to the calling thread through pthread_setname_np.
 */
#include "desktop/system/ThreadName.h"

#include <pthread.h>

void NameThisThread(const char* name) { pthread_setname_np(pthread_self(), name); }
