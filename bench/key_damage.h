// Key to frame as the X server sees it: keys pressed through its test extension (XTEST) on a
// connection of the measurement's own, and the damage (DAMAGE) the window's frame then does,
// read on the same connection. The same for the game and the floor.
#pragma once

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class KeyDamageClock {
 public:
  // Connects to `display` and watches the damage done to `window`, which gets the keyboard's
  // focus. None, with the reason in `why`, if the server has not both extensions.
  static std::unique_ptr<KeyDamageClock> Open(const std::string& display, unsigned long window, std::string& why);
  ~KeyDamageClock();
  KeyDamageClock(const KeyDamageClock&) = delete;
  KeyDamageClock& operator=(const KeyDamageClock&) = delete;

  // A press: when it was sent, and when the last damage notify before the next press was read
  // (the end of the key's frame; none if the key drew nothing).
  struct Press {
    std::chrono::steady_clock::time_point sent;
    std::optional<std::chrono::steady_clock::time_point> damaged;
  };
  // Presses the keys named (as X names their key symbols) one every `spacingMs`, each released
  // halfway. None, with the reason in `why`, if a key has no key code on this server.
  std::optional<std::vector<Press>> Type(const std::vector<std::string>& names, int spacingMs, std::string& why);

 private:
  struct Connection;
  explicit KeyDamageClock(std::unique_ptr<Connection> connection);
  std::unique_ptr<Connection> connection_;
};
