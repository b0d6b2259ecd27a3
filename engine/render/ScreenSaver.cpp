#include "engine/render/ScreenSaver.h"

#include <X11/Xlib.h>
#include <X11/extensions/scrnsaver.h>
#include <dbus/dbus.h>

#include <cstdlib>
#include <filesystem>

#include "engine/core/Log.h"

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
  return run && *run && std::filesystem::exists(std::filesystem::path(run) / "bus", ec);
}

struct Error {
  DBusError e;
  Error() { dbus_error_init(&e); }
  ~Error() { dbus_error_free(&e); }
  bool set() const { return dbus_error_is_set(&e); }
};
}  // namespace

struct DesktopScreenSaver::Bus {
  DBusConnection* connection = nullptr;
  dbus_uint32_t cookie = 0;
  ~Bus() {
    if (!connection) return;
    dbus_connection_close(connection);
    dbus_connection_unref(connection);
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
    reportedMissing_ = true;
    Log::info("Screen keep-awake: no desktop screen saver to hold off (no ScreenSaver service on the session bus, "
              "no X11 screen-saver extension)");
  }
  return via_ != Via::Off;
}

bool DesktopScreenSaver::inhibitOnBus(std::string_view reason) {
  if (busAddress_.empty() && !sessionBusNamed()) return false;
  Error err;
  auto bus = std::make_unique<Bus>();
  if (busAddress_.empty()) {
    bus->connection = dbus_bus_get_private(DBUS_BUS_SESSION, &err.e);
  } else {
    bus->connection = dbus_connection_open_private(busAddress_.c_str(), &err.e);
    if (bus->connection && !dbus_bus_register(bus->connection, &err.e)) {
      dbus_connection_close(bus->connection);
      dbus_connection_unref(bus->connection);
      bus->connection = nullptr;
    }
  }
  if (!bus->connection) return false;
  // A lost bus must not end the game.
  dbus_connection_set_exit_on_disconnect(bus->connection, FALSE);

  DBusMessage* call = dbus_message_new_method_call(kService, kPath, kInterface, "Inhibit");
  if (!call) return false;
  const std::string why(reason);
  const char* app = kApplication;
  const char* text = why.c_str();
  dbus_message_append_args(call, DBUS_TYPE_STRING, &app, DBUS_TYPE_STRING, &text, DBUS_TYPE_INVALID);
  DBusMessage* reply = dbus_connection_send_with_reply_and_block(bus->connection, call, kCallTimeoutMs, &err.e);
  dbus_message_unref(call);
  if (!reply) return false;
  dbus_uint32_t cookie = 0;
  const bool ok = dbus_message_get_args(reply, &err.e, DBUS_TYPE_UINT32, &cookie, DBUS_TYPE_INVALID);
  dbus_message_unref(reply);
  if (!ok) return false;
  bus->cookie = cookie;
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
  XFlush(x->display);
  x11_ = std::move(x);
  Log::info("Screen keep-awake: the X server's screen saver is suspended");
  return true;
}

void DesktopScreenSaver::release() {
  if (bus_ && bus_->connection) {
    if (DBusMessage* call = dbus_message_new_method_call(kService, kPath, kInterface, "UnInhibit")) {
      dbus_uint32_t cookie = bus_->cookie;
      dbus_message_append_args(call, DBUS_TYPE_UINT32, &cookie, DBUS_TYPE_INVALID);
      Error err;
      if (DBusMessage* reply = dbus_connection_send_with_reply_and_block(bus_->connection, call, kCallTimeoutMs, &err.e))
        dbus_message_unref(reply);
      dbus_message_unref(call);
    }
  }
  bus_.reset();
  x11_.reset();
  via_ = Via::Off;
}

}  // namespace engine
