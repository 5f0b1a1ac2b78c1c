/* A plug-in for the tests: it records every call it gets in PelmTestLog, one
 * line per call, and can call FromPlugin from inside one of its entries. */
#include "services/PelmPlugin.h"
#include "tests/services/plugins/TestCall.h"

#include <dlfcn.h>
#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#define EXPORT __attribute__((visibility("default")))

/* Static storage starts as zeros, so the log is an empty string before the first call. */
EXPORT char PelmTestLog[32768];

EXPORT PelmTestCall PelmTestReply;

static intptr_t program;
static intptr_t self;

/* Appends at the current end of the log. The size passed is what remains of the array, so a full
   log cuts off further text instead of overrunning, and the final zero that strlen needs stays in
   place. */
static void note(const char* format, ...) {
    size_t used = strlen(PelmTestLog);
    va_list args;
    va_start(args, format);
    vsnprintf(PelmTestLog + used, sizeof PelmTestLog - used, format, args);
    va_end(args);
}

static void reply(const char* on) {
    if (PelmTestReply.on[0] == 0 || strcmp(on, PelmTestReply.on) != 0)
        return;
    /* Disarm before calling out: if the program calls back into an entry with the same name during
       fromPlugin, the request must not fire again. */
    PelmTestReply.on[0] = 0;
    /* The handle given to Init is used as a dlopen handle, so Init must have run before a reply
       can find the function. */
    PelmFromPluginProc fromPlugin = (PelmFromPluginProc)dlsym((void*)program, "FromPlugin");
    if (!fromPlugin) {
        note("no FromPlugin\n");
        return;
    }
    fromPlugin(PelmTestReply.command, PelmTestReply.useSelf ? self : PelmTestReply.value,
               PelmTestReply.param, PelmTestReply.seconds);
}

EXPORT void Init(intptr_t programHandle, const char* file) {
    program = programHandle;
    note("Init %s\n", file);
}

EXPORT const char* GetName(void) {
    return PLUGIN_NAME;
}

EXPORT int32_t GetVersion(void) {
    return 3;
}

EXPORT int32_t GetRelease(void) {
    return 7;
}

EXPORT const char* GetCompName(void) {
    return "TestComp";
}

EXPORT void StartPlugIn(const char* appDir, intptr_t selfHandle) {
    /* Stored before reply, which may pass it on as the plug-in's own handle. */
    self = selfHandle;
    note("StartPlugIn %s\n", appDir);
    reply("StartPlugIn");
}

EXPORT void FromPelm(const char* command, intptr_t data) {
    if (strcmp(command, "Picture") == 0) {
        PelmPicture* picture = (PelmPicture*)data;
        /* The pixels follow the header directly in the same block, bytesPerLine * height bytes
           long. */
        const unsigned char* pixels = (const unsigned char*)(picture + 1);
        note("Picture %d %d %d", picture->width, picture->height, picture->bytesPerLine);
        for (int32_t i = 0; i < picture->bytesPerLine * picture->height; ++i)
            note(" %02x", pixels[i]);
        note("\n");
        /* Picture and XML blocks belong to the receiver and must come from malloc; AddJob text is
           only read. */
        free(picture);
    } else if (strcmp(command, "XML") == 0) {
        note("XML [%s]\n", (const char*)data);
        free((void*)data);
    } else if (strcmp(command, "AddJob") == 0) {
        note("AddJob [%s]\n", (const char*)data);
    } else {
        note("%s %ld\n", command, (long)data);
    }
    reply(command);
}
