// Preloaded into the kit by its end-to-end tests: no thread starts, as on a system that has none
// left to give, so that a test sees the kit do without.
#include <cerrno>

// Declared here rather than by <pthread.h>, whose declaration a definition may not repeat.
extern "C" int pthread_create(void*, const void*, void* (*)(void*), void*) { return EAGAIN; }
