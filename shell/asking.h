// A question asked before something that cannot be taken back by a key of its own: the first
// press asks, a second of the same within a few seconds is the answer yes.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

class AskTwice {
 public:
  // How long the question stands, and its answer counts.
  static constexpr uint16_t kAnswerMs = 3000;

  // True when `question` was asked less than kAnswerMs ago: it is answered and taken away.
  // Else it is asked now (beside the screen), and false.
  bool Answered(std::string_view question);
  // Whatever was asked is taken away unanswered.
  void Forget();

 private:
  std::string asked_;
  uint64_t askedMicros_ = 0;
};
