// Records kept between runs in the user's state folder, written so that a crash cannot tear them.
#include "platform/hosts/sdl/state_folder.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <optional>
#include <vector>

#include "platform/quoted.h"

namespace {

constexpr mode_t kOwnerOnlyFolder = 0700;
constexpr mode_t kOwnerOnlyFile = 0600;
constexpr size_t kMostSetAsideDigits = 18;  // within a uint64_t
constexpr mode_t kOthersBits = 077;


std::string Failed(const std::string& what, const std::string& path) {
  return what + " " + QuotedPath(path) + " (" + std::strerror(errno) + ")";
}

// The folder's place: the variable's, or the place under HOME; empty when neither is known.
std::string FolderHome(const StorePlace& place) {
  const char* set = std::getenv(place.variable);
  if (set && set[0] == '/') return set;
  const char* home = std::getenv("HOME");
  if (home && home[0] == '/') return std::string(home) + "/" + place.underHome;
  return "";
}

// Makes `folder` and every missing folder above it, for the owner alone.
bool MakeFolders(const std::string& folder, std::string& why) {
  for (size_t end = 1; end != std::string::npos;) {
    end = folder.find('/', end + 1);
    const std::string part = folder.substr(0, end);
    if (mkdir(part.c_str(), kOwnerOnlyFolder) != 0 && errno != EEXIST) {
      why = Failed("cannot make the folder", part);
      return false;
    }
  }
  return true;
}

// The folder the records go in, wherever a link at its name leads: the user's own, and no one
// else's to read. Another user's folder is refused; one's own is narrowed to its owner.
bool CheckFolder(const std::string& folder, const std::string& kept, std::string& why) {
  const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  struct stat status {};
  if (fd < 0 || fstat(fd, &status) != 0) {
    why = Failed("cannot keep " + kept + " in", folder);
    if (fd >= 0) close(fd);
    return false;
  }
  bool usable = true;
  if (status.st_uid != geteuid()) {
    why = "cannot keep " + kept + " in " + QuotedPath(folder) + ", which belongs to another user";
    usable = false;
  } else if ((status.st_mode & kOthersBits) != 0 && fchmod(fd, kOwnerOnlyFolder) != 0) {
    why = Failed("cannot make the folder only its owner's", folder);
    usable = false;
  }
  close(fd);
  return usable;
}

bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = write(fd, bytes.data(), bytes.size());
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return false;
    bytes.remove_prefix(static_cast<size_t>(written));
  }
  return true;
}

// Makes a rename in `folder` last through a power cut.
void SyncFolder(const std::string& folder) {
  const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  fsync(fd);
  close(fd);
}

}  // namespace

StateFolderStore::~StateFolderStore() {
  CloseRecord();
  if (lock_ >= 0) close(lock_);
}

void StateFolderStore::CloseRecord() {
  if (record_ >= 0) close(record_);
  record_ = -1;
}

bool StateFolderStore::Claim(std::string_view name, std::string& why) {
  const std::string home = FolderHome(place_);
  if (home.empty()) {
    why = std::string("neither ") + place_.variable + " nor HOME names a folder to keep them in";
    return false;
  }
  folder_ = home + "/pellarune";
  if (!MakeFolders(folder_, why) || !CheckFolder(folder_, place_.kept, why)) return false;
  path_ = folder_ + "/" + std::string(name);
  if (!place_.locked) return true;
  const std::string lockPath = path_ + ".lock";
  lock_ = open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, kOwnerOnlyFile);
  if (lock_ < 0) {
    why = Failed("cannot open the lock", lockPath);
    return false;
  }
  if (flock(lock_, LOCK_EX | LOCK_NB) != 0) {
    why = errno == EWOULDBLOCK ? "another Pellarune running keeps its game in " + QuotedPath(folder_)
                               : Failed("cannot lock", lockPath);
    close(lock_);
    lock_ = -1;
    return false;
  }
  return true;
}

namespace {

// The file at `path`, into `bytes` (none: there is none), unless it holds more than `most`.
bool ReadWhole(const std::string& path, std::optional<std::string>& bytes, size_t most, std::string& why) {
  // Not blocking, should it be a FIFO; not following a link.
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
  if (fd < 0) {
    if (errno == ENOENT) return true;
    why = std::string("cannot be read (") + std::strerror(errno) + ")";
    return false;
  }
  struct stat status {};
  bool read = false;
  if (fstat(fd, &status) != 0) {
    why = std::string("cannot be read (") + std::strerror(errno) + ")";
  } else if (!S_ISREG(status.st_mode)) {
    why = "is not a regular file";
  } else if (static_cast<uint64_t>(status.st_size) > most) {
    why = "is too large";
  } else {
    std::string text(static_cast<size_t>(status.st_size), '\0');
    size_t got = 0;
    for (ssize_t part = 1; got < text.size() && part > 0;) {
      part = ::read(fd, text.data() + got, text.size() - got);
      if (part > 0) got += static_cast<size_t>(part);
      if (part < 0 && errno == EINTR) part = 1;
    }
    text.resize(got);
    bytes = std::move(text);
    read = true;
  }
  close(fd);
  return read;
}

// Replaces the file at `path` in `folder` by `bytes`: written to PATH.new, synced, renamed.
bool WriteWhole(const std::string& folder, const std::string& path, std::string_view bytes, std::string& why) {
  const std::string fresh = path + ".new";
  // Not through a link, nor into a folder or a FIFO, that may stand at its name: those are
  // left as they are, and so is the record.
  const int fd = open(fresh.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, kOwnerOnlyFile);
  if (fd < 0) {
    why = Failed("cannot write", fresh);
    return false;
  }
  struct stat status {};
  if (fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
    close(fd);
    errno = EINVAL;
    why = Failed("cannot write", fresh);
    return false;
  }
  bool done = fchmod(fd, kOwnerOnlyFile) == 0 && WriteAll(fd, bytes) && fsync(fd) == 0;
  done = close(fd) == 0 && done;
  if (!done) {
    why = Failed("cannot write", fresh);
    unlink(fresh.c_str());
    return false;
  }
  if (rename(fresh.c_str(), path.c_str()) != 0) {
    why = Failed("cannot write", path);
    unlink(fresh.c_str());
    return false;
  }
  SyncFolder(folder);
  return true;
}

}  // namespace

bool StateFolderStore::Read(std::optional<std::string>& bytes, size_t most, std::string& why) {
  return ReadWhole(path_, bytes, most, why);
}

bool StateFolderStore::Write(std::string_view bytes, std::string& why) {
  CloseRecord();
  if (!WriteWhole(folder_, path_, bytes, why)) return false;
  record_ = open(path_.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC | O_NOFOLLOW);
  if (record_ < 0) {
    why = Failed("cannot write", path_);
    return false;
  }
  recordLength_ = bytes.size();
  return true;
}

bool StateFolderStore::ReadBeside(std::string_view name, std::optional<std::string>& bytes, size_t most,
                                  std::string& why) {
  return ReadWhole(folder_ + "/" + std::string(name), bytes, most, why);
}

bool StateFolderStore::WriteBeside(std::string_view name, std::string_view bytes, std::string& why) {
  return WriteWhole(folder_, folder_ + "/" + std::string(name), bytes, why);
}

bool StateFolderStore::Append(std::string_view bytes, std::string& why) {
  if (record_ < 0) {
    errno = EBADF;
    why = Failed("cannot write", path_);
    return false;
  }
  // One write: a crash cuts at most this addition short.
  if (WriteAll(record_, bytes)) {
    recordLength_ += bytes.size();
    return true;
  }
  why = Failed("cannot write", path_);
  // What a full disk let through of it goes: the record is as it was before it.
  if (ftruncate(record_, static_cast<off_t>(recordLength_)) == 0) fsync(record_);
  CloseRecord();
  return false;
}

void StateFolderStore::Discard() {
  CloseRecord();
  unlink(path_.c_str());
}

namespace {

// N of a file NAME.set-aside-N, written as it is written here (no leading zero); none for any
// other name.
std::optional<uint64_t> SetAsideNumber(std::string_view file, std::string_view prefix) {
  if (file.substr(0, prefix.size()) != prefix) return std::nullopt;
  const std::string_view digits = file.substr(prefix.size());
  if (digits.empty() || digits.size() > kMostSetAsideDigits || digits[0] == '0') return std::nullopt;
  uint64_t number = 0;
  for (char digit : digits) {
    if (digit < '0' || digit > '9') return std::nullopt;
    number = number * 10 + static_cast<uint64_t>(digit - '0');
  }
  return number;
}

}  // namespace

// Numbered on from the newest set aside; of the older records only the newest few stay. Only
// the regular files of this record's set-aside names are removed: nothing else in the folder.
std::string StateFolderStore::SetAside(std::string& why) {
  CloseRecord();
  const std::string name = path_.substr(folder_.size() + 1);
  const std::string prefix = name + ".set-aside-";
  DIR* folder = opendir(folder_.c_str());
  if (!folder) {
    why = Failed("cannot read the folder", folder_);
    return "";
  }
  uint64_t newest = 0;
  std::vector<uint64_t> records;  // the regular files among them
  for (const dirent* entry = readdir(folder); entry; entry = readdir(folder)) {
    const std::optional<uint64_t> number = SetAsideNumber(entry->d_name, prefix);
    if (!number) continue;
    newest = std::max(newest, *number);
    struct stat status {};
    if (fstatat(dirfd(folder), entry->d_name, &status, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(status.st_mode)) {
      records.push_back(*number);
    }
  }
  const std::string aside = folder_ + "/" + prefix + std::to_string(newest + 1);
  if (renameat2(AT_FDCWD, path_.c_str(), AT_FDCWD, aside.c_str(), RENAME_NOREPLACE) != 0) {
    why = Failed("cannot rename", path_);
    closedir(folder);
    return "";
  }
  std::sort(records.begin(), records.end(), std::greater<>());
  for (size_t older = kSetAsideRecordsKept - 1; older < records.size(); ++older) {
    unlinkat(dirfd(folder), (prefix + std::to_string(records[older])).c_str(), 0);
  }
  closedir(folder);
  return QuotedPath(aside);
}
