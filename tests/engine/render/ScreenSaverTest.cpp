/*
 * Tests the desktop screen saver hold against a real message bus, without touching the user's own
 * session. PrivateBus starts a dbus-daemon and learns its address, FakeDesktop claims the screen
 * saver name there and answers calls on its own thread, and EnvScope hides variables that would
 * lead to the real desktop. The bus must exist before the desktop, and the desktop before the
 * saver; going out of scope undoes them in reverse, so a saver can still hand back its cookie.
 */
#include <gtest/gtest.h>

#include <dbus/dbus.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Log.h"
#include "engine/render/ScreenSaver.h"

using namespace engine;

namespace {
// A private session bus for one test: a dbus-daemon of our own, stopped when the test ends.
class PrivateBus {
 public:
  PrivateBus() {
    int out[2];
    if (::pipe(out) != 0) return;
    pid_ = ::fork();
    // The child turns its standard output into the pipe and becomes the daemon, which prints its
    // address there. Because of --nofork it keeps this pid, so the destructor can stop it.
    if (pid_ == 0) {
      ::dup2(out[1], 1);
      ::close(out[0]);
      ::execlp("dbus-daemon", "dbus-daemon", "--session", "--nofork", "--print-address", static_cast<char*>(nullptr));
      ::_exit(127);
    }
    ::close(out[1]);
    // Reads up to the first newline. The parent's write end is closed by now, so if the daemon
    // cannot start, read returns 0 and the address stays empty.
    char c;
    while (::read(out[0], &c, 1) == 1 && c != '\n') address_ += c;
    ::close(out[0]);
  }
  ~PrivateBus() {
    // pid_ is still -1 when the pipe or fork failed, and kill with -1 would signal every process
    // the user may signal.
    if (pid_ <= 0) return;
    ::kill(pid_, SIGTERM);
    ::waitpid(pid_, nullptr, 0);
  }
  const std::string& address() const { return address_; }

 private:
  pid_t pid_ = -1;
  std::string address_;
};

// The desktop's side: owns org.freedesktop.ScreenSaver on the bus and answers Inhibit and UnInhibit.
class FakeDesktop {
 public:
  explicit FakeDesktop(const std::string& address) {
    DBusError err;
    dbus_error_init(&err);
    // A private connection is not shared within the process, so it must be registered by hand and
    // later closed before the last unref.
    conn_ = dbus_connection_open_private(address.c_str(), &err);
    if (conn_ && dbus_bus_register(conn_, &err))
      owned_ = dbus_bus_request_name(conn_, "org.freedesktop.ScreenSaver", DBUS_NAME_FLAG_DO_NOT_QUEUE, &err) ==
               DBUS_REQUEST_NAME_REPLY_PRIMARY_OWNER;
    dbus_error_free(&err);
    if (owned_) thread_ = std::thread([this] { serve(); });
  }
  ~FakeDesktop() {
    // The thread uses the connection, so it is joined before the connection is closed.
    stop_ = true;
    if (thread_.joinable()) thread_.join();
    if (conn_) {
      dbus_connection_close(conn_);
      dbus_connection_unref(conn_);
    }
  }
  bool owned() const { return owned_; }
  std::atomic<int> inhibits{0};
  std::atomic<int> released{-1};  // the cookie handed back
  // Not atomic: serve writes it before raising inhibits, and the test reads inhibits first, which
  // orders the two threads.
  std::string application;

 private:
  void serve() {
    while (!stop_) {
      // Waits at most 20 ms, so stop_ is noticed soon even on a quiet bus.
      dbus_connection_read_write(conn_, 20);
      while (DBusMessage* m = dbus_connection_pop_message(conn_)) {
        // Stays null for anything but the two calls, such as the bus's own signals, which are
        // dropped unanswered.
        DBusMessage* reply = nullptr;
        if (dbus_message_is_method_call(m, "org.freedesktop.ScreenSaver", "Inhibit")) {
          const char* app = nullptr;
          const char* reason = nullptr;
          dbus_message_get_args(m, nullptr, DBUS_TYPE_STRING, &app, DBUS_TYPE_STRING, &reason, DBUS_TYPE_INVALID);
          // The strings point into the message, so the name is copied before the message is
          // released.
          application = app ? app : "";
          ++inhibits;
          reply = dbus_message_new_method_return(m);
          dbus_uint32_t cookie = 42;
          dbus_message_append_args(reply, DBUS_TYPE_UINT32, &cookie, DBUS_TYPE_INVALID);
        } else if (dbus_message_is_method_call(m, "org.freedesktop.ScreenSaver", "UnInhibit")) {
          dbus_uint32_t cookie = 0;
          dbus_message_get_args(m, nullptr, DBUS_TYPE_UINT32, &cookie, DBUS_TYPE_INVALID);
          // Stored before the reply goes out, so a caller that waits for the reply finds it set.
          released = static_cast<int>(cookie);
          reply = dbus_message_new_method_return(m);
        }
        if (reply) {
          dbus_connection_send(conn_, reply, nullptr);
          dbus_connection_flush(conn_);
          dbus_message_unref(reply);
        }
        dbus_message_unref(m);
      }
    }
  }
  DBusConnection* conn_ = nullptr;
  bool owned_ = false;
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

// Sets environment variables for one test and puts them back after.
class EnvScope {
 public:
  void unset(const char* name) {
    // The value is copied before unsetenv, and nullopt records that the variable was absent, which
    // differs from being empty.
    const char* v = std::getenv(name);
    saved_.push_back({name, v ? std::optional<std::string>(v) : std::nullopt});
    ::unsetenv(name);
  }
  ~EnvScope() {
    for (auto& [n, v] : saved_)
      if (v)
        ::setenv(n.c_str(), v->c_str(), 1);
      else
        ::unsetenv(n.c_str());
  }

 private:
  std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};
}  // namespace

TEST(DesktopScreenSaver, HoldsTheSessionBusServiceUntilReleased) {
  PrivateBus bus;
  if (bus.address().empty()) GTEST_SKIP() << "no dbus-daemon";
  FakeDesktop desktop(bus.address());
  ASSERT_TRUE(desktop.owned());
  {
    DesktopScreenSaver saver(bus.address());
    EXPECT_TRUE(saver.inhibit("Playing"));
    EXPECT_EQ(saver.via(), DesktopScreenSaver::Via::SessionBus);
    EXPECT_TRUE(saver.inhibit("Playing"));  // already held: no second hold
    EXPECT_EQ(desktop.inhibits, 1);
    EXPECT_EQ(desktop.application, "Offroad");
    saver.release();
    EXPECT_FALSE(saver.inhibited());
    EXPECT_EQ(desktop.released, 42);
    // Reset so that the 42 checked after the block can only come from the saver's destructor.
    desktop.released = -1;
    EXPECT_TRUE(saver.inhibit("Playing"));
  }
  EXPECT_EQ(desktop.released, 42);  // a held saver lets go when it goes
}

TEST(DesktopScreenSaver, WithNothingToHoldItSaysSoOnceAndTheGameGoesOn) {
  EnvScope env;
  env.unset("DISPLAY");
  env.unset("DBUS_SESSION_BUS_ADDRESS");
  // A session bus can also be found through its socket in this directory, so clearing the address
  // alone is not enough.
  env.unset("XDG_RUNTIME_DIR");
  PrivateBus bus;  // a bus without the desktop's service on it
  LogCapture log;
  DesktopScreenSaver onBus(bus.address());
  EXPECT_FALSE(onBus.inhibit("Playing"));
  DesktopScreenSaver none;
  EXPECT_FALSE(none.inhibit("Playing"));
  EXPECT_FALSE(none.inhibit("Playing"));
  EXPECT_FALSE(none.inhibited());
  // Three inhibit calls failed but two savers made them, so the repeat on the second one must have
  // stayed silent.
  EXPECT_EQ(log.count("Screen keep-awake: no desktop screen saver"), 2);  // once for each saver
  none.release();
}

TEST(DesktopScreenSaver, FallsBackToTheXServersScreenSaver) {
  const char* display = std::getenv("DISPLAY");
  if (!display || !*display) GTEST_SKIP() << "no X display";
  // With both ways to a session bus hidden, the X server is what remains to take the hold.
  EnvScope env;
  env.unset("DBUS_SESSION_BUS_ADDRESS");
  env.unset("XDG_RUNTIME_DIR");
  DesktopScreenSaver saver;
  EXPECT_TRUE(saver.inhibit("Playing"));
  EXPECT_EQ(saver.via(), DesktopScreenSaver::Via::X11);
  saver.release();
  EXPECT_FALSE(saver.inhibited());
}
