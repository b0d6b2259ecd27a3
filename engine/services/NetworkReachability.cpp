#include "engine/services/NetworkReachability.h"

#include <charconv>
#include <fstream>
#include <set>
#include <sstream>

#include <ifaddrs.h>
#include <net/if.h>
#include <sys/socket.h>

namespace engine {
namespace {

constexpr unsigned kRouteUp = 0x1;  // RTF_UP

// A route's flags field; a field that is not hex counts as no flags.
bool routeUp(const std::string& flags) {
  unsigned v = 0;
  const auto [p, ec] = std::from_chars(flags.data(), flags.data() + flags.size(), v, 16);
  return ec == std::errc() && p == flags.data() + flags.size() && (v & kRouteUp);
}

// Interfaces that carry a live route. IPv4: "Iface Destination Gateway Flags ..." after a header
// line. IPv6: "dest plen src plen next-hop metric refcnt use flags iface".
std::set<std::string, std::less<>> routedInterfaces(std::string_view ipv4, std::string_view ipv6) {
  std::set<std::string, std::less<>> out;
  std::istringstream v4{std::string(ipv4)};
  std::string line;
  std::getline(v4, line);  // the header
  while (std::getline(v4, line)) {
    std::istringstream f(line);
    std::string iface, dest, gateway, flags;
    if (f >> iface >> dest >> gateway >> flags && routeUp(flags)) out.insert(iface);
  }
  std::istringstream v6{std::string(ipv6)};
  while (std::getline(v6, line)) {
    std::istringstream f(line);
    std::string field[10];
    int n = 0;
    while (n < 10 && f >> field[n]) ++n;
    if (n < 10) continue;
    // Link-local (fe80::/64), multicast (ff00::/8) and the host routes of its own addresses (/128)
    // come with every interface that is up; they reach no network.
    if (field[0].starts_with("fe80") || field[0].starts_with("ff") || field[1] == "80") continue;
    if (routeUp(field[8])) out.insert(field[9]);
  }
  return out;
}

std::string readAll(const char* path) {
  std::ifstream f(path);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

}  // namespace

Reachability reachabilityFrom(const std::vector<NetworkInterface>& interfaces, std::string_view ipv4Routes,
                              std::string_view ipv6Routes) {
  const auto routed = routedInterfaces(ipv4Routes, ipv6Routes);
  Reachability best = Reachability::NotReachable;
  for (const NetworkInterface& i : interfaces) {
    if (!i.up || i.loopback || !i.hasAddress || !routed.contains(i.name)) continue;
    if (i.name.starts_with("wwan") || i.name.starts_with("ppp")) {
      if (best == Reachability::NotReachable) best = Reachability::ViaCarrier;
    } else {
      best = Reachability::ViaWifiOrCable;
    }
  }
  return best;
}

Reachability SystemNetworkReachability::reachability() const {
  ifaddrs* list = nullptr;
  if (getifaddrs(&list) != 0) return Reachability::NotReachable;
  std::vector<NetworkInterface> interfaces;
  for (const ifaddrs* a = list; a; a = a->ifa_next) {
    if (!a->ifa_name) continue;
    const bool address = a->ifa_addr && (a->ifa_addr->sa_family == AF_INET || a->ifa_addr->sa_family == AF_INET6);
    if (!address) continue;
    NetworkInterface i;
    i.name = a->ifa_name;
    i.up = (a->ifa_flags & IFF_UP) && (a->ifa_flags & IFF_RUNNING);
    i.loopback = a->ifa_flags & IFF_LOOPBACK;
    i.hasAddress = true;
    interfaces.push_back(std::move(i));
  }
  freeifaddrs(list);
  return reachabilityFrom(interfaces, readAll("/proc/net/route"), readAll("/proc/net/ipv6_route"));
}

}  // namespace engine
