// Preloaded into the game and the floor (LD_PRELOAD) to time apart two X calls that SDL makes
// itself: its _NET_WM_USER_TIME write for every key press is dropped, and the XSync that ends
// each present becomes a flush. Only in the measured programs (those with a trace), so that
// the measurement's own connection and the tools it starts keep their XSync.
#include <X11/Xlib.h>
#include <dlfcn.h>

#include <cstdlib>

namespace {

bool Measured() {
  static const bool measured = std::getenv("PELLARUNE_TRACE") != nullptr;
  return measured;
}

template <typename Function>
Function Next(const char* name) {
  return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

}  // namespace

extern "C" int XChangeProperty(Display* display, Window window, Atom property, Atom type, int format, int mode,
                               const unsigned char* data, int elements) {
  using Function = int (*)(Display*, Window, Atom, Atom, int, int, const unsigned char*, int);
  static const Function next = Next<Function>("XChangeProperty");
  static Display* seen = nullptr;
  static Atom userTime = None;
  if (Measured()) {
    if (display != seen) {
      seen = display;
      userTime = XInternAtom(display, "_NET_WM_USER_TIME", False);
    }
    if (property == userTime) return 1;
  }
  return next(display, window, property, type, format, mode, data, elements);
}

extern "C" int XSync(Display* display, Bool discard) {
  using Function = int (*)(Display*, Bool);
  static const Function next = Next<Function>("XSync");
  return Measured() ? XFlush(display) : next(display, discard);
}
