#pragma once
// Holding the desktop's screen saver and screen blanking off while the game asks for it.
#include <memory>
#include <string>
#include <string_view>

namespace engine {

class ScreenSaver {
 public:
  virtual ~ScreenSaver() = default;
  // True when the screen is held awake from now on (also when it already was).
  virtual bool inhibit(std::string_view reason) = 0;
  // Hands the screen back to the desktop's own setting.
  virtual void release() = 0;
  virtual bool inhibited() const = 0;
};

// The freedesktop ScreenSaver service on the session bus, else the X server's screen-saver
// extension. With neither, one logged line and nothing else. The hold ends with the process too,
// since both are tied to this process's connection.
class DesktopScreenSaver final : public ScreenSaver {
 public:
  // `busAddress` empty: the session bus of the environment.
  explicit DesktopScreenSaver(std::string busAddress = {});
  ~DesktopScreenSaver() override;
  DesktopScreenSaver(const DesktopScreenSaver&) = delete;
  DesktopScreenSaver& operator=(const DesktopScreenSaver&) = delete;

  bool inhibit(std::string_view reason) override;
  void release() override;
  bool inhibited() const override;

  enum class Via { Off, SessionBus, X11 };
  Via via() const { return via_; }

 private:
  struct Bus;
  struct X11;
  bool inhibitOnBus(std::string_view reason);
  bool inhibitOnX11();

  std::string busAddress_;
  std::unique_ptr<Bus> bus_;
  std::unique_ptr<X11> x11_;
  Via via_ = Via::Off;
  bool reportedMissing_ = false;
};

}  // namespace engine
