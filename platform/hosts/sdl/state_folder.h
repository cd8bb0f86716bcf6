// The records kept between runs as files of the user's state folder: $XDG_STATE_HOME/pellarune/,
// or ~/.local/state/pellarune/ where XDG_STATE_HOME is not set (or not an absolute path); the
// settings likewise in $XDG_CONFIG_HOME/pellarune/ (~/.config/pellarune/), without a lock.
//
// A record NAME is the file NAME, readable and writable by its owner alone. It is written
// whole to NAME.new, synced and renamed over NAME, so that a crash at any moment leaves the old
// record or the new one; additions are appended to it with one write each, and one that fails
// is cut off again, leaving the record as it was. NAME.lock, locked
// (flock) for as long as the store lives, keeps a second program from claiming the same record;
// the lock goes with the process, however it ends. A record set aside becomes
// NAME.set-aside-N, numbered on from the newest set aside, and of the older ones only the
// newest few stay. A record beside it (the best results) is a file of
// the same folder, written whole in the same way.
#pragma once

#include <string>

#include "platform/machine/kept_store.h"

// Where a store's folder lies, and what it keeps (for its messages). The settings' store, whose
// record is written whole each time, takes no lock: the last program to change one wins.
struct StorePlace {
  const char* variable;  // XDG_STATE_HOME
  const char* underHome;  // .local/state: the place under HOME where the variable is not set
  const char* kept;       // "games"
  bool locked;
};
inline constexpr StorePlace kStatePlace = {"XDG_STATE_HOME", ".local/state", "games", true};
inline constexpr StorePlace kConfigPlace = {"XDG_CONFIG_HOME", ".config", "settings", false};

class StateFolderStore final : public KeptStore {
 public:
  explicit StateFolderStore(const StorePlace& place = kStatePlace) : place_(place) {}
  StateFolderStore(const StateFolderStore&) = delete;
  StateFolderStore& operator=(const StateFolderStore&) = delete;
  ~StateFolderStore() override;

  bool Claim(std::string_view name, std::string& why) override;
  bool Read(std::optional<std::string>& bytes, size_t most, std::string& why) override;
  bool Write(std::string_view bytes, std::string& why) override;
  bool Append(std::string_view bytes, std::string& why) override;
  void Discard() override;
  std::string SetAside(std::string& why) override;
  bool ReadBeside(std::string_view name, std::optional<std::string>& bytes, size_t most, std::string& why) override;
  bool WriteBeside(std::string_view name, std::string_view bytes, std::string& why) override;

 private:
  void CloseRecord();

  StorePlace place_;
  std::string folder_;
  std::string path_;
  int lock_ = -1;
  int record_ = -1;  // the record, open for appending once written
  size_t recordLength_ = 0;  // its bytes written so far
};
