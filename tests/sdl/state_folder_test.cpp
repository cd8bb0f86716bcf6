// The records kept in the state folder, on the file system itself: where they go, who may read
// them, the lock, what is refused and how a record is set aside.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <regex>
#include <string>
#include <vector>

#include "platform/hosts/headless/headless.h"
#include "platform/hosts/sdl/state_folder.h"
#include "platform/machine/compose.h"
#include "shell/menu.h"
#include "shell/session.h"
#include "shell/keeping.h"
#include "shell/kept_game.h"
#include "tests/support/game_script.h"

namespace {

class StateFolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/pellarune-state-XXXXXX";
    ASSERT_TRUE(mkdtemp(pattern));
    home_ = pattern;
    setenv("XDG_STATE_HOME", (home_ + "/state").c_str(), 1);
  }
  void TearDown() override {
    unsetenv("XDG_STATE_HOME");
    std::filesystem::remove_all(home_);
  }
  std::string Folder() const { return home_ + "/state/pellarune"; }
  std::string Record() const { return Folder() + "/kept-game-seed-7"; }
  static mode_t Mode(const std::string& path) {
    struct stat status {};
    return stat(path.c_str(), &status) == 0 ? status.st_mode & 0777 : 0;
  }

  std::string home_;
};

std::string Contents(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(file), {});
}

using Frame = std::vector<uint32_t>;
using Bytes = std::vector<uint8_t>;
constexpr uint64_t kSeed = 7;

// The headless machine keeping its games in the state folder.
class FolderMachine final : public HeadlessBackend {
 public:
  KeptStore* Store() override { return &folder; }
  StateFolderStore folder;
};

struct FolderRun {
  Frame firstFrame;  // when the first key was asked for
  Frame frame;       // when the keys ran out
  std::string errors;
};

Frame FrameOf(const Screen& screen) {
  Frame frame(kFramePixels);
  ComposeFrame(screen, false, PixelOrder::Argb, frame.data());
  return frame;
}

// One run with --seed kSeed, keeping its games in the state folder, the player typing `typed`;
// `beforeKey` is called before each key is read.
FolderRun RunOnFolder(const Bytes& typed, const std::function<void(uint64_t keysRead)>& beforeKey = {}) {
  FolderMachine machine;
  machine.seed = kSeed;
  InstalledMachine installed(machine);
  for (uint8_t byte : typed) machine.TypeKey(byte);
  FolderRun run;
  machine.beforeKeyRead = [&](uint64_t keysRead) {
    if (keysRead == 0) run.firstFrame = FrameOf(machine.screen());
    if (beforeKey) beforeKey(keysRead);
  };
  testing::internal::CaptureStderr();
  GameState game;
  {
    Session session(game);
    session.KeepGames(kSeed, false);
    RunPellarune(session);
  }
  run.errors = testing::internal::GetCapturedStderr();
  run.frame = FrameOf(machine.screen());
  return run;
}

// A Mini game: its menu key and `tips` tips.
Bytes MiniGame(int tips) {
  const Bytes menuKey = KeyBytes({keys::Function(2)});
  Bytes typed = menuKey;
  for (uint8_t byte : KeyBytes(RandomTips(RunUntilKeysRunOut(kSeed, menuKey).game, tips, kSeed))) typed.push_back(byte);
  return typed;
}

// The frame a run leaves that types the menu key and then the first `keys` keys of `typed`'s play.
Frame FrameAfterKeys(const Bytes& typed, size_t keys) {
  constexpr size_t kMenuKeyBytes = 2;
  size_t end = kMenuKeyBytes;
  while (end < typed.size() && KeysIn(std::string(typed.begin() + kMenuKeyBytes, typed.begin() + static_cast<std::ptrdiff_t>(end))) < keys) ++end;
  if (end < typed.size() && typed[end - 1] == 0) ++end;  // an extended key's second byte
  return RunUntilKeysRunOut(kSeed, Bytes(typed.begin(), typed.begin() + static_cast<std::ptrdiff_t>(end))).frames.back();
}

TEST_F(StateFolderTest, ARecordIsWrittenWholeAppendedReadBackAndOnlyItsOwnerMayReadIt) {
  StateFolderStore store;
  std::string why;
  ASSERT_TRUE(store.Claim("kept-game", why)) << why;
  std::optional<std::string> bytes;
  ASSERT_TRUE(store.Read(bytes, 100, why));
  EXPECT_FALSE(bytes) << "nothing kept yet";
  ASSERT_TRUE(store.Write("head\n", why)) << why;
  ASSERT_TRUE(store.Append("0048", why)) << why;
  ASSERT_TRUE(store.Append("0d11", why)) << why;
  ASSERT_TRUE(store.Read(bytes, 100, why));
  EXPECT_EQ(bytes, "head\n00480d11");
  EXPECT_EQ(Mode(Folder()), 0700u);
  EXPECT_EQ(Mode(Folder() + "/kept-game"), 0600u);
  EXPECT_FALSE(std::filesystem::exists(Folder() + "/kept-game.new")) << "the fresh copy was left";

  EXPECT_FALSE(store.Read(bytes, 5, why));
  EXPECT_EQ(why, "is too large");

  // Written anew, the record holds the new bytes alone; set aside, it keeps them under a number.
  ASSERT_TRUE(store.Write("again\n", why));
  EXPECT_EQ(store.SetAside(why), "'" + Folder() + "/kept-game.set-aside-1'");
  ASSERT_TRUE(store.Write("third\n", why));
  EXPECT_EQ(store.SetAside(why), "'" + Folder() + "/kept-game.set-aside-2'");
  std::ifstream aside(Folder() + "/kept-game.set-aside-1");
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(aside), {}), "again\n");
  bytes.reset();
  ASSERT_TRUE(store.Read(bytes, 100, why));
  EXPECT_FALSE(bytes) << "nothing kept once set aside";
  ASSERT_TRUE(store.Write("fourth\n", why));
  store.Discard();
  EXPECT_FALSE(std::filesystem::exists(Folder() + "/kept-game"));
}

// Of the records set aside only the newest few stay, each set aside numbered on from the newest;
// the record kept, other records' set-aside ones and what is no set-aside record stay as they are.
TEST_F(StateFolderTest, OnlyTheNewestRecordsSetAsideStay) {
  ASSERT_TRUE(std::filesystem::create_directories(Folder()));
  const auto write = [&](const std::string& name, const std::string& text) { std::ofstream(Folder() + "/" + name) << text; };
  for (int number = 1; number <= 7; ++number) write("kept-game.set-aside-" + std::to_string(number), "old " + std::to_string(number));
  const std::string elsewhere = home_ + "/elsewhere";
  { std::ofstream(elsewhere) << "not ours"; }
  std::filesystem::remove(Folder() + "/kept-game.set-aside-2");
  std::filesystem::create_symlink(elsewhere, Folder() + "/kept-game.set-aside-2");
  std::filesystem::remove(Folder() + "/kept-game.set-aside-3");
  std::filesystem::create_directory(Folder() + "/kept-game.set-aside-3");
  const std::vector<std::string> others = {"kept-game-seed-7", "kept-game-seed-7.set-aside-1", "best-results",
                                           "kept-game.set-aside-01", "kept-game.set-aside-1x", "kept-game.set-aside-"};
  for (const std::string& other : others) write(other, "other");

  StateFolderStore store;
  std::string why;
  ASSERT_TRUE(store.Claim("kept-game", why)) << why;
  ASSERT_TRUE(store.Write("eighth", why));
  EXPECT_EQ(store.SetAside(why), "'" + Folder() + "/kept-game.set-aside-8'") << why;
  // The set-aside records left, by number, with what each holds.
  const auto asides = [&] {
    std::vector<std::string> left;
    const std::regex record("kept-game\\.set-aside-([1-9][0-9]*)");
    for (const auto& entry : std::filesystem::directory_iterator(Folder())) {
      const std::string name = entry.path().filename();
      std::smatch number;
      if (entry.is_regular_file() && !entry.is_symlink() && std::regex_match(name, number, record)) {
        left.push_back(number[1].str() + ":" + Contents(entry.path()));
      }
    }
    std::sort(left.begin(), left.end());
    return left;
  };
  EXPECT_EQ(asides(), (std::vector<std::string>{"4:old 4", "5:old 5", "6:old 6", "7:old 7", "8:eighth"}));
  ASSERT_TRUE(store.Write("ninth", why));
  EXPECT_EQ(store.SetAside(why), "'" + Folder() + "/kept-game.set-aside-9'") << why;
  EXPECT_EQ(asides(), (std::vector<std::string>{"5:old 5", "6:old 6", "7:old 7", "8:eighth", "9:ninth"}));

  EXPECT_TRUE(std::filesystem::is_symlink(Folder() + "/kept-game.set-aside-2")) << "a link was removed";
  EXPECT_EQ(Contents(elsewhere), "not ours");
  EXPECT_TRUE(std::filesystem::is_directory(Folder() + "/kept-game.set-aside-3")) << "a folder was removed";
  for (const std::string& other : others) EXPECT_EQ(Contents(Folder() + "/" + other), "other") << other;
}

TEST_F(StateFolderTest, ASecondStoreCannotClaimTheSameRecordWhileTheFirstLives) {
  std::string why;
  {
    StateFolderStore first, second, other;
    ASSERT_TRUE(first.Claim("kept-game", why));
    EXPECT_FALSE(second.Claim("kept-game", why));
    EXPECT_EQ(why, "another Pellarune running keeps its game in '" + Folder() + "'");
    EXPECT_TRUE(other.Claim("kept-game-seed-5", why)) << "another seed's record is another record";
  }
  StateFolderStore later;
  EXPECT_TRUE(later.Claim("kept-game", why)) << "the lock outlived its store";
}

TEST_F(StateFolderTest, WhatIsNoRecordIsRefusedWithoutWaiting) {
  std::string why;
  std::optional<std::string> bytes;
  {
    StateFolderStore store;
    ASSERT_TRUE(store.Claim("kept-game", why));
    ASSERT_EQ(mkfifo((Folder() + "/kept-game").c_str(), 0600), 0);
    EXPECT_FALSE(store.Read(bytes, 100, why));
    EXPECT_EQ(why, "is not a regular file");
  }
  std::filesystem::remove_all(home_ + "/state");
  { std::ofstream(home_ + "/state") << "a file where the folder belongs"; }
  StateFolderStore store;
  EXPECT_FALSE(store.Claim("kept-game", why));
  EXPECT_EQ(why, "cannot make the folder '" + Folder() + "' (Not a directory)");
  unsetenv("XDG_STATE_HOME");
  const char* home = std::getenv("HOME");
  const std::string saved = home ? home : "";
  unsetenv("HOME");
  EXPECT_FALSE(StateFolderStore().Claim("kept-game", why));
  EXPECT_EQ(why, "neither XDG_STATE_HOME nor HOME names a folder to keep them in");
  if (home) setenv("HOME", saved.c_str(), 1);
}

// The folder is its owner's alone: a wider mode of one's own folder is narrowed, and a folder
// of another user, reached through a link at its name, is refused with one line.
TEST_F(StateFolderTest, TheFolderIsTheUsersOwnAndOnlyTheirs) {
  std::string why;
  ASSERT_TRUE(std::filesystem::create_directories(Folder()));
  ASSERT_EQ(chmod(Folder().c_str(), 0755), 0);
  {
    StateFolderStore store;
    ASSERT_TRUE(store.Claim("kept-game", why)) << why;
    EXPECT_EQ(Mode(Folder()), 0700u);
  }

  // Another user's folder: one made for one where the test may give it away, else the root.
  std::string others = "/";
  if (geteuid() == 0) {
    others = home_ + "/others";
    ASSERT_EQ(mkdir(others.c_str(), 0777), 0);
    ASSERT_EQ(chown(others.c_str(), 65534, 65534), 0);
  }
  std::filesystem::remove_all(Folder());
  std::filesystem::create_directory_symlink(others, Folder());
  StateFolderStore store;
  EXPECT_FALSE(store.Claim("kept-game", why));
  EXPECT_EQ(why, "cannot keep games in '" + Folder() + "', which belongs to another user");
  EXPECT_FALSE(std::filesystem::exists(others + "/kept-game.lock")) << "a lock was made in another user's folder";
}

// A path from the environment reaches the terminal quoted: no escape of it is sent as it is.
TEST_F(StateFolderTest, APathInALineIsQuoted) {
  const std::string state = home_ + "/\x1b[2J'";
  { std::ofstream(state) << "a file where the folder belongs"; }
  setenv("XDG_STATE_HOME", state.c_str(), 1);
  std::string why;
  EXPECT_FALSE(StateFolderStore().Claim("kept-game", why));
  EXPECT_EQ(why, "cannot make the folder '" + home_ + "/\\x1b[2J\\x27/pellarune' (Not a directory)");
}

// A lock that is no file: the line names the lock.
TEST_F(StateFolderTest, ALockThatIsNoFileIsNamed) {
  const std::string lock = Folder() + "/kept-game.lock";
  const struct {
    const char* name;
    std::function<void()> make;
    const char* error;
  } kLocks[] = {
      {"a folder", [&] { ASSERT_TRUE(std::filesystem::create_directories(lock)); }, "Is a directory"},
      {"a symlink", [&] { std::filesystem::create_symlink(home_ + "/elsewhere", lock); }, "Too many levels of symbolic links"},
  };
  for (const auto& made : kLocks) {
    SCOPED_TRACE(made.name);
    ASSERT_TRUE(std::filesystem::create_directories(Folder()));
    made.make();
    StateFolderStore store;
    std::string why;
    EXPECT_FALSE(store.Claim("kept-game", why));
    EXPECT_EQ(why, "cannot open the lock '" + lock + "' (" + made.error + ")");
    std::filesystem::remove_all(Folder());
  }
}

// Something not a file at the fresh copy's name: the record written anew after a resume fails,
// the record read is kept as it was, what stands there is left alone, and the next start resumes.
TEST_F(StateFolderTest, WhatStandsAtTheFreshCopysNameLeavesTheRecordAsItWas) {
  const Bytes game = MiniGame(12);
  const size_t half = game.size() / 2;
  const Bytes first(game.begin(), game.begin() + static_cast<std::ptrdiff_t>(half));
  const std::string fresh = Record() + ".new";
  const std::string elsewhere = home_ + "/elsewhere";
  { std::ofstream(elsewhere) << "not ours"; }
  const struct {
    const char* name;
    std::function<void()> make;
    const char* error;
  } kBlocks[] = {
      {"a folder", [&] { ASSERT_EQ(mkdir(fresh.c_str(), 0700), 0); }, "Is a directory"},
      {"a symlink", [&] { ASSERT_EQ(symlink(elsewhere.c_str(), fresh.c_str()), 0); }, "Too many levels of symbolic links"},
  };
  for (const auto& block : kBlocks) {
    SCOPED_TRACE(block.name);
    const FolderRun left = RunOnFolder(first);
    ASSERT_EQ(left.errors, "");
    const std::string kept = Contents(Record());
    block.make();
    const FolderRun resumed = RunOnFolder(Bytes(game.begin() + static_cast<std::ptrdiff_t>(half), game.end()));
    EXPECT_TRUE(resumed.firstFrame == left.frame) << "not resumed";
    const std::string keys = std::to_string(KeysIn(std::string(first.begin() + 2, first.end())));
    EXPECT_EQ(resumed.errors, "pellarune: games are not kept any more: cannot write '" + fresh + "' (" + block.error +
                                  "); the game is kept up to its " + keys + "th key; later keys are not\n");
    EXPECT_EQ(Contents(Record()), kept) << "the record was changed";
    EXPECT_TRUE(std::filesystem::exists(std::filesystem::symlink_status(fresh))) << "what stood there was removed";
    EXPECT_EQ(Contents(elsewhere), "not ours");
    std::filesystem::remove(fresh);
    const FolderRun next = RunOnFolder({});
    EXPECT_EQ(next.errors, "");
    EXPECT_TRUE(next.firstFrame == left.frame) << "the next start did not resume the game";
    std::filesystem::remove(Record());
  }
}

// In a child of its own, with a small file system of its own mounted on `folder`: the child's
// exit code, or 77 where no file system can be mounted.
int OnOwnFileSystem(const std::string& folder, const std::function<void()>& body) {
  const uid_t user = getuid();
  const gid_t group = getgid();
  const pid_t child = fork();
  if (child == 0) {
    const auto write = [](const char* path, const std::string& text) {
      const int fd = open(path, O_WRONLY);
      const bool done = fd >= 0 && ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
      if (fd >= 0) close(fd);
      return done;
    };
    constexpr int kNoMount = 77;
    const bool inNamespace =
        user == 0 ? unshare(CLONE_NEWNS) == 0
                  : unshare(CLONE_NEWUSER | CLONE_NEWNS) == 0 && write("/proc/self/setgroups", "deny") &&
                        write("/proc/self/uid_map", "0 " + std::to_string(user) + " 1") &&
                        write("/proc/self/gid_map", "0 " + std::to_string(group) + " 1");
    if (!inNamespace || mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
        mount("tmpfs", folder.c_str(), "tmpfs", 0, "size=256k,mode=0700") != 0) {
      _exit(kNoMount);
    }
    body();
    _exit(testing::Test::HasFailure() ? 1 : 0);
  }
  int status = 0;
  if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

// Fills the file system that `path` is on to its last byte.
void Fill(const std::string& path) {
  const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
  ASSERT_GE(fd, 0);
  const std::string block(4096, 'f');
  while (write(fd, block.data(), block.size()) > 0) {}
  while (write(fd, "f", 1) > 0) {}
  close(fd);
}

// A full disk: an append that fails leaves the record as it was before it, and so does the
// record written anew after a resume; once there is room again the next start resumes.
TEST_F(StateFolderTest, AFullDiskLeavesTheRecordAsItWasAndTheNextStartResumes) {
  ASSERT_EQ(mkdir((home_ + "/state").c_str(), 0700), 0);
  const int code = OnOwnFileSystem(home_ + "/state", [this] {
    // Arrows between a few tips: more than the record's last block has room for.
    Bytes game = MiniGame(4);
    for (int arrow = 0; arrow < 1200; ++arrow) {
      for (uint8_t byte : KeyBytes({arrow % 2 ? keys::kRight : keys::kLeft})) game.push_back(byte);
    }
    const std::string filler = home_ + "/state/filler";
    const FolderRun left = RunOnFolder(game, [&](uint64_t keysRead) {
      if (keysRead == 4) Fill(filler);  // the menu key and one key of play are kept
    });
    const std::regex line("pellarune: games are not kept any more: cannot write '" + Record() +
                          "' \\(No space left on device\\); the game is kept up to its ([0-9]+)[a-z]{2} key; later keys are not\n");
    std::smatch kept;
    ASSERT_TRUE(std::regex_match(left.errors, kept, line)) << left.errors;
    const size_t keys = std::stoul(kept[1]);
    std::string problem;
    const std::string record = Contents(Record());
    const std::optional<KeptGame> read = ReadKeptGame(record, kSeed, problem);
    ASSERT_TRUE(read) << problem;
    EXPECT_EQ(KeysIn(read->keys), keys);
    EXPECT_EQ(record, KeptGameRecord(*read)) << "a key cut short is left at its end";

    // Resumed on the full disk, the record cannot be written anew; it is kept.
    const FolderRun resumed = RunOnFolder({});
    const Frame atKept = FrameAfterKeys(game, keys);
    EXPECT_TRUE(resumed.firstFrame == atKept);
    EXPECT_NE(resumed.errors.find("cannot write '" + Record() + ".new' (No space left on device); the game is kept up to its " + kept[1].str()), std::string::npos) << resumed.errors;
    EXPECT_EQ(Contents(Record()), record);
    EXPECT_FALSE(std::filesystem::exists(Record() + ".new"));

    std::filesystem::remove(filler);
    const FolderRun next = RunOnFolder({});
    EXPECT_EQ(next.errors, "");
    EXPECT_TRUE(next.firstFrame == atKept) << "the next start did not resume the game";
  });
  if (code == 77) GTEST_SKIP() << "no file system of the test's own can be mounted here";
  EXPECT_EQ(code, 0);
}

}  // namespace
