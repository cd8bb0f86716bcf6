// The best results as text: one line a kind of game, "minipellarune tips 980 seconds 602", its
// seconds left out while no won game's whole time is known.
#include "shell/best_results.h"

#include <charconv>
#include <sstream>

namespace {

constexpr std::string_view kHead = "pellarune best results, record 1";

size_t IndexOf(const GameKind& kind) { return static_cast<size_t>(&MenuGameOf(kind) - kMenuGames); }

bool ReadNumber(std::istringstream& words, uint64_t& number) {
  std::string word;
  if (!(words >> word)) return false;
  const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), number);
  return error == std::errc() && end == word.data() + word.size();
}

}  // namespace

BestResults BestResults::FromText(std::string_view text) {
  BestResults results;
  std::istringstream lines{std::string(text)};
  std::string line;
  if (!std::getline(lines, line) || line != kHead) return results;
  while (std::getline(lines, line)) {
    std::istringstream words(line);
    std::string name, tipsWord, secondsWord;
    BestResult best;
    if (!(words >> name >> tipsWord) || tipsWord != "tips" || !ReadNumber(words, best.tips)) continue;
    if (words >> secondsWord) {
      uint64_t seconds = 0;
      if (secondsWord != "seconds" || !ReadNumber(words, seconds)) continue;
      best.seconds = seconds;
    }
    if (const MenuGame* game = MenuGameNamed(name)) results.best_[IndexOf(game->kind)] = best;
  }
  return results;
}

std::string BestResults::Text() const {
  std::string text = std::string(kHead) + "\n";
  for (const MenuGame& game : kMenuGames) {
    const std::optional<BestResult>& best = best_[IndexOf(game.kind)];
    if (!best) continue;
    text += std::string(game.name) + " tips " + std::to_string(best->tips);
    if (best->seconds) text += " seconds " + std::to_string(*best->seconds);
    text += "\n";
  }
  return text;
}

std::optional<BestResult> BestResults::Of(const GameKind& kind) const { return best_[IndexOf(kind)]; }

bool BestResults::Offer(const GameKind& kind, const BestResult& result) {
  std::optional<BestResult>& best = best_[IndexOf(kind)];
  if (!best) {
    best = result;
    return true;
  }
  bool better = false;
  if (result.tips < best->tips) {
    best->tips = result.tips;
    better = true;
  }
  if (result.seconds && (!best->seconds || *result.seconds < *best->seconds)) {
    best->seconds = result.seconds;
    better = true;
  }
  return better;
}
