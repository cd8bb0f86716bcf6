// The best result of each kind of game, fewest tips and shortest time, kept with the games.
#pragma once

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>

#include "shell/games.h"

struct BestResult {
  uint64_t tips = 0;
  std::optional<uint64_t> seconds;  // none: the game's whole time is not known
  bool operator==(const BestResult&) const = default;
};

class BestResults {
 public:
  // Read from the record's text; lines it does not know are dropped.
  static BestResults FromText(std::string_view text);
  std::string Text() const;

  std::optional<BestResult> Of(const GameKind& kind) const;
  // A won game of `kind`: each of its figures that beats the best so far becomes the best (a
  // time not known beats none). True when either did.
  bool Offer(const GameKind& kind, const BestResult& result);

 private:
  std::optional<BestResult> best_[std::size(kMenuGames)];
};

// The record the best results are kept in, beside the kept game, and its largest size.
inline constexpr std::string_view kBestResultsRecord = "best-results";
inline constexpr size_t kMostBestResultsBytes = 4096;
