// Keys through XTEST and the window's damage through DAMAGE, on one connection of its own.
#include "bench/key_damage.h"

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/Xdamage.h>
#include <poll.h>

#include <chrono>

namespace {
using Clock = std::chrono::steady_clock;
}  // namespace

// Presses keys and times the drawing that follows them, all over one X connection. Open() checks
// for both extensions, creates the damage watch, gives the window the focus and discards earlier
// events; Type() then sends the keys and spends the time between them in Collect(), which stamps
// damage with this process's steady clock. Connection owns the display and the damage handle, so
// each early return from Open() releases what was opened so far.
struct KeyDamageClock::Connection {
  Display* display = nullptr;
  Damage damage = 0;
  int damageNotify = 0;  // the event type of a damage notify
  ~Connection() {
    if (!display) return;
    // The damage goes first, as destroying it needs the open display; it is still 0 if Open() gave
    // up before creating it.
    if (damage) XDamageDestroy(display, damage);
    XCloseDisplay(display);
  }

  // Reads the connection until `until`; `last` becomes the time of the last read that brought
  // a damage notify. Each read's events are stamped with the moment the wait for them ended.
  void Collect(Clock::time_point until, std::optional<Clock::time_point>& last) const {
    const int fd = ConnectionNumber(display);
    for (;;) {
      Clock::time_point read = Clock::now();
      // Events already in Xlib's queue have left the socket, so ppoll would not wake for them.
      // They are handled first, and the deadline counts only once the queue is empty.
      if (XEventsQueued(display, QueuedAlready) == 0) {
        if (read >= until) return;
        const auto left = std::chrono::duration_cast<std::chrono::nanoseconds>(until - read);
        // timespec wants whole seconds and a rest below one second: 1.5 s becomes 1 and 500000000.
        const timespec timeout{static_cast<time_t>(left.count() / 1000000000), static_cast<long>(left.count() % 1000000000)};
        pollfd watched{fd, POLLIN, 0};
        // A timeout or an interrupting signal just goes round again, and the check at the top
        // decides whether time is up.
        if (ppoll(&watched, 1, &timeout, nullptr) <= 0) continue;
        read = Clock::now();
        // This reads the socket but does not flush requests, hence the XFlush after each key event
        // in Type().
        if (XEventsQueued(display, QueuedAfterReading) == 0) continue;
      }
      while (XEventsQueued(display, QueuedAlready) > 0) {
        XEvent event;
        XNextEvent(display, &event);
        if (event.type == damageNotify) last = read;
      }
    }
  }
};

KeyDamageClock::KeyDamageClock(std::unique_ptr<Connection> connection) : connection_(std::move(connection)) {}
// Defaulted here, where Connection is complete, because unique_ptr must see the whole type to
// delete it.
KeyDamageClock::~KeyDamageClock() = default;

std::unique_ptr<KeyDamageClock> KeyDamageClock::Open(const std::string& display, unsigned long window,
                                                     std::string& why) {
  auto connection = std::make_unique<Connection>();
  connection->display = XOpenDisplay(display.c_str());
  if (!connection->display) {
    why = "cannot open the display " + display;
    return nullptr;
  }
  Display* x = connection->display;
  int eventBase = 0, errorBase = 0, major = 0, minor = 0;
  if (!XTestQueryExtension(x, &eventBase, &errorBase, &major, &minor)) {
    why = "the X server has no XTEST extension: no key can be pressed from the measurement";
    return nullptr;
  }
  if (!XDamageQueryExtension(x, &eventBase, &errorBase)) {
    why = "the X server has no DAMAGE extension: the window's frames cannot be seen";
    return nullptr;
  }
  // The server assigns extension event numbers at run time, so the type is known only after the
  // query.
  connection->damageNotify = eventBase + XDamageNotify;
  // Every drawing reported as it happens, not only the first after a repair.
  connection->damage = XDamageCreate(x, window, XDamageReportRawRectangles);
  XSetInputFocus(x, window, RevertToParent, CurrentTime);
  // Waits until the server has handled the requests above; the Collect() with a deadline of now
  // then empties the queue, so that earlier damage is not credited to the first key.
  XSync(x, False);
  std::optional<Clock::time_point> none;
  connection->Collect(Clock::now(), none);
  return std::unique_ptr<KeyDamageClock>(new KeyDamageClock(std::move(connection)));
}

std::optional<std::vector<KeyDamageClock::Press>> KeyDamageClock::Type(const std::vector<std::string>& names, int spacingMs,
                                                        std::string& why) {
  Display* x = connection_->display;
  std::vector<KeyCode> codes;
  // All names are resolved before the first press, so an unknown one fails without any key having
  // been sent.
  for (const std::string& name : names) {
    const KeySym symbol = XStringToKeysym(name.c_str());
    const KeyCode code = symbol == NoSymbol ? 0 : XKeysymToKeycode(x, symbol);
    if (code == 0) {
      why = "no key code for " + name;
      return std::nullopt;
    }
    codes.push_back(code);
  }
  const auto spacing = std::chrono::milliseconds(spacingMs);
  std::vector<Press> pressed;
  // Deadlines add up from this one start, so a late wake-up does not push back all later keys.
  // With a spacing of 100 ms, presses fall near 0, 100 and 200, and releases 50 ms after each
  // press.
  Clock::time_point due = Clock::now();
  for (const KeyCode code : codes) {
    Press& press = pressed.emplace_back(Press{Clock::now(), std::nullopt});
    XTestFakeKeyEvent(x, code, True, CurrentTime);
    XFlush(x);
    connection_->Collect(press.sent + spacing / 2, press.damaged);
    XTestFakeKeyEvent(x, code, False, CurrentTime);
    XFlush(x);
    // Writes to the same `damaged` as the wait before the release, so later drawing replaces the
    // earlier time.
    connection_->Collect(due += spacing, press.damaged);
  }
  return pressed;
}
