// Dropping the one X error that SDL's late wake-up gives, and asking X11 why it gives no
// window, through the Xlib that SDL loads itself.
#include "platform/hosts/sdl/x_errors.h"

#include <X11/Xlib.h>
#include <X11/Xproto.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "platform/hosts/sdl/xlib.h"

namespace {

using ErrorHandler = int (*)(Display*, XErrorEvent*);
using SetErrorHandler = ErrorHandler (*)(ErrorHandler);
using OpenDisplay = Display* (*)(const char*);
using CloseDisplay = int (*)(Display*);

ErrorHandler g_previous = nullptr;

// The event SDL sent to wake its wait found its window destroyed: nothing is lost.
int HandleError(Display* display, XErrorEvent* error) {
  if (error->error_code == BadWindow && error->request_code == X_SendEvent) return 0;
  return g_previous ? g_previous(display, error) : 0;
}

}  // namespace

void DropLateWakeUpErrors() {
  void* xlib = Xlib();
  if (!xlib) return;
  const auto setHandler = reinterpret_cast<SetErrorHandler>(dlsym(xlib, "XSetErrorHandler"));
  if (!setHandler) return;
  const ErrorHandler previous = setHandler(HandleError);
  if (previous != HandleError) g_previous = previous;
}

std::string WhyX11Refused() {
  void* xlib = Xlib();
  if (!xlib) return "X11's library libX11.so.6 is not installed";
  const auto open = reinterpret_cast<OpenDisplay>(dlsym(xlib, "XOpenDisplay"));
  const auto close = reinterpret_cast<CloseDisplay>(dlsym(xlib, "XCloseDisplay"));
  if (!open || !close) return "X11's library libX11.so.6 has no XOpenDisplay";
  const char* display = std::getenv("DISPLAY");
  if (!display || !*display) return "X11 has no display to connect to";
  errno = 0;
  if (Display* opened = open(nullptr)) {
    close(opened);
    return "";
  }
  const int why = errno;
  return std::string("X11 cannot connect to the display (") + (why ? std::strerror(why) : "the server refused it") + ")";
}
