// A window's title in UTF-8 on X11, whatever the program's locale.
#pragma once

#include <SDL.h>

#include <string>

// Gives `window` the title `utf8`. SDL's own (SDL_SetWindowTitle) leaves the UTF-8 name of an
// X11 window as it was unless the C library's locale is a UTF-8 one, which the program does not
// set; so on X11 both names are written here: the one window managers read (_NET_WM_NAME) in
// UTF-8, the old one (WM_NAME) as `ascii`. Elsewhere SDL's own does it all. SDL's own record of
// the title stays the one the window was made with.
void SetWindowTitle(SDL_Window* window, const std::string& utf8, const std::string& ascii);
