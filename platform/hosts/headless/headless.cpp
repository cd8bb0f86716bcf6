// The headless machine: scripted keys, a virtual clock and a tone record.
#include "platform/hosts/headless/headless.h"

namespace {
// Room reserved up front so that recording does not allocate while a game runs; a longer
// record grows.
constexpr size_t kRecordReserve = 1 << 16;
}  // namespace

HeadlessBackend::HeadlessBackend() {
  tones_.reserve(kRecordReserve);
  randomBounds_.reserve(kRecordReserve);
}

void HeadlessBackend::TypeCharacters(std::string_view characters) {
  for (char c : characters) keys_.PushCharacter(static_cast<uint8_t>(c));
}

bool HeadlessBackend::OpenGraphicsScreen() {
  if (onOpenGraphics) onOpenGraphics();
  return !failOpenGraphics;
}

Input HeadlessBackend::NextInput() {
  if (beforeKeyRead) beforeKeyRead(keysRead_);
  if (keys_.Empty()) {
    // The player has nothing more to type: leave as a closed window would.
    keysExhausted = true;
    Tone(0);
    throw ProgramExit{0};
  }
  ++keysRead_;
  return keys_.Take();
}

void HeadlessBackend::Wait(uint16_t milliseconds) {
  if (onWait) onWait(milliseconds);
  nowMs_ += milliseconds;
}

void HeadlessBackend::Tone(uint16_t hertz) {
  if (hertz == toneHertz_) return;
  if (toneHertz_ != 0) tones_.push_back(ToneRecord{toneHertz_, toneStartMs_, nowMs_ - toneStartMs_});
  toneHertz_ = hertz;
  toneStartMs_ = nowMs_;
}

uint16_t HeadlessBackend::DrawRandom(uint16_t n) {
  randomBounds_.push_back(n);
  if (scriptedNext_ < scriptedRandom.size()) return scriptedRandom[scriptedNext_++] % n;
  return Backend::DrawRandom(n);
}

GameSeeds& HeadlessBackend::Seeds() {
  if (!seeds_) seeds_.emplace(seed);
  return *seeds_;
}

bool MemoryStore::Claim(std::string_view name, std::string& why) {
  if (heldElsewhere) {
    why = "another program keeps its game there";
    return false;
  }
  name_ = name;
  return true;
}

bool MemoryStore::Read(std::optional<std::string>& bytes, size_t most, std::string& why) {
  return ReadBeside(name_, bytes, most, why);
}

bool MemoryStore::WriteFails(std::string& why) {
  ++writesTried;
  if (!failWrites && (!writesBeforeFailure || writes_++ < *writesBeforeFailure)) return false;
  why = "the memory is full";
  return true;
}

bool MemoryStore::Write(std::string_view bytes, std::string& why) {
  if (WriteFails(why)) return false;
  records[name_] = bytes;
  return true;
}

bool MemoryStore::Append(std::string_view bytes, std::string& why) {
  if (WriteFails(why)) return false;
  records[name_] += bytes;
  return true;
}

std::string MemoryStore::SetAside(std::string&) {
  std::string aside;
  for (int number = 1; aside.empty() || records.count(aside); ++number) {
    aside = name_ + " set aside " + std::to_string(number);
  }
  records[aside] = std::move(records[name_]);
  records.erase(name_);
  return aside;
}

bool MemoryStore::ReadBeside(std::string_view name, std::optional<std::string>& bytes, size_t most, std::string& why) {
  const auto kept = records.find(std::string(name));
  if (kept == records.end()) return true;
  if (kept->second.size() > most) {
    why = "is too large";
    return false;
  }
  bytes = kept->second;
  return true;
}

bool MemoryStore::WriteBeside(std::string_view name, std::string_view bytes, std::string& why) {
  if (WriteFails(why)) return false;
  records[std::string(name)] = bytes;
  return true;
}

std::string HeadlessBackend::StatusNow() const {
  if (statusLines.empty()) return "";
  return StatusText(statusLines.back(), nowMs_ * kMicrosPerMilli + drawnMicros_ - statusShownMicros_);
}
