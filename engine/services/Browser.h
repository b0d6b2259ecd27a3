#pragma once
// Opens web and store pages in the system browser.
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Browser {
 public:
  virtual ~Browser() = default;
  // False (with a logged warning) when the address is refused.
  virtual bool open(std::string_view url) = 0;
};

// Accepts https addresses (and http to this machine when allowed, for tests) and records them.
// It hands them to xdg-open only when OFFROAD_OPEN_BROWSER=1 is set in the environment.
class LocalBrowser final : public Browser {
 public:
  LocalBrowser();
  ~LocalBrowser() override;
  LocalBrowser(const LocalBrowser&) = delete;
  LocalBrowser& operator=(const LocalBrowser&) = delete;

  bool open(std::string_view url) override;
  void setAllowLoopbackHttp(bool on) { allowLoopbackHttp_ = on; }
  void setLaunchSystemBrowser(bool on) { launch_ = on; }
  const std::vector<std::string>& opened() const { return opened_; }

 private:
  void launch(const std::string& url);
  void reapChildren();

  bool allowLoopbackHttp_ = false;
  bool launch_ = false;
  std::vector<std::string> opened_;
  std::vector<int> children_;
};

}  // namespace engine
