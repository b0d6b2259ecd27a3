// Network reachability as the operating system's interfaces and routing tables tell it.
#include <gtest/gtest.h>

#include "engine/services/NetworkReachability.h"

using namespace engine;

namespace {
// The column titles come first in the IPv4 table, so the parser has to get past this line; the
// IPv6 rows built below have none.
const char* kV4Header = "Iface\tDestination\tGateway \tFlags\tRefCnt\tUse\tMetric\tMask\t\tMTU\tWindow\tIRTT\n";
// Destination and mask are all zeros, which makes this a default route. The flags are hexadecimal
// and their lowest bit means up: "0003" has it, "0000" does not.
std::string v4(const char* iface, const char* flags = "0003") {
  return std::string(iface) + "\t00000000\t010200C0\t" + flags + "\t0\t0\t0\t00000000\t0\t0\t0\n";
}
// Here the interface name comes last, not first as in the IPv4 row, and the prefix length is
// hexadecimal: "80" is 128 bits and "40" is 64.
std::string v6(const char* dest, const char* plen, const char* flags, const char* iface) {
  return std::string(dest) + " " + plen + " 00000000000000000000000000000000 00 00000000000000000000000000000000 " +
         "00000100 00000001 00000000 " + flags + " " + iface + "\n";
}
}  // namespace

TEST(Reachability, AnInterfaceThatIsUpWithAnAddressAndARouteReachesTheNetwork) {
  // The three flags are up, loopback and has an address. The next two records each differ from
  // this one in a single flag, so their cases test one condition at a time. wwan0 has the same
  // flags as eth0, so only its name can make it count as a carrier.
  const NetworkInterface eth{"eth0", true, false, true};
  const NetworkInterface down{"eth0", false, false, true};
  const NetworkInterface bare{"eth0", true, false, false};
  const NetworkInterface lo{"lo", true, true, true};
  const NetworkInterface wwan{"wwan0", true, false, true};
  const std::string header = kV4Header;
  // The link-local and multicast routes are marked up, so they must be refused for their
  // destinations. In the case with both networks wwan0 comes first in the list and in the table,
  // so taking the first match would give the wrong answer.
  struct Case {
    const char* what;
    std::vector<NetworkInterface> interfaces;
    std::string ipv4, ipv6;
    Reachability expected;
  } cases[] = {
      {"ethernet with a default route", {lo, eth}, header + v4("eth0"), "", Reachability::ViaWifiOrCable},
      {"only loopback", {lo}, header + v4("lo"), v6("00000000000000000000000000000001", "80", "80200001", "lo"),
       Reachability::NotReachable},
      {"interface down", {lo, down}, header + v4("eth0"), "", Reachability::NotReachable},
      {"no address", {bare}, header + v4("eth0"), "", Reachability::NotReachable},
      {"no route", {lo, eth}, header, "", Reachability::NotReachable},
      {"a route that is not up", {eth}, header + v4("eth0", "0000"), "", Reachability::NotReachable},
      {"a route on another interface", {eth}, header + v4("eth1"), "", Reachability::NotReachable},
      {"IPv6 only, default route", {eth}, header, v6("00000000000000000000000000000000", "00", "00000003", "eth0"),
       Reachability::ViaWifiOrCable},
      {"IPv6 link-local and multicast only", {eth}, header,
       v6("fe800000000000000000000000000000", "40", "00000001", "eth0") +
           v6("ff000000000000000000000000000000", "08", "00000001", "eth0") +
           v6("fe8000000000000000fc00fffe000001", "80", "80200001", "eth0"),
       Reachability::NotReachable},
      {"mobile broadband", {wwan}, header + v4("wwan0"), "", Reachability::ViaCarrier},
      {"cable wins over mobile", {wwan, eth}, header + v4("wwan0") + v4("eth0"), "", Reachability::ViaWifiOrCable},
      {"garbled tables", {eth}, "Iface\nzz\neth0 x y notHex\n", "short line\n", Reachability::NotReachable},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(reachabilityFrom(c.interfaces, c.ipv4, c.ipv6), c.expected) << c.what;
  }
}
