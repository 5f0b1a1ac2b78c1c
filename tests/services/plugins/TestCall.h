/* The recording test plug-in's request to call FromPlugin from inside one of
 * its entries: when the entry or message named `on` arrives, it calls
 * FromPlugin(command, its own handle or `value`, param, seconds), once. */
#ifndef PELM_TEST_CALL_H
#define PELM_TEST_CALL_H

#include <stdint.h>

typedef struct PelmTestCall {
    char on[64];
    char command[256];
    intptr_t value;
    int32_t param;
    int32_t seconds;
    int useSelf;
} PelmTestCall;

#endif
