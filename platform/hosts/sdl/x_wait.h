// Sleeping on the X server's connection itself, rather than in SDL's event wait.
#pragma once

#include <SDL.h>

// SDL 2.26's event wait reads the display's connection some seven times before it sleeps, and
// every event that ends it makes SDL wake itself: an event sent to the window over a second
// connection, which the server hands back and the next wait reads and drops. Where the window
// is on X11, the program sleeps in a poll of the connection instead and takes the events with
// SDL_PollEvent; elsewhere (Wayland, say) SDL's own wait does it.
class XConnectionWait {
 public:
  // Sleeps on the connection of `window`'s display from now on, where it is an X11 one.
  void Watch(SDL_Window* window);
  // Returns once the display's connection or SDL's queue has something to take, `milliseconds`
  // have passed (-1: never), or a signal came; then SDL_PollEvent takes what came. Call it once
  // SDL_PollEvent has taken every event waiting.
  void Sleep(int milliseconds);

 private:
  using Pending = int (*)(void* display);
  void* display_ = nullptr;  // Xlib's Display, where the window is on X11
  int connection_ = -1;
  Pending pending_ = nullptr;  // XPending: flushes the requests, reads what came
};
