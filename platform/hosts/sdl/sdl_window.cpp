// The game's window: creating it, showing frames, full screen.
#include "platform/hosts/sdl/sdl_window.h"
#include "platform/hosts/sdl/x_title.h"

#include <SDL_opengl.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string_view>

#include "platform/hosts/sdl/window_icon.h"
#include "platform/machine/compose.h"
#include "platform/machine/frame_pacer.h"

namespace {

constexpr char kTitle[] = "Pellarune";
constexpr int kPixelBytes = 4;

// The scale the window opens at: the one asked for (0: none) where it fits the desktop's usable
// area, else the largest whole scale that does; one line when the one asked for does not fit.
int ScaleThatFits(int asked) {
  SDL_Rect usable{};
  if (SDL_GetDisplayUsableBounds(0, &usable) != 0) return asked > 0 ? asked : 1;
  const int fitting = LargestScaleThatFits(usable.w, usable.h);
  if (asked == 0) return fitting;
  if (asked <= fitting) return asked;
  std::fprintf(stderr, "pellarune: --scale %d does not fit the desktop's %d x %d pixels: the window opens at scale %d\n",
               asked, usable.w, usable.h, fitting);
  return fitting;
}

}  // namespace

int LargestScaleThatFits(int usableWidth, int usableHeight) {
  int scale = 1;
  while (scale < SdlWindow::kLargestScale && (scale + 1) * kFrameWidth <= usableWidth &&
         (scale + 1) * kFrameHeight <= usableHeight) {
    ++scale;
  }
  return scale;
}

namespace {

// Is this an OpenGL renderer that the processor draws (Mesa's llvmpipe and its kin, as on a
// machine without a graphics card)? Then every frame keeps a crowd of rasteriser threads busy,
// and SDL's own software renderer shows the frame for a fraction of the work.
bool GlDrawnBySoftware(SDL_Renderer* renderer) {
  SDL_RendererInfo info{};
  if (SDL_GetRendererInfo(renderer, &info) != 0) return false;
  const std::string_view name = info.name;
  if (name != "opengl" && name != "opengles2") return false;
  using GetString = const GLubyte*(APIENTRY*)(GLenum);
  const auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
  const GLubyte* glRenderer = getString ? getString(GL_RENDERER) : nullptr;
  if (!glRenderer) return false;
  const std::string_view text = reinterpret_cast<const char*>(glRenderer);
  for (std::string_view rasteriser : {"llvmpipe", "softpipe", "Software Rasterizer", "swrast"}) {
    if (text.find(rasteriser) != std::string_view::npos) return true;
  }
  return false;
}

// Does the machine have a graphics device that can render (a DRM render node)? Without one,
// OpenGL could only be drawn by the processor, and loading it costs some 50 MB for nothing.
bool HasRenderNode() {
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator("/dev/dri", error)) {
    if (entry.path().filename().string().starts_with("renderD")) return true;
  }
  return false;
}

// SDL's own software renderer, straight into the window's buffer rather than through OpenGL.
SDL_Renderer* CreateSoftwareRenderer(SDL_Window* window) {
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
  return renderer ? renderer : SDL_CreateRenderer(window, -1, 0);
}

// Is the user's choice of renderer (SDL_RENDER_DRIVER) to be followed?
bool UserChoseRenderer() { return SDL_getenv("SDL_RENDER_DRIVER") != nullptr; }

// Does the window's own surface hold the frame's pixels as they are (32 bits, red, green, blue
// from the top byte down, as ARGB8888 without its alpha)? Then the frame is scaled into it
// without any renderer, and only the changed rectangles are handed to the display.
bool SurfaceTakesFramePixels(SDL_Window* window) {
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  const SDL_Surface* surface = SDL_GetWindowSurface(window);
  return surface && surface->format->BytesPerPixel == kPixelBytes && surface->format->Rmask == 0xFF0000 &&
         surface->format->Gmask == 0xFF00 && surface->format->Bmask == 0xFF;
}

// The renderer: the best SDL offers, unless that is OpenGL drawn in software (and the user has
// not named one with SDL_RENDER_DRIVER).
SDL_Renderer* CreateRenderer(SDL_Window* window) {
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
  const bool userChose = UserChoseRenderer();
  if (!userChose && !HasRenderNode()) return CreateSoftwareRenderer(window);
  SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, 0);
  if (!renderer || userChose || !GlDrawnBySoftware(renderer)) return renderer;
  SDL_DestroyRenderer(renderer);
  return CreateSoftwareRenderer(window);
}

// Gives the window the game's icon, for the task bar and the window list. A window without
// it works all the same.
void ShowIcon(SDL_Window* window) {
  constexpr int kBitsPerPixel = 32;
  SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(kWindowIconRgba), kWindowIconPixels,
                                                         kWindowIconPixels, kBitsPerPixel,
                                                         kWindowIconPixels * kPixelBytes, SDL_PIXELFORMAT_RGBA32);
  if (!icon) return;
  SDL_SetWindowIcon(window, icon);
  SDL_FreeSurface(icon);
}

}  // namespace

SdlWindow::~SdlWindow() {
  if (texture_) SDL_DestroyTexture(texture_);
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (window_) SDL_DestroyWindow(window_);
}

bool SdlWindow::Open(int scale, bool fullscreen, std::string& error) {
  scale = ScaleThatFits(scale < 1 || scale > kLargestScale ? 0 : scale);
  openedScale_ = scale;
  Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  window_ = SDL_CreateWindow(kTitle, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, scale * kFrameWidth,
                             scale * kFrameHeight, flags);
  if (!window_) {
    error = SDL_GetError();
    return false;
  }
  SDL_SetWindowMinimumSize(window_, kFrameWidth / 2, kFrameHeight / 2);
  if (!UserChoseRenderer() && !HasRenderNode() && SurfaceTakesFramePixels(window_)) {
    ShowIcon(window_);
    drawsOnSurface_ = true;
    return true;
  }
  renderer_ = CreateRenderer(window_);
  if (!renderer_) {
    error = SDL_GetError();
    return false;
  }
  ShowIcon(window_);  // once the renderer is chosen, which may have made the window anew
  // The frame keeps its 4:3 shape in any window, with black bars; on a high-density display
  // the renderer works in the output's pixels, which the logical size accounts for.
  SDL_RenderSetLogicalSize(renderer_, kFrameWidth, kFrameHeight);
  texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, kFrameWidth,
                               kFrameHeight);
  if (!texture_) {
    error = SDL_GetError();
    return false;
  }
  SDL_SetTextureScaleMode(texture_, SDL_ScaleModeNearest);
  SDL_RendererInfo info{};
  keepsPicture_ = SDL_GetRendererInfo(renderer_, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE);
  return true;
}

void SdlWindow::Show(const uint32_t* argb) {
  if (drawsOnSurface_) {
    frame_ = argb;
  } else {
    SDL_UpdateTexture(texture_, nullptr, argb, kFrameWidth * kPixelBytes);
  }
  ShowAgain();
}

SDL_Surface* SdlWindow::Surface() {
  // The surface is made anew when the window's size changes.
  SDL_Surface* surface = SDL_GetWindowSurface(window_);
  if (!surface) return nullptr;
  if (surface->w == place_.width && surface->h == place_.height) return surface;
  // The frame keeps its 4:3 shape, as large as the surface holds, centred, black bars around.
  SurfacePlace& place = place_;
  place.width = surface->w, place.height = surface->h;
  const bool wide = static_cast<int64_t>(surface->w) * kFrameHeight > static_cast<int64_t>(surface->h) * kFrameWidth;
  place.across = wide ? surface->h * kFrameWidth / kFrameHeight : surface->w;
  place.down = wide ? surface->h : surface->w * kFrameHeight / kFrameWidth;
  place.left = (surface->w - place.across) / 2;
  place.top = (surface->h - place.down) / 2;
  place.columns.resize(static_cast<size_t>(place.across));
  place.rows.resize(static_cast<size_t>(place.down));
  for (int x = 0; x < place.across; ++x) place.columns[static_cast<size_t>(x)] = x * kFrameWidth / place.across;
  for (int y = 0; y < place.down; ++y) place.rows[static_cast<size_t>(y)] = y * kFrameHeight / place.down;
  const int scale = place.across / kFrameWidth;
  place.wholeScale = scale * kFrameWidth == place.across && scale * kFrameHeight == place.down ? scale : 0;
  return surface;
}

SDL_Rect SdlWindow::DrawOnSurface(SDL_Surface* surface, const FrameRect& rect) {
  const SurfacePlace& place = place_;
  // The picture's pixels that show the rectangle's columns and rows: from the first whose frame
  // pixel is inside it to the first past it.
  const auto first = [](int at, int picture, int frame) {
    return static_cast<int>((static_cast<int64_t>(at) * picture + frame - 1) / frame);
  };
  const int left = first(rect.x, place.across, kFrameWidth), right = first(rect.x + rect.width, place.across, kFrameWidth);
  const int top = first(rect.y, place.down, kFrameHeight), bottom = first(rect.y + rect.height, place.down, kFrameHeight);
  const SDL_Rect area{place.left + left, place.top + top, right - left, bottom - top};
  if (area.w <= 0 || area.h <= 0) return area;
  auto* pixels = static_cast<uint8_t*>(surface->pixels);
  const uint32_t* previous = nullptr;
  for (int y = top; y < bottom; ++y) {
    auto* row = reinterpret_cast<uint32_t*>(pixels + static_cast<ptrdiff_t>(place.top + y) * surface->pitch) + place.left;
    const uint32_t* source = frame_ + place.rows[static_cast<size_t>(y)] * kFrameWidth;
    if (source == previous) {
      // The same frame row as the line above: its pixels again.
      std::copy_n(reinterpret_cast<const uint32_t*>(reinterpret_cast<const uint8_t*>(row) - surface->pitch) + left,
                  right - left, row + left);
      continue;
    }
    previous = source;
    constexpr int kTwice = 2;
    if (place.wholeScale == kTwice) {
      // Each frame pixel twice: the usual window, in a loop the compiler makes wide.
      uint32_t* out = row + left;
      const uint32_t* in = source + rect.x;
      for (int x = 0; x < rect.width; ++x) out[2 * x] = out[2 * x + 1] = in[x];
    } else {
      for (int x = left; x < right; ++x) row[x] = source[place.columns[static_cast<size_t>(x)]];
    }
  }
  return area;
}

void SdlWindow::ShowAgainOnSurface() {
  SDL_Surface* surface = Surface();
  if (!surface) return;
  SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0, 0, 0));
  if (frame_) DrawOnSurface(surface, kWholeFrame);
  SDL_UpdateWindowSurface(window_);
}

void SdlWindow::ShowRects(const uint32_t* argb, std::span<const FrameRect> rects) {
  if (drawsOnSurface_) {
    SDL_Surface* surface = Surface();
    if (!surface) return;
    frame_ = argb;
    std::array<SDL_Rect, FrameRegion::kMostRects> shown{};
    size_t count = 0;
    for (const FrameRect& rect : rects) {
      const SDL_Rect area = DrawOnSurface(surface, rect);
      if (count < shown.size() && area.w > 0 && area.h > 0) shown[count++] = area;
    }
    if (rects.size() > shown.size() || SDL_UpdateWindowSurfaceRects(window_, shown.data(), static_cast<int>(count)) != 0) {
      SDL_UpdateWindowSurface(window_);
    }
    return;
  }
  for (const FrameRect& rect : rects) {
    const SDL_Rect area{rect.x, rect.y, rect.width, rect.height};
    SDL_UpdateTexture(texture_, &area, argb + rect.y * kFrameWidth + rect.x, kFrameWidth * kPixelBytes);
  }
  // A renderer that draws the whole picture anew for every frame shows all of it.
  if (!keepsPicture_) {
    ShowAgain();
    return;
  }
  // The software renderer draws into the window's own picture, which lasts from one frame to
  // the next: only the rectangles are drawn again there, at a whole scale, where they land on
  // the very pixels a whole frame would (else the whole frame is drawn), and only they are
  // handed to the display.
  float scaleX = 0, scaleY = 0;
  SDL_RenderGetScale(renderer_, &scaleX, &scaleY);
  const bool wholeScale = scaleX == scaleY && scaleX == static_cast<float>(static_cast<int>(scaleX));
  if (wholeScale) {
    for (const FrameRect& rect : rects) {
      const SDL_Rect area{rect.x, rect.y, rect.width, rect.height};
      SDL_RenderCopy(renderer_, texture_, &area, &area);
    }
  } else {
    SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
  }
  SDL_RenderFlush(renderer_);
  int windowWidth = 0, windowHeight = 0, outputWidth = 0, outputHeight = 0;
  SDL_GetWindowSize(window_, &windowWidth, &windowHeight);
  SDL_GetRendererOutputSize(renderer_, &outputWidth, &outputHeight);
  std::array<SDL_Rect, FrameRegion::kMostRects> shown{};
  size_t count = 0;
  for (const FrameRect& rect : rects) {
    if (count == shown.size()) break;
    shown[count++] = OutputRect(rect, windowWidth, windowHeight, outputWidth, outputHeight);
  }
  if (rects.size() > shown.size() || SDL_UpdateWindowSurfaceRects(window_, shown.data(), static_cast<int>(count)) != 0) {
    SDL_UpdateWindowSurface(window_);
  }
}

SDL_Rect SdlWindow::OutputRect(const FrameRect& rect, int windowWidth, int windowHeight, int outputWidth,
                               int outputHeight) const {
  // The frame's corners in the window, then in the output's pixels; a pixel more on each side
  // takes in the rounding of a scale that is not whole.
  int left = 0, top = 0, right = 0, bottom = 0;
  SDL_RenderLogicalToWindow(renderer_, static_cast<float>(rect.x), static_cast<float>(rect.y), &left, &top);
  SDL_RenderLogicalToWindow(renderer_, static_cast<float>(rect.x + rect.width), static_cast<float>(rect.y + rect.height),
                            &right, &bottom);
  const auto output = [](int at, int window, int pixels) {
    return window > 0 ? static_cast<int>(static_cast<int64_t>(at) * pixels / window) : at;
  };
  left = std::max(output(left, windowWidth, outputWidth) - 1, 0);
  top = std::max(output(top, windowHeight, outputHeight) - 1, 0);
  right = std::min(output(right, windowWidth, outputWidth) + 1, outputWidth);
  bottom = std::min(output(bottom, windowHeight, outputHeight) + 1, outputHeight);
  return SDL_Rect{left, top, std::max(right - left, 0), std::max(bottom - top, 0)};
}

void SdlWindow::ShowAgain() {
  if (drawsOnSurface_) {
    ShowAgainOnSurface();
    return;
  }
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, SDL_ALPHA_OPAQUE);
  SDL_RenderClear(renderer_);
  SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
  SDL_RenderPresent(renderer_);
}

bool SdlWindow::Fullscreen() const { return SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP; }

bool SdlWindow::FillsDisplay(int width, int height) const {
  SDL_Rect display{};
  if (SDL_GetDisplayBounds(std::max(0, SDL_GetWindowDisplayIndex(window_)), &display) != 0) return false;
  return width >= display.w && height >= display.h;
}

void SdlWindow::SetQuestion(std::string_view question) {
  question_ = question;
  ShowTitle();
}

void SdlWindow::ToggleFullscreen() {
  SDL_SetWindowFullscreen(window_, Fullscreen() ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
  ShowAgain();
}

std::optional<FramePixel> SdlWindow::FramePixelAt(float x, float y) const {
  if (drawsOnSurface_) {
    // From the window's coordinates to the surface's pixels, then to the frame's.
    int windowWidth = 0, windowHeight = 0;
    SDL_GetWindowSize(window_, &windowWidth, &windowHeight);
    const SurfacePlace& place = place_;
    if (windowWidth <= 0 || windowHeight <= 0 || place.across <= 0 || place.down <= 0) return std::nullopt;
    const int column = static_cast<int>(std::floor(x * static_cast<float>(place.width) / static_cast<float>(windowWidth))) - place.left;
    const int row = static_cast<int>(std::floor(y * static_cast<float>(place.height) / static_cast<float>(windowHeight))) - place.top;
    if (column < 0 || column >= place.across || row < 0 || row >= place.down) return std::nullopt;
    return FramePixel{place.columns[static_cast<size_t>(column)], place.rows[static_cast<size_t>(row)]};
  }
  float frameX = 0, frameY = 0;
  SDL_RenderWindowToLogical(renderer_, static_cast<int>(std::floor(x)), static_cast<int>(std::floor(y)), &frameX,
                            &frameY);
  const FramePixel pixel{static_cast<int>(std::floor(frameX)), static_cast<int>(std::floor(frameY))};
  if (pixel.x < 0 || pixel.x >= kFrameWidth || pixel.y < 0 || pixel.y >= kFrameHeight) return std::nullopt;
  return pixel;
}

void SdlWindow::SetStatus(const std::string& status) {
  status_ = status;
  ShowTitle();
}

void SdlWindow::ShowTitle() {
  if (!window_) return;
  std::string title = kTitle;
  if (!question_.empty()) {
    title += ": " + question_;  // a question goes before the status line while it is asked
  } else if (!status_.empty()) {
    title += " \xe2\x80\x94 " + status_;
  }
  // Where only ASCII is read: each character beyond it as '-' (the dashes) or ' ' (the spaces
  // between the thousands), its bytes as one.
  std::string ascii;
  for (size_t at = 0; at < title.size(); ++at) {
    const auto byte = static_cast<unsigned char>(title[at]);
    if (byte < 0x80) {
      ascii += title[at];
    } else if ((byte & 0xc0) == 0xc0) {
      ascii += title.compare(at, 3, "\xe2\x80\x94") == 0 ? '-' : ' ';
    }
  }
  SetWindowTitle(window_, title, ascii);
}
