// Linked into the test programs of the checking build only. SDL's off-screen driver loads the
// GL stack (libEGL, Mesa and its driver) and unloads it again when the window closes; what
// those libraries still hold from their globals then looks leaked to LeakSanitizer, and with
// the library gone the report cannot even name it. Keeping every library loaded until the
// process ends leaves real leaks reported and these not.
#include <dlfcn.h>

extern "C" int dlclose(void*) { return 0; }
