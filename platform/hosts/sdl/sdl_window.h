// The game's window: one 640 x 480 frame, scaled without smoothing, black bars around it.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/machine/compose.h"

// A pixel of the 640 x 480 frame.
struct FramePixel {
  int x;
  int y;
};

// The largest whole scale, 1 to SdlWindow::kLargestScale, at which the 640 x 480 frame fits into
// a desktop's usable area of that many pixels (1 where none does).
int LargestScaleThatFits(int usableWidth, int usableHeight);

class SdlWindow {
 public:
  static constexpr int kLargestScale = 8;

  SdlWindow() = default;
  SdlWindow(const SdlWindow&) = delete;
  SdlWindow& operator=(const SdlWindow&) = delete;
  ~SdlWindow();

  // Opens the window titled "Pellarune", resizable, `scale` times 640 x 480 (0, or a scale too
  // large for the desktop, which gets one line: the largest that fits), in full screen if asked. False, with the reason, when no
  // window can be had.
  bool Open(int scale, bool fullscreen, std::string& error);
  bool IsOpen() const { return texture_ != nullptr || drawsOnSurface_; }
  SDL_Window* Handle() const { return window_; }

  // Shows a frame of kFramePixels ARGB8888 pixels, filling the 4:3 area of the window. The
  // pixels (the frame pacer's) stay as they are until the next Show or ShowRects: the window
  // shows them again from there.
  void Show(const uint32_t* argb);
  // Shows a frame that differs from the one last shown only inside `rects`.
  void ShowRects(const uint32_t* argb, std::span<const FrameRect> rects);
  // Shows the last frame again, after the window was uncovered or resized.
  void ShowAgain();
  // The title "Pellarune", followed by `question` while there is one, else by the status line.
  void SetQuestion(std::string_view question);
  // Between a window and full screen on the desktop's resolution.
  void ToggleFullscreen();
  bool Fullscreen() const;
  // Is a window of that size as large as its display (full screen, or on its way out of it)?
  bool FillsDisplay(int width, int height) const;
  // The scale the window opened at.
  int OpenedScale() const { return openedScale_; }
  // The window's title: the program's name, then `status` after a dash where there is one.
  void SetStatus(const std::string& status);
  // The frame's pixel at point (x, y) of the window (SDL's window coordinates), as the frame is
  // scaled into it now; none on the black bars around it.
  std::optional<FramePixel> FramePixelAt(float x, float y) const;

 private:
  // Where the frame lies in the window's own surface, and which of the frame's columns and rows
  // each of its pixels shows (nearest neighbour).
  struct SurfacePlace {
    int width = 0, height = 0;  // the surface's
    int left = 0, top = 0, across = 0, down = 0;  // the frame's picture in it
    std::vector<int> columns, rows;  // of each pixel of the picture
    int wholeScale = 0;  // the picture's pixels to a frame pixel across and down, if whole; else 0
  };
  // The window's surface, and the frame's place in it for its size now; null if there is none.
  SDL_Surface* Surface();
  // The frame's `rect` scaled into the surface from frame_; the surface's rectangle it covers.
  SDL_Rect DrawOnSurface(SDL_Surface* surface, const FrameRect& rect);
  void ShowAgainOnSurface();

  // Where the frame's `rect` lies in the renderer's output, the window's picture.
  SDL_Rect OutputRect(const FrameRect& rect, int windowWidth, int windowHeight, int outputWidth,
                      int outputHeight) const;

  void ShowTitle();

  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* texture_ = nullptr;
  bool keepsPicture_ = false;  // the renderer draws into the window's own, lasting picture
  int openedScale_ = 1;
  // Without a graphics device the frame is scaled straight into the window's own surface, no
  // renderer between; frame_ is the frame shown, for showing it again (none yet: black).
  bool drawsOnSurface_ = false;
  const uint32_t* frame_ = nullptr;
  SurfacePlace place_;
  std::string question_;  // in the title while it is asked
  std::string status_;    // the player's status line, in the title otherwise
};
