/* The interface between PELM and its plug-ins.
 *
 * A plug-in is a shared library whose file name ends in ".so", ".dll" or
 * ".ppi", in the plug-ins folder of the program folder itself (sub-folders
 * are not searched). Texts are UTF-8 and
 * zero-terminated; handles and addresses travel as intptr_t. Every call in
 * either direction happens on the program's user-interface thread.
 *
 * The plug-in exports (only "Init" and "GetName" are required):
 *   void Init(intptr_t program, const char* file);
 *       program: the program's own handle (dlopen(NULL)); look FromPlugin up
 *       there with dlsym. file: the path the plug-in was loaded from.
 *   const char* GetName(void);      the caption of its item in the PlugIns menu
 *   int32_t GetVersion(void);       0 when missing
 *   int32_t GetRelease(void);       1 when missing
 *   const char* GetCompName(void);  section of its version record in pelm.ini
 *   void StartPlugIn(const char* appDir, intptr_t self);
 *       called when its menu item is clicked while it is not started; self is
 *       the plug-in's own handle, which it passes back as FromPlugin's value.
 *   void FromPelm(const char* command, intptr_t data);
 *       messages from the program: "BringToFront", "SetX", "SetY", "SetX1",
 *       "SetY1", "ClosePlugIn", "FreeForm", "Picture", "XML", "AddJob".
 *
 * "Picture" hands over a malloc block: a PelmPicture header followed by
 * height rows of bytesPerLine bytes, top row first, 4 bytes per pixel in the
 * order blue, green, red, alpha. "XML" hands over a malloc text of the lines
 * separated by LF. The plug-in releases either with free(). "AddJob" lends the
 * job text for the duration of the call.
 *
 * The program exports:
 *   void FromPlugin(const char* command, intptr_t value, int32_t param,
 *                   int32_t seconds);
 */
#ifndef PELM_PLUGIN_H
#define PELM_PLUGIN_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef struct PelmPicture {
    int32_t width;
    int32_t height;
    int32_t bytesPerLine;
    /* the rows follow directly */
} PelmPicture;

typedef void (*PelmInitProc)(intptr_t program, const char* file);
typedef const char* (*PelmGetNameProc)(void);
typedef int32_t (*PelmGetVersionProc)(void);
typedef int32_t (*PelmGetReleaseProc)(void);
typedef const char* (*PelmGetCompNameProc)(void);
typedef void (*PelmStartPlugInProc)(const char* appDir, intptr_t self);
typedef void (*PelmFromPelmProc)(const char* command, intptr_t data);
typedef void (*PelmFromPluginProc)(const char* command, intptr_t value, int32_t param,
                                   int32_t seconds);

void FromPlugin(const char* command, intptr_t value, int32_t param, int32_t seconds);

#ifdef __cplusplus
}
#endif

#endif /* PELM_PLUGIN_H */
