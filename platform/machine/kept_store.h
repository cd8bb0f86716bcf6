// Where a backend keeps the program's records from one run to the next: the operations of
// platform.h (ClaimKeptRecord and the rest) act on it. Each host has its own: a folder of files
// natively, the page's storage in a browser, memory on the headless machine.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

// Records set aside (kept games that could not be resumed) are kept for the player to look at:
// the newest few, the older ones removed as another is set aside.
inline constexpr size_t kSetAsideRecordsKept = 5;

class KeptStore {
 public:
  virtual ~KeptStore() = default;
  // As ClaimKeptRecord, ReadKeptRecord, WriteKeptRecord, AppendKeptRecord, DiscardKeptRecord and
  // SetKeptRecordAside; the platform calls the others only after a claim succeeded.
  virtual bool Claim(std::string_view name, std::string& why) = 0;
  virtual bool Read(std::optional<std::string>& bytes, size_t most, std::string& why) = 0;
  virtual bool Write(std::string_view bytes, std::string& why) = 0;
  virtual bool Append(std::string_view bytes, std::string& why) = 0;
  virtual void Discard() = 0;
  virtual std::string SetAside(std::string& why) = 0;
  // As ReadRecordBeside and WriteRecordBeside, after a claim.
  virtual bool ReadBeside(std::string_view name, std::optional<std::string>& bytes, size_t most, std::string& why) = 0;
  virtual bool WriteBeside(std::string_view name, std::string_view bytes, std::string& why) = 0;
};
