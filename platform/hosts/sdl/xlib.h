// The Xlib that SDL loads for its X11 driver, for the few calls the game makes past SDL.
#pragma once

#include <dlfcn.h>

// The same library SDL opened; it stays loaded for the program's life. Null where it is not
// installed.
inline void* Xlib() { return dlopen("libX11.so.6", RTLD_NOW | RTLD_LOCAL); }
