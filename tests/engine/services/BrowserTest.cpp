/*
 * Runs one table of addresses through LocalBrowser twice, with loopback http refused and then
 * allowed, and compares what it recorded and logged with the table. Launching the system browser
 * is switched off, so the recorded list is what shows that an address was opened. A second test
 * calls the URL parser and the loopback host check directly.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/services/Browser.h"
#include "engine/services/Url.h"

using namespace engine;

TEST(Browser, OpensOnlyHttpsAndLoopbackHttpWhenAllowed) {
  struct Case {
    const char* url;
    bool opened;             // by default
    bool openedWithLoopback; // with loopback http allowed
  };
  const Case cases[] = {
      {"https://example.com/Privacy-Policy.html", true, true},
      {"HTTPS://Example.com/Terms-Of-Services.html", true, true},
      {"https://play.google.com/store/apps/details?id=x/banner/play-store", true, true},
      {"http://example.com/Privacy-Policy.html", false, false},
      {"http://127.0.0.1:8080/page", false, true},
      {"http://localhost/page", false, true},
      {"http://[::1]:99/page", false, true},
      {"http://127.example.com/page", false, false},   // a name, not the loopback address
      {"http://127.0.0.1@evil.example/page", false, false},
      {"ftp://example.com/file", false, false},
      {"file:///etc/passwd", false, false},
      {"javascript:alert(1)", false, false},
      {"https://", false, false},
      {"https:///path", false, false},
      {"example.com", false, false},
      {"", false, false},
      {"https://example.com/a b", false, false},        // blanks would split a command line
      {"https://example.com/\n--x", false, false},
      {"https://exa\x01mple.com/", false, false},
  };
  // Each pass builds its own browser and log capture, so neither the opened list nor the refusal
  // count carries over.
  for (const bool loopback : {false, true}) {
    LocalBrowser browser;
    browser.setLaunchSystemBrowser(false);
    browser.setAllowLoopbackHttp(loopback);
    std::vector<std::string> expected;
    LogCapture log;
    int refused = 0;
    for (const Case& c : cases) {
      const bool want = loopback ? c.openedWithLoopback : c.opened;
      EXPECT_EQ(browser.open(c.url), want) << c.url << " loopback=" << loopback;
      if (want) expected.emplace_back(c.url);
      else ++refused;
    }
    // Order and spelling both count: an accepted address is recorded as it was given, capitals
    // included.
    EXPECT_EQ(browser.opened(), expected);
    // One log line per refusal: of the 19 rows, 16 are refused without loopback http and 13 with
    // it.
    EXPECT_EQ(log.count("Browser: refused"), refused);
  }
}

TEST(Browser, UrlPartsAreLowerCaseWithoutPortOrUser) {
  const auto u = parseUrl("HTTPS://user:pw@Maker.Example:8443/admin_dashboard/admin/api/get_android_games/42");
  ASSERT_TRUE(u);
  EXPECT_EQ(u->scheme, "https");
  EXPECT_EQ(u->host, "maker.example");
  // The bracket around the IPv6 host is never closed.
  EXPECT_FALSE(parseUrl("http://[::1/x"));
  EXPECT_TRUE(isLoopbackHost("127.1.2.3"));
  EXPECT_FALSE(isLoopbackHost("128.0.0.1"));
}
