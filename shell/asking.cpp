// Asking twice, on the machine's clock.
#include "shell/asking.h"

#include "platform/platform.h"

namespace {
constexpr uint64_t kMicrosPerMilli = 1000;
}  // namespace

bool AskTwice::Answered(std::string_view question) {
  const uint64_t now = ClockMicros();
  if (!asked_.empty() && asked_ == question && now - askedMicros_ < AskTwice::kAnswerMs * kMicrosPerMilli) {
    Forget();
    return true;
  }
  asked_ = question;
  askedMicros_ = now;
  ShowQuestion(question, kAnswerMs);
  return false;
}

void AskTwice::Forget() {
  if (asked_.empty()) return;
  asked_.clear();
  ShowQuestion({}, 0);
}
