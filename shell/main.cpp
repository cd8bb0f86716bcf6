// The program's entry: the command line, the window, then the game.
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <string>
#include <string_view>

#include "rules/board.h"
#include "platform/host.h"
#include "platform/platform.h"
#include "platform/quoted.h"
#include "shell/game_run.h"
#include "shell/help.h"
#include "shell/keeping.h"
#include "shell/menu.h"
#include "shell/options.h"
#include "shell/session.h"

namespace {
constexpr int kExitNoWindow = 1;
constexpr int kExitNoMemory = 1;
constexpr int kExitNotWritten = 1;
constexpr int kExitUsage = 2;

// Standard input, output and error that were closed at the start are /dev/null from now on:
// no file the program opens (the lock, the record) becomes one of them, to be written over by
// a message.
void OpenClosedStandardStreams() {
  for (int fd = STDIN_FILENO; fd <= STDERR_FILENO; ++fd) {
    if (fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
    const int opened = open("/dev/null", O_RDWR);
    if (opened >= 0 && opened != fd) close(opened);  // only the lowest free one is wanted
  }
}

// What --help and --version print reached standard output whole: false on a full device or a
// closed pipe, which leave no message of their own.
bool Printed() { return std::fflush(stdout) == 0 && !std::ferror(stdout); }

// The display that a window was asked of: DISPLAY, and WAYLAND_DISPLAY where it is set.
std::string DisplaysTried() {
  const char* x11 = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  std::string tried = x11 && *x11 ? "DISPLAY is " + Quoted(x11) : std::string("DISPLAY is not set");
  if (wayland && *wayland) tried += ", WAYLAND_DISPLAY is " + Quoted(wayland);
  return tried;
}

// An environment variable's value; empty when it is not set.
std::string_view Variable(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

int Run(int argc, char** argv) {
  CommandLine line = ParseCommandLine(argc, argv);
  if (!line.languageGiven && line.settings.ComfortsOn()) {
    line.settings.helpLanguage = HelpLanguageOfLocale(
        {Variable("LANGUAGE"), Variable("LC_ALL"), Variable("LC_MESSAGES"), Variable("LANG")});
  }
  switch (line.action) {
    case CommandLine::Action::Refuse:
      std::fprintf(stderr, "pellarune: %s. %s\n", line.problem.c_str(), kUsage);
      return kExitUsage;
    case CommandLine::Action::ShowHelp:
      std::printf(
          "%s\n"
          "Pellarune: tip the triangular stones into the gap until each corner of the board\n"
          "holds its corner's colour.\n"
          "  --scale N     window scale 1 to 8 (default and at most: the largest that fits the desktop)\n"
          "  --fullscreen  start in full screen (Alt+Enter toggles)\n"
          "  --mute        no sound\n"
          "  --marks       a black shape per colour on every stone, for colour-blind players\n"
          "                (k toggles; not with --original)\n"
          "  --seed N      replayable boards: games use seeds derived from N\n"
          "  --new         discard the game left unfinished instead of resuming it\n"
          "  --original    the original game byte for byte: every comfort of this port off\n"
          "                (in a game u undo, r redo, h hint, Home restart, F1 the keys)\n"
          "  --demo        the computer plays each game started from the menu; Esc gives it up\n"
          "  --demo-speed K  keys a second the computer types with --demo, 1 to 1000 (default 30)\n"
          "  --lang L      the rules on the help screen (F1): %s;\n"
          "                by default German for a German locale (LANGUAGE, LC_ALL,\n"
          "                LC_MESSAGES, LANG), else English; German with --original\n"
          "  -h, --help    this text\n"
          "  --version     the version\n"
          "A value follows its option as the next argument or after an equals sign: --scale=3.\n"
          "A game left unfinished (the window closed, the program stopped by a signal or a crash)\n"
          "is resumed where it was at the next start: by a run with the same --seed, or, played\n"
          "without one, by a run without one. Won games and --demo games are not kept; a game\n"
          "given up is kept to be taken back with u in the menu, until another game begins.\n"
          "The games are kept in $XDG_STATE_HOME/pellarune (~/.local/state/pellarune).\n"
          "m turns the sound off and on. What the player changes while playing (m, k, Alt+Enter,\n"
          "the window's size) is kept in $XDG_CONFIG_HOME/pellarune (~/.config/pellarune);\n"
          "the options above hold for their run. With --original none of it.\n"
          "The window's title counts the tips, the time played and the stones at home, and says a\n"
          "win in words beside the computer's way and the best result kept (not with --original).\n",
          kUsage, HelpLanguageChoices().c_str());
      return Printed() ? 0 : kExitNotWritten;
    case CommandLine::Action::ShowVersion:
      std::printf("pellarune %s\n", PELLARUNE_VERSION);
      return Printed() ? 0 : kExitNotWritten;
    case CommandLine::Action::Play:
      break;
  }

  line.window.keepSettings = line.settings.ComfortsOn();
  if (!line.settings.ComfortsOn()) line.window.stoneMarks = false;
  std::string error;
  const auto machine = OpenMachine(line.window, error);
  if (!machine) {
    std::fprintf(stderr, "pellarune: cannot open a window (%s): %s\n", DisplaysTried().c_str(), error.c_str());
    return kExitNoWindow;
  }
  const InstalledMachine installed(*machine);
  static GameState game;
  Session session(game, line.settings);
  if (line.settings.demoKeysPerSecond) {
    // The demo's games are not the player's: nothing is kept or resumed.
    if (line.startAnew) DiscardKeptGame(line.window.seed);
  } else {
    session.KeepGames(line.window.seed, line.startAnew);
  }
  return RunPellarune(session);
}

}  // namespace

int main(int argc, char** argv) {
  OpenClosedStandardStreams();
  // A message to a closed pipe fails quietly instead of ending the program.
#ifdef SIGPIPE
  std::signal(SIGPIPE, SIG_IGN);
#endif
  try {
    return Run(argc, argv);
  } catch (const std::bad_alloc&) {
    std::fputs("pellarune: not enough memory\n", stderr);
    return kExitNoMemory;
  }
}
