// Presses of the pointer on the frame a host shows, as the keyboard buffer takes them.
#pragma once

#include "platform/machine/key_queue.h"
#include "platform/machine/screen.h"

// The mouse's left button, a finger and a pen are primary; the right button is secondary.
enum class PressButton : uint8_t { Primary, Secondary };

// Queues a press at pixel (x, y) of the frame (640 x 480, as the monitor shows either screen).
// A primary press is a press of the screen shown: its pixel, or in text mode the cell under
// it. A secondary press is a press of no place (the window's way of giving a game up). Off the frame (on the
// black bars around it) a press gives nothing.
void QueueFramePress(const Screen& screen, int x, int y, PressButton button, KeyQueue& keys);
