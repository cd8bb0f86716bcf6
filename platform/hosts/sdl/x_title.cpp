// The window's title on X11, through the Xlib that SDL loads itself.
#include "platform/hosts/sdl/x_title.h"

#include <SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <dlfcn.h>

namespace {

using InternAtom = Atom (*)(Display*, const char*, Bool);
using ChangeProperty = int (*)(Display*, Window, Atom, Atom, int, int, const unsigned char*, int);
using Flush = int (*)(Display*);

constexpr int kBitsPerByte = 8;

}  // namespace

void SetWindowTitle(SDL_Window* window, const std::string& utf8, const std::string& ascii) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) {
    SDL_SetWindowTitle(window, utf8.c_str());
    return;
  }
  SDL_SetWindowTitle(window, ascii.c_str());
  // The same library SDL opened for its X11 driver; it stays loaded for the program's life.
  void* xlib = dlopen("libX11.so.6", RTLD_NOW | RTLD_LOCAL);
  if (!xlib) return;
  const auto internAtom = reinterpret_cast<InternAtom>(dlsym(xlib, "XInternAtom"));
  const auto changeProperty = reinterpret_cast<ChangeProperty>(dlsym(xlib, "XChangeProperty"));
  const auto flush = reinterpret_cast<Flush>(dlsym(xlib, "XFlush"));
  if (!internAtom || !changeProperty || !flush) return;
  Display* display = info.info.x11.display;
  const Atom name = internAtom(display, "_NET_WM_NAME", False);
  const Atom utf8String = internAtom(display, "UTF8_STRING", False);
  changeProperty(display, info.info.x11.window, name, utf8String, kBitsPerByte, PropModeReplace,
                 reinterpret_cast<const unsigned char*>(utf8.data()), static_cast<int>(utf8.size()));
  flush(display);
}
