#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "LoopbackServer.h"
#include "engine/core/Log.h"
#include "engine/services/Http.h"
#include "engine/services/HttpRequest.h"

using namespace engine;

namespace {
class HttpTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { server = new LoopbackServer; }
  static void TearDownTestSuite() {
    delete server;
    server = nullptr;
  }
  static inline LoopbackServer* server = nullptr;
};

// Polls as a routine would, with a bound so a stuck transfer fails the test instead of hanging it.
bool waitDone(HttpRequest& r, double seconds = 5.0) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (!r.isDone()) {
    if (std::chrono::steady_clock::now() > until) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return true;
}
}  // namespace

TEST_F(HttpTest, GetAnswersStatusAndBody) {
  struct Case {
    const char* path;
    int status;
    bool ok;
    const char* body;
  };
  const Case cases[] = {
      {"/hello", 200, true, "hello, truck"},
      {"/games/42/play-store", 200, true, R"({"response":"ok","games":[{"game_name":"A","google_link":"https://x"}]})"},
      {"/gone", 404, false, "no such page"},
      {"/nothing-here", 404, false, nullptr},
      {"/moved", 200, true, "hello, truck"},  // one redirect is followed
  };
  for (const Case& c : cases) {
    const HttpResponse r = Http::get(server->url(c.path), 2000);
    EXPECT_EQ(r.status, c.status) << c.path;
    EXPECT_EQ(r.ok(), c.ok) << c.path;
    if (c.body) {
      EXPECT_EQ(r.body, c.body) << c.path;
    }
    EXPECT_EQ(r.error.empty(), c.ok) << c.path << ": " << r.error;
  }
}

TEST_F(HttpTest, TimeOutSizeCapAndRefusedAddressesFail) {
  LogCapture log;
  const auto start = std::chrono::steady_clock::now();
  const HttpResponse slow = Http::get(server->url("/slow"), 150);
  const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  EXPECT_FALSE(slow.ok());
  EXPECT_EQ(slow.error, "timed out");
  EXPECT_TRUE(slow.body.empty());
  EXPECT_LT(took, 0.9);  // well before the answer would come

  HttpOptions capped;
  capped.maxBytes = 10'000;
  const HttpResponse big = Http::get(server->url("/big"), capped);
  EXPECT_FALSE(big.ok());
  EXPECT_NE(big.error.find("larger than 10000"), std::string::npos) << big.error;
  EXPECT_TRUE(big.body.empty());
  capped.maxBytes = 100'000;
  EXPECT_TRUE(Http::get(server->url("/big"), capped).ok());

  EXPECT_FALSE(Http::get(server->url("/loop"), 2000).ok());    // endless redirects end
  EXPECT_FALSE(Http::get(server->url("/to-ftp"), 2000).ok());  // and never leave http(s)
  for (const char* url : {"ftp://127.0.0.1/x", "file:///etc/passwd", "127.0.0.1/hello", "", "http://"}) {
    const HttpResponse r = Http::get(url, 1000);
    EXPECT_FALSE(r.ok()) << url;
    EXPECT_EQ(r.status, 0) << url;
  }
  EXPECT_GE(log.count("Http: refused"), 5);

  // Nobody listens on a freshly closed port: the failure is an answer, not a hang.
  int freePort = 0;
  {
    httplib::Server s;
    freePort = s.bind_to_any_port("127.0.0.1");
  }
  EXPECT_FALSE(Http::get("http://127.0.0.1:" + std::to_string(freePort) + "/", 1000).ok());

  // A time-out that is not positive is logged and replaced by the default.
  EXPECT_TRUE(Http::get(server->url("/hello"), 0).ok());
  EXPECT_TRUE(log.contains(LogLevel::Warning, "not positive"));
}

TEST_F(HttpTest, PolledRequestDeliversBytesWithoutBlocking) {
  HttpRequest image = HttpRequest::start(server->url("/image"));
  HttpRequest missing = HttpRequest::start(server->url("/gone"));
  HttpRequest slow = HttpRequest::start(server->url("/slow"));
  // start() and isDone() come back at once while the server is still sleeping on /slow.
  const auto t0 = std::chrono::steady_clock::now();
  EXPECT_FALSE(slow.isDone());
  EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count(), 0.1);
  EXPECT_EQ(slow.result().error, "not done");

  ASSERT_TRUE(waitDone(image));
  EXPECT_TRUE(image.succeeded());
  const auto bytes = image.result().bytes();
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(bytes.data()), bytes.size()), LoopbackServer::binary());

  ASSERT_TRUE(waitDone(missing));
  EXPECT_FALSE(missing.succeeded());
  EXPECT_EQ(missing.result().status, 404);

  ASSERT_TRUE(waitDone(slow));
  EXPECT_EQ(slow.result().body, "late");

  // A short time-out ends the polled request too; a refused address is done at once.
  HttpRequest timed = HttpRequest::start(server->url("/slow"), {.timeoutMs = 100});
  ASSERT_TRUE(waitDone(timed));
  EXPECT_EQ(timed.result().error, "timed out");
  HttpRequest refused = HttpRequest::start("gopher://127.0.0.1/");
  EXPECT_TRUE(refused.isDone());
  EXPECT_FALSE(refused.succeeded());

  // A request dropped or cancelled half-way is cleaned up; moving one keeps it going.
  { HttpRequest dropped = HttpRequest::start(server->url("/slow")); }
  HttpRequest moved = HttpRequest::start(server->url("/hello"));
  HttpRequest target = std::move(moved);
  ASSERT_TRUE(waitDone(target));
  EXPECT_EQ(target.result().body, "hello, truck");
  HttpRequest cancelled = HttpRequest::start(server->url("/slow"));
  cancelled.cancel();
  EXPECT_TRUE(cancelled.isDone());
  EXPECT_FALSE(cancelled.succeeded());
}
