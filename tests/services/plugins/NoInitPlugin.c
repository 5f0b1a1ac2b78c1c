/* A library that lacks "Init": it is no plug-in. */
#define EXPORT __attribute__((visibility("default")))

EXPORT const char* GetName(void) {
    return "No Init";
}
