// From a pixel of the frame to a press of the screen shown.
#include "platform/machine/pointer.h"

#include "platform/machine/compose.h"
#include "platform/machine/text_font.h"

void QueueFramePress(const Screen& screen, int x, int y, PressButton button, KeyQueue& keys) {
  if (x < 0 || x >= kFrameWidth || y < 0 || y >= kFrameHeight) return;
  if (button == PressButton::Secondary) {
    keys.PushPress(PointerPress{.secondary = true});
    return;
  }
  PointerPress press{false, static_cast<int16_t>(x), static_cast<int16_t>(y)};
  if (screen.mode == DisplayMode::Text) {
    // Text mode shows 400 scanlines over the frame's 480 rows.
    press = PointerPress{true, static_cast<int16_t>(x / kGlyphWidth + 1),
                         static_cast<int16_t>(TextScanlineOfFrameRow(y) / kGlyphHeight + 1)};
  }
  keys.PushPress(press);
}
