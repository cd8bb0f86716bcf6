// Dropping the one X error that SDL's late wake-up gives, through the Xlib that SDL loads itself.
#include "platform/hosts/sdl/x_errors.h"

#include <X11/Xlib.h>
#include <X11/Xproto.h>
#include <dlfcn.h>

namespace {

using ErrorHandler = int (*)(Display*, XErrorEvent*);
using SetErrorHandler = ErrorHandler (*)(ErrorHandler);

ErrorHandler g_previous = nullptr;

// The event SDL sent to wake its wait found its window destroyed: nothing is lost.
int HandleError(Display* display, XErrorEvent* error) {
  if (error->error_code == BadWindow && error->request_code == X_SendEvent) return 0;
  return g_previous ? g_previous(display, error) : 0;
}

}  // namespace

void DropLateWakeUpErrors() {
  // The same library SDL opens for its X11 driver; it stays loaded for the program's life.
  void* xlib = dlopen("libX11.so.6", RTLD_NOW | RTLD_LOCAL);
  if (!xlib) return;
  const auto setHandler = reinterpret_cast<SetErrorHandler>(dlsym(xlib, "XSetErrorHandler"));
  if (!setHandler) return;
  const ErrorHandler previous = setHandler(HandleError);
  if (previous != HandleError) g_previous = previous;
}
