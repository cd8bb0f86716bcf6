// Renders the README's screenshots with the game's own drawing on the headless machine.
//
// Usage: pellarune_screenshots DIRECTORY. Writes menu.png, help.png, mini.png and
// maxidouble.png there: each the frame the window shows at that moment, at 1x.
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

// Writes the frame as an 8-bit RGB PNG, with libpng's simplified interface (no setjmp).
bool WritePng(const std::string& path, const std::vector<uint32_t>& argb) {
  constexpr int kChannels = 3;
  std::vector<png_byte> rgb(static_cast<size_t>(kFramePixels) * kChannels);
  for (size_t i = 0; i < argb.size(); ++i) {
    const uint32_t pixel = argb[i];
    rgb[i * kChannels] = static_cast<png_byte>(pixel >> 16);
    rgb[i * kChannels + 1] = static_cast<png_byte>(pixel >> 8);
    rgb[i * kChannels + 2] = static_cast<png_byte>(pixel);
  }
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = kFrameWidth;
  image.height = kFrameHeight;
  image.format = PNG_FORMAT_RGB;
  const bool written = png_image_write_to_file(&image, path.c_str(), 0, rgb.data(), kFrameWidth * kChannels, nullptr);
  if (!written) std::fprintf(stderr, "pellarune_screenshots: %s\n", image.message);
  png_image_free(&image);
  return written;
}

struct Shot {
  const char* file;
  std::vector<std::vector<uint8_t>> keys;  // each entry one key: {code} or {0, scan}
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: pellarune_screenshots DIRECTORY\n");
    return 2;
  }
  const std::string directory = argv[1];
  const std::vector<Shot> shots = {
      {"menu.png", {}},
      {"help.png", {{0, kScanF1}}},
      {"mini.png", {{0, kScanF2}, {0, kScanRight}, {kKeyReturn}, {0, kScanDown}, {kKeyReturn}, {0, kScanLeft}}},
      {"maxidouble.png",
       {{0, kScanF5}, {0, kScanUp}, {kKeyReturn}, {0, kScanLeft}, {kKeyReturn}, {0, kScanDown}, {kKeyReturn}, {0, kScanUp}}},
  };
  for (const Shot& shot : shots) {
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
    if (!WritePng(path, frame)) {
      std::fprintf(stderr, "pellarune_screenshots: cannot write %s\n", path.c_str());
      return 1;
    }
  }
  return 0;
}
