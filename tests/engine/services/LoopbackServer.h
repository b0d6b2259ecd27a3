/*
 * Serves fixed answers that cover plain text, JSON, a slow reply, a large body, binary data, an
 * error status and redirects. The constructor registers the routes and binds a free port before it
 * starts the thread, so url() already has the real port when a test first calls it.
 */
#pragma once
// A small HTTP server on 127.0.0.1 for the client tests, run on its own thread.
#include <chrono>
#include <string>
#include <thread>

#include <httplib.h>

class LoopbackServer {
 public:
  LoopbackServer() {
    server_.Get("/hello", [](const httplib::Request&, httplib::Response& res) {
      res.set_content("hello, truck", "text/plain");
    });
    server_.Get("/games/42/play-store", [](const httplib::Request&, httplib::Response& res) {
      res.set_content(R"({"response":"ok","games":[{"game_name":"A","google_link":"https://x"}]})",
                      "application/json");
    });
    // Sleeps a full second before answering, so a client with a shorter read timeout gives up
    // first.
    server_.Get("/slow", [](const httplib::Request&, httplib::Response& res) {
      std::this_thread::sleep_for(std::chrono::milliseconds(1000));
      res.set_content("late", "text/plain");
    });
    server_.Get("/big", [](const httplib::Request&, httplib::Response& res) {
      res.set_content(std::string(100'000, 'b'), "text/plain");
    });
    server_.Get("/image", [](const httplib::Request&, httplib::Response& res) {
      res.set_content(binary(), "image/png");
    });
    server_.Get("/gone", [](const httplib::Request&, httplib::Response& res) {
      res.status = 404;
      res.set_content("no such page", "text/plain");
    });
    server_.Get("/moved", [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/hello"); });
    // Redirects to itself, so only a client's own redirect limit ends the chain.
    server_.Get("/loop", [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/loop"); });
    server_.Get("/to-ftp", [](const httplib::Request&, httplib::Response& res) {
      res.set_redirect("ftp://127.0.0.1/file");
    });
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
  }
  ~LoopbackServer() {
    server_.stop();
    thread_.join();
  }
  std::string url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }
  // The bytes i * 7 are cut to 8 bits, so i = 37 gives 259 and is stored as 3. The first one is
  // zero, so code that treats the body as a C string would lose the rest of the 3008 bytes.
  static std::string binary() {
    std::string s("\x89PNG\r\n\x1a\n", 8);
    for (int i = 0; i < 3000; ++i) s.push_back(static_cast<char>(i * 7));
    return s;
  }

 private:
  httplib::Server server_;
  int port_ = 0;
  std::thread thread_;
};
