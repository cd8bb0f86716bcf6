// Sleeping on the X server's connection, through the Xlib that SDL loads itself.
#include "platform/hosts/sdl/x_wait.h"

#include <SDL_syswm.h>
#include <poll.h>

#include "platform/hosts/sdl/xlib.h"

namespace {
using ConnectionNumber = int (*)(void* display);
}

void XConnectionWait::Watch(SDL_Window* window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return;
  void* xlib = Xlib();
  if (!xlib) return;
  const auto connection = reinterpret_cast<ConnectionNumber>(dlsym(xlib, "XConnectionNumber"));
  pending_ = reinterpret_cast<Pending>(dlsym(xlib, "XPending"));
  if (!connection || !pending_) return;
  display_ = info.info.x11.display;
  connection_ = connection(display_);
}

void XConnectionWait::Sleep(int milliseconds) {
  if (!display_) {
    SDL_WaitEventTimeout(nullptr, milliseconds);  // leaves the event in the queue
    return;
  }
  // What another thread queued, what Xlib has read already (a reply's wait reads events too),
  // and the requests still unsent, before sleeping.
  if (SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT) || pending_(display_) > 0) return;
  pollfd connection{connection_, POLLIN, 0};
  poll(&connection, 1, milliseconds);
}
