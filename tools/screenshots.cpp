// Renders the README's screenshots with the game's own drawing on the headless machine.
//
// Usage: pellarune_screenshots DIRECTORY. Writes menu.png, help.png, mini.png and
// maxidouble.png there: each the frame the window shows at that moment, at 1x.
// pellarune_screenshots --tip DIRECTORY writes the web page's pictures of a tip instead:
// tip-before.png and tip-after.png, the part of a Mini board round the Gap before and after it.
#include <png.h>

#include <cstdio>
#include <string>
#include <vector>

#include "rules/board.h"
#include "platform/machine/compose.h"
#include "platform/hosts/headless/headless.h"
#include "platform/pc/key_codes.h"
#include "platform/platform.h"
#include "shell/menu.h"

namespace {

constexpr uint64_t kSeed = 1994;  // fixed, so the pictures stay the same from build to build

// A part of the frame: its left, top, width and height.
struct Part {
  int left = 0, top = 0, width = kFrameWidth, height = kFrameHeight;
};

// Writes `part` of the frame as an 8-bit RGB PNG, with libpng's simplified interface (no
// setjmp).
bool WritePng(const std::string& path, const std::vector<uint32_t>& argb, const Part& part) {
  constexpr int kChannels = 3;
  std::vector<png_byte> rgb(static_cast<size_t>(part.width * part.height) * kChannels);
  size_t at = 0;
  for (int y = part.top; y < part.top + part.height; ++y) {
    for (int x = part.left; x < part.left + part.width; ++x) {
      const uint32_t pixel = argb[static_cast<size_t>(y * kFrameWidth + x)];
      rgb[at++] = static_cast<png_byte>(pixel >> 16);
      rgb[at++] = static_cast<png_byte>(pixel >> 8);
      rgb[at++] = static_cast<png_byte>(pixel);
    }
  }
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(part.width);
  image.height = static_cast<png_uint_32>(part.height);
  image.format = PNG_FORMAT_RGB;
  const bool written = png_image_write_to_file(&image, path.c_str(), 0, rgb.data(), part.width * kChannels, nullptr);
  if (!written) std::fprintf(stderr, "pellarune_screenshots: %s\n", image.message);
  png_image_free(&image);
  return written;
}

struct Shot {
  const char* file;
  std::vector<std::vector<uint8_t>> keys;  // each entry one key: {code} or {0, scan}
  Part part{};
};

// Round the Mini start Gap (301, 306) and the stone left of it, which the Cursor is moved onto
// and which then tips.
constexpr Part kRoundTheGap{226, 256, 150, 120};

}  // namespace

int main(int argc, char** argv) {
  const bool tip = argc == 3 && std::string(argv[1]) == "--tip";
  if (argc != 2 && !tip) {
    std::fprintf(stderr, "usage: pellarune_screenshots [--tip] DIRECTORY\n");
    return 2;
  }
  const std::string directory = argv[argc - 1];
  const std::vector<Shot> tipShots = {
      {"tip-before.png", {{0, kScanF2}, {0, kScanLeft}}, kRoundTheGap},
      {"tip-after.png", {{0, kScanF2}, {0, kScanLeft}, {kKeyReturn}}, kRoundTheGap},
  };
  const std::vector<Shot> readmeShots = {
      {"menu.png", {}},
      {"help.png", {{0, kScanF1}}},
      {"mini.png", {{0, kScanF2}, {0, kScanRight}, {kKeyReturn}, {0, kScanDown}, {kKeyReturn}, {0, kScanLeft}}},
      {"maxidouble.png",
       {{0, kScanF5}, {0, kScanUp}, {kKeyReturn}, {0, kScanLeft}, {kKeyReturn}, {0, kScanDown}, {kKeyReturn}, {0, kScanUp}}},
  };
  for (const Shot& shot : tip ? tipShots : readmeShots) {
    HeadlessBackend machine;
    machine.seed = kSeed;
    const InstalledMachine installed(machine);
    for (const auto& key : shot.keys) {
      if (key.size() == 2) {
        machine.TypeExtended(key[1]);
      } else {
        machine.TypeKey(key[0]);
      }
    }
    // The picture is taken when the program waits for the key after the last one typed.
    std::vector<uint32_t> frame(kFramePixels);
    machine.beforeKeyRead = [&](uint64_t) {
      if (machine.keysWaiting() == 0) ComposeFrame(machine.screen(), false, PixelOrder::Argb, frame.data());
    };
    static GameState game;
    RunPellarune(game);
    const std::string path = directory + "/" + shot.file;
    if (!WritePng(path, frame, shot.part)) {
      std::fprintf(stderr, "pellarune_screenshots: cannot write %s\n", path.c_str());
      return 1;
    }
  }
  return 0;
}
