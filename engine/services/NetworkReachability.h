#pragma once
// Whether the device can reach the network, and over what.
namespace engine {

enum class Reachability { NotReachable, ViaCarrier, ViaWifiOrCable };

class NetworkReachability {
 public:
  virtual ~NetworkReachability() = default;
  virtual Reachability reachability() const = 0;
  bool isReachable() const { return reachability() != Reachability::NotReachable; }
};

// Answers whatever it is set to; a desktop is taken to be on a wired or wireless network.
class LocalNetworkReachability final : public NetworkReachability {
 public:
  explicit LocalNetworkReachability(Reachability value = Reachability::ViaWifiOrCable) : value_(value) {}
  Reachability reachability() const override { return value_; }
  void set(Reachability value) { value_ = value; }

 private:
  Reachability value_;
};

}  // namespace engine
