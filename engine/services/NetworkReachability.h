#pragma once
// Whether the device can reach the network, and over what.
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class Reachability { NotReachable, ViaCarrier, ViaWifiOrCable };

class NetworkReachability {
 public:
  virtual ~NetworkReachability() = default;
  virtual Reachability reachability() const = 0;
  bool isReachable() const { return reachability() != Reachability::NotReachable; }
};

// Answers whatever it is set to (tests).
class LocalNetworkReachability final : public NetworkReachability {
 public:
  explicit LocalNetworkReachability(Reachability value = Reachability::ViaWifiOrCable) : value_(value) {}
  Reachability reachability() const override { return value_; }
  void set(Reachability value) { value_ = value; }

 private:
  Reachability value_;
};

// One network interface as the system lists it.
struct NetworkInterface {
  std::string name;
  bool up = false;        // administratively up and running
  bool loopback = false;
  bool hasAddress = false;  // an IPv4 or IPv6 address
};

// Reachable when a non-loopback interface is up, has an address and carries a route in the
// kernel's IPv4 or IPv6 routing table (the text of /proc/net/route and /proc/net/ipv6_route).
// Mobile-broadband names (wwan*, ppp*) count as a carrier.
Reachability reachabilityFrom(const std::vector<NetworkInterface>& interfaces, std::string_view ipv4Routes,
                              std::string_view ipv6Routes);

// Reads the operating system each time it is asked.
class SystemNetworkReachability final : public NetworkReachability {
 public:
  Reachability reachability() const override;
};

}  // namespace engine
