/* A plug-in with only the two entries every plug-in needs. */
#include "services/PelmPlugin.h"

#define EXPORT __attribute__((visibility("default")))

EXPORT char PelmTestLog[256];

EXPORT void Init(intptr_t program, const char* file) {
    (void)program;
    (void)file;
    PelmTestLog[0] = 'I';
}

EXPORT const char* GetName(void) {
    return PLUGIN_NAME;
}
