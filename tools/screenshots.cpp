// Renders the README's screenshots with the game's own drawing on the headless machine.
//
// Usage: pellarune_screenshots DIRECTORY. Writes menu.png, help.png, mini.png and
// maxidouble.png there: each the frame the window shows at that moment, at 1x.
#include <png.h>

#include <cstdio>
#include <string>
#include <vector>

#include "rules/board.h"
#include "platform/compose.h"
#include "platform/headless/headless.h"
#include "platform/key_codes.h"
#include "platform/platform.h"
#include "shell/menu.h"

namespace {

constexpr uint64_t kSeed = 1994;  // fixed, so the pictures stay the same from build to build

bool WritePng(const std::string& path, const std::vector<uint32_t>& argb) {
  FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    std::fclose(file);
    return false;
  }
  png_init_io(png, file);
  png_set_IHDR(png, info, kFrameWidth, kFrameHeight, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  std::vector<png_byte> row(kFrameWidth * 3);
  for (int y = 0; y < kFrameHeight; ++y) {
    for (int x = 0; x < kFrameWidth; ++x) {
      const uint32_t pixel = argb[y * kFrameWidth + x];
      row[x * 3] = (pixel >> 16) & 0xFF;
      row[x * 3 + 1] = (pixel >> 8) & 0xFF;
      row[x * 3 + 2] = pixel & 0xFF;
    }
    png_write_row(png, row.data());
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return std::fclose(file) == 0;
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
    UsePlatform(machine);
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
