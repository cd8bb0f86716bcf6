// The X server's errors of the window's connections, as the game wants them handled.
#pragma once

#include <string>

// SDL wakes its own event wait by sending the window an event over a second connection to the
// X server. When the program ends right after such a wake-up, the window can be gone before the
// server takes the event, and the server answers with an error that Xlib reads only as SDL
// closes that connection: Xlib's default handler would then end the program with code 1 at its
// very end. Such an error is dropped; every other one is handled as before. Call it before SDL
// starts its video (SDL hands errors on to the handler it finds and puts it back when it
// quits). Does nothing where Xlib is not installed.
void DropLateWakeUpErrors();

// Why X11 gives no window: its connection to the display, tried once more, failed, and how;
// empty where it connects now. For the line that says no window opened.
std::string WhyX11Refused();
