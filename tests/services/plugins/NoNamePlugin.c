/* A library with "Init" but no "GetName": it is no plug-in either. */
#include "services/PelmPlugin.h"

#define EXPORT __attribute__((visibility("default")))

EXPORT void Init(intptr_t program, const char* file) {
    (void)program;
    (void)file;
}
