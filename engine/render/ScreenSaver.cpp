/*
 * Keeps the desktop from blanking the screen by asking the ScreenSaver service over a private
 * D-Bus connection, falling back to the X server's screen-saver extension when that fails.
 * inhibit() tries them in that order and records the winner in via_, which also makes repeated
 * calls return early. The winning connection is kept in bus_ or x11_ and must stay open for as
 * long as the hold lasts. release() hands the bus cookie back first and then drops both
 * connections; the destructor runs it too.
 */
#include "engine/render/ScreenSaver.h"

#include <X11/Xlib.h>
#include <X11/extensions/scrnsaver.h>
#include <dbus/dbus.h>

#include <cstdlib>
#include <filesystem>
#include <optional>

#include "engine/core/Log.h"
#include "engine/core/SharedLibrary.h"

namespace engine {
namespace {
constexpr const char* kService = "org.freedesktop.ScreenSaver";
constexpr const char* kPath = "/org/freedesktop/ScreenSaver";
constexpr const char* kInterface = "org.freedesktop.ScreenSaver";
constexpr const char* kApplication = "Offroad";
constexpr int kCallTimeoutMs = 1000;

// A session bus is there to try only when the environment names one; libdbus would otherwise try to
// launch a bus of its own.
bool sessionBusNamed() {
  if (const char* a = std::getenv("DBUS_SESSION_BUS_ADDRESS"); a && *a) return true;
  const char* run = std::getenv("XDG_RUNTIME_DIR");
  std::error_code ec;
  // A runtime directory counts only if it holds an entry called bus. The error_code overload turns
  // a failed lookup into false instead of an exception.
  return run && *run && std::filesystem::exists(std::filesystem::path(run) / "bus", ec);
}

// libdbus, opened when the screen saver is first held off over a session bus: linked, it and
// libsystemd with its compression and crypto libraries were loaded at every start.
struct DBus {
  decltype(&::dbus_error_init) error_init;
  decltype(&::dbus_error_free) error_free;
  decltype(&::dbus_bus_get_private) bus_get_private;
  decltype(&::dbus_connection_open_private) connection_open_private;
  decltype(&::dbus_bus_register) bus_register;
  decltype(&::dbus_connection_close) connection_close;
  decltype(&::dbus_connection_unref) connection_unref;
  decltype(&::dbus_connection_set_exit_on_disconnect) connection_set_exit_on_disconnect;
  decltype(&::dbus_connection_send_with_reply_and_block) connection_send_with_reply_and_block;
  decltype(&::dbus_message_new_method_call) message_new_method_call;
  decltype(&::dbus_message_append_args) message_append_args;
  decltype(&::dbus_message_get_args) message_get_args;
  decltype(&::dbus_message_unref) message_unref;

  // Null, logged once, when libdbus cannot be opened or lacks a function.
  static const DBus* get() {
    // The static initialiser runs once, so a failed load is remembered as an empty optional and
    // not retried.
    static const std::optional<DBus> bus = []() -> std::optional<DBus> {
      // Static so the library stays open after the lambda returns; the pointers kept in the table
      // lead into it.
      static const SharedLibrary lib("libdbus-1.so.3", "Screen keep-awake");
      DBus d{};
      // && keeps bind() from running on a library that did not open, while the single & between
      // the binds tries each one even after another has failed.
      const bool all = lib.isOpen() && lib.bind("dbus_error_init", d.error_init) &
                       lib.bind("dbus_error_free", d.error_free) & lib.bind("dbus_bus_get_private", d.bus_get_private) &
                       lib.bind("dbus_connection_open_private", d.connection_open_private) &
                       lib.bind("dbus_bus_register", d.bus_register) &
                       lib.bind("dbus_connection_close", d.connection_close) &
                       lib.bind("dbus_connection_unref", d.connection_unref) &
                       lib.bind("dbus_connection_set_exit_on_disconnect", d.connection_set_exit_on_disconnect) &
                       lib.bind("dbus_connection_send_with_reply_and_block", d.connection_send_with_reply_and_block) &
                       lib.bind("dbus_message_new_method_call", d.message_new_method_call) &
                       lib.bind("dbus_message_append_args", d.message_append_args) &
                       lib.bind("dbus_message_get_args", d.message_get_args) &
                       lib.bind("dbus_message_unref", d.message_unref);
      return all ? std::optional<DBus>(d) : std::nullopt;
    }();
    return bus ? &*bus : nullptr;
  }
};

// Pairs dbus_error_init with dbus_error_free, so the callers' return paths release any message
// libdbus stored. The error must be initialised before its address is passed to a call.
struct Error {
  const DBus& d;
  DBusError e;
  explicit Error(const DBus& dbus) : d(dbus) { d.error_init(&e); }
  ~Error() { d.error_free(&e); }
};
}  // namespace

struct DesktopScreenSaver::Bus {
  const DBus& d;
  DBusConnection* connection = nullptr;
  dbus_uint32_t cookie = 0;
  explicit Bus(const DBus& dbus) : d(dbus) {}
  // libdbus wants a private connection closed before its last reference is dropped, hence close
  // and then unref. UnInhibit is not sent here; release() does that while the connection is still
  // up.
  ~Bus() {
    if (!connection) return;
    d.connection_close(connection);
    d.connection_unref(connection);
  }
};

struct DesktopScreenSaver::X11 {
  Display* display = nullptr;
  ~X11() {
    if (!display) return;
    XScreenSaverSuspend(display, False);
    XCloseDisplay(display);
  }
};

DesktopScreenSaver::DesktopScreenSaver(std::string busAddress) : busAddress_(std::move(busAddress)) {}

DesktopScreenSaver::~DesktopScreenSaver() { release(); }

bool DesktopScreenSaver::inhibited() const { return via_ != Via::Off; }

bool DesktopScreenSaver::inhibit(std::string_view reason) {
  if (via_ != Via::Off) return true;
  if (inhibitOnBus(reason)) {
    via_ = Via::SessionBus;
  } else if (inhibitOnX11()) {
    via_ = Via::X11;
  } else if (!reportedMissing_) {
    // Stays set for the object's lifetime: later calls still try both ways but don't log the miss
    // again.
    reportedMissing_ = true;
    Log::info("Screen keep-awake: no desktop screen saver to hold off (no ScreenSaver service on the session bus, "
              "no X11 screen-saver extension)");
  }
  return via_ != Via::Off;
}

bool DesktopScreenSaver::inhibitOnBus(std::string_view reason) {
  if (busAddress_.empty() && !sessionBusNamed()) return false;
  const DBus* d = DBus::get();
  if (!d) return false;
  Error err(*d);
  auto bus = std::make_unique<Bus>(*d);
  if (busAddress_.empty()) {
    bus->connection = d->bus_get_private(DBUS_BUS_SESSION, &err.e);
  } else {
    // dbus_bus_get_private registers with the bus itself, while a connection opened by address
    // must be registered before it can call a service.
    bus->connection = d->connection_open_private(busAddress_.c_str(), &err.e);
    if (bus->connection && !d->bus_register(bus->connection, &err.e)) {
      d->connection_close(bus->connection);
      d->connection_unref(bus->connection);
      // Nulled so that ~Bus does not close and unref it a second time.
      bus->connection = nullptr;
    }
  }
  if (!bus->connection) return false;
  // A lost bus must not end the game.
  d->connection_set_exit_on_disconnect(bus->connection, FALSE);

  DBusMessage* call = d->message_new_method_call(kService, kPath, kInterface, "Inhibit");
  if (!call) return false;
  // A string_view need not end in a null byte and libdbus reads a C string, so the reason is
  // copied first.
  const std::string why(reason);
  const char* app = kApplication;
  const char* text = why.c_str();
  d->message_append_args(call, DBUS_TYPE_STRING, &app, DBUS_TYPE_STRING, &text, DBUS_TYPE_INVALID);
  DBusMessage* reply = d->connection_send_with_reply_and_block(bus->connection, call, kCallTimeoutMs, &err.e);
  d->message_unref(call);
  if (!reply) return false;
  dbus_uint32_t cookie = 0;
  const bool ok = d->message_get_args(reply, &err.e, DBUS_TYPE_UINT32, &cookie, DBUS_TYPE_INVALID);
  d->message_unref(reply);
  if (!ok) return false;
  bus->cookie = cookie;
  // Ownership moves only once a cookie has arrived; on an earlier return the local pointer closes
  // the connection.
  bus_ = std::move(bus);
  Log::info("Screen keep-awake: held by the desktop's screen saver service");
  return true;
}

bool DesktopScreenSaver::inhibitOnX11() {
  const char* display = std::getenv("DISPLAY");
  if (!display || !*display) return false;
  auto x = std::make_unique<X11>();
  x->display = XOpenDisplay(nullptr);
  if (!x->display) return false;
  int event = 0, error = 0;
  if (!XScreenSaverQueryExtension(x->display, &event, &error)) return false;
  XScreenSaverSuspend(x->display, True);
  // Xlib buffers requests and nothing else is sent on this display here, so without the flush the
  // suspend could sit unsent.
  XFlush(x->display);
  x11_ = std::move(x);
  Log::info("Screen keep-awake: the X server's screen saver is suspended");
  return true;
}

void DesktopScreenSaver::release() {
  if (bus_ && bus_->connection) {
    const DBus& d = bus_->d;
    // The service identifies the hold by the cookie from Inhibit. Waiting for the reply gets the
    // call sent before the connection closes; a failed call is ignored and the local state is
    // reset regardless.
    if (DBusMessage* call = d.message_new_method_call(kService, kPath, kInterface, "UnInhibit")) {
      dbus_uint32_t cookie = bus_->cookie;
      d.message_append_args(call, DBUS_TYPE_UINT32, &cookie, DBUS_TYPE_INVALID);
      Error err(d);
      if (DBusMessage* reply = d.connection_send_with_reply_and_block(bus_->connection, call, kCallTimeoutMs, &err.e))
        d.message_unref(reply);
      d.message_unref(call);
    }
  }
  bus_.reset();
  x11_.reset();
  via_ = Via::Off;
}

}  // namespace engine
