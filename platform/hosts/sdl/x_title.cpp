// The window's title on X11, through the Xlib that SDL loads itself.
#include "platform/hosts/sdl/x_title.h"

#include <SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include "platform/hosts/sdl/xlib.h"

namespace {

using InternAtom = Atom (*)(Display*, const char*, Bool);
using ChangeProperty = int (*)(Display*, Window, Atom, Atom, int, int, const unsigned char*, int);
using Flush = int (*)(Display*);

constexpr int kBitsPerByte = 8;

// Xlib's calls and the names' atoms, looked up once for the display: the title changes with
// every tip.
struct TitleWriter {
  Display* display = nullptr;
  ChangeProperty changeProperty = nullptr;
  Flush flush = nullptr;
  Atom name = None, utf8String = None;

  bool Ready(Display* wanted) {
    if (display == wanted) return true;
    void* xlib = Xlib();
    if (!xlib) return false;
    const auto internAtom = reinterpret_cast<InternAtom>(dlsym(xlib, "XInternAtom"));
    changeProperty = reinterpret_cast<ChangeProperty>(dlsym(xlib, "XChangeProperty"));
    flush = reinterpret_cast<Flush>(dlsym(xlib, "XFlush"));
    if (!internAtom || !changeProperty || !flush) return false;
    name = internAtom(wanted, "_NET_WM_NAME", False);
    utf8String = internAtom(wanted, "UTF8_STRING", False);
    display = wanted;
    return true;
  }
  void Write(Window window, Atom property, Atom type, const std::string& text) const {
    changeProperty(display, window, property, type, kBitsPerByte, PropModeReplace,
                   reinterpret_cast<const unsigned char*>(text.data()), static_cast<int>(text.size()));
  }
};

TitleWriter g_writer;

}  // namespace

void SetWindowTitle(SDL_Window* window, const std::string& utf8, const std::string& ascii) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11 || !g_writer.Ready(info.info.x11.display)) {
    SDL_SetWindowTitle(window, utf8.c_str());
    return;
  }
  // Both names as SDL would write them in the C locale, each once (SDL's own goes through the
  // locale's conversions, and writes _NET_WM_NAME too).
  g_writer.Write(info.info.x11.window, XA_WM_NAME, XA_STRING, ascii);
  g_writer.Write(info.info.x11.window, g_writer.name, g_writer.utf8String, utf8);
  g_writer.flush(g_writer.display);
}
