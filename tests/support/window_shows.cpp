#include "tests/support/window_shows.h"

#include <chrono>
#include <sstream>
#include <thread>

#include "platform/machine/compose.h"
#include "tests/sdl/x_display.h"

namespace {

constexpr auto kShowTimeout = 10s;
constexpr auto kPollInterval = 50ms;  // between captures

// How a capture differs from a frame, for the failure message.
std::string Difference(const Capture& capture, const std::vector<uint32_t>& frame, int scale) {
  std::ostringstream text;
  if (capture.width != scale * kFrameWidth || capture.height != scale * kFrameHeight) {
    text << "the window is " << capture.width << " x " << capture.height;
    return text.str();
  }
  size_t differing = 0, first = 0;
  for (size_t i = 0; i < frame.size() && i < capture.argb.size(); ++i) {
    if (capture.argb[i] == frame[i]) continue;
    if (differing++ == 0) first = i;
  }
  text << differing << " pixels differ";
  if (differing) {
    const size_t width = static_cast<size_t>(capture.width);
    text << ", the first at (" << first % width << ", " << first / width << "): " << std::hex << capture.argb[first]
         << " instead of " << frame[first];
  }
  return text.str();
}

}  // namespace

testing::AssertionResult WindowShows(const std::string& display, unsigned long window,
                                     const std::vector<std::vector<uint32_t>>& frames, int scale) {
  std::string difference = "no capture";
  const auto deadline = std::chrono::steady_clock::now() + kShowTimeout;
  while (std::chrono::steady_clock::now() < deadline) {
    if (const auto capture = CaptureWindow(display, window)) {
      for (const auto& frame : frames) {
        if (capture->width == scale * kFrameWidth && capture->height == scale * kFrameHeight && capture->argb == frame) {
          return testing::AssertionSuccess();
        }
      }
      difference = Difference(*capture, frames.front(), scale);
    }
    std::this_thread::sleep_for(kPollInterval);
  }
  return testing::AssertionFailure() << "the window never showed the expected frame: " << difference;
}
