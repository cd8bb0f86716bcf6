// The four games of the menu: the key that starts each, its menu word, its board and its sides.
// A fifth kind of game is one more row here.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "platform/pc/key_codes.h"
#include "rules/board.h"

// A game by what it is played on: the board's size and whether its stones have a back.
struct GameKind {
  BoardSize size = BoardSize::Mini;
  bool doubleSided = false;
  bool operator==(const GameKind&) const = default;
};

struct MenuGame {
  uint8_t key;            // the scan code of its function key (F1 to F9) in the menu
  std::string_view name;  // its word in the menu, and in a kept game's record
  GameKind kind;
};

inline constexpr MenuGame kMenuGames[] = {
    {kScanF2, "minipellarune", {BoardSize::Mini, false}},
    {kScanF3, "maxipellarune", {BoardSize::Maxi, false}},
    {kScanF4, "doublesided", {BoardSize::Mini, true}},
    {kScanF5, "maxidouble", {BoardSize::Maxi, true}},
};

// The game of `kind`; every kind has one.
constexpr const MenuGame& MenuGameOf(const GameKind& kind) {
  for (const MenuGame& game : kMenuGames) {
    if (game.kind == kind) return game;
  }
  return kMenuGames[0];
}

// The game that menu key `key` starts, if any.
constexpr const MenuGame* MenuGameOfKey(uint8_t key) {
  for (const MenuGame& game : kMenuGames) {
    if (game.key == key) return &game;
  }
  return nullptr;
}

// The game whose menu word is `name`, if any.
constexpr const MenuGame* MenuGameNamed(std::string_view name) {
  for (const MenuGame& game : kMenuGames) {
    if (game.name == name) return &game;
  }
  return nullptr;
}
