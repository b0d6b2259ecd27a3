#pragma once
// An HTTP server on 127.0.0.1 whose answers a test sets per path: status, body, a delay before the
// answer, or an endless body that trickles in. It records every path asked for. Stalls and
// trickles end as soon as the server is stopped, so a test never waits on them at its end.
#include <atomic>
#include <chrono>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <httplib.h>

class ScriptedServer {
 public:
  struct Reply {
    int status = 200;
    std::string body;
    std::string type = "application/octet-stream";
    int delayMs = 0;       // before the answer starts
    bool trickle = false;  // an endless body, a few bytes every 50 ms
  };

  ScriptedServer() {
    server_.Get(R"(/.*)", [this](const httplib::Request& req, httplib::Response& res) { answer(req, res); });
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    // A stop before the server runs would be lost and leave it listening for ever.
    while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ~ScriptedServer() {
    stopping_ = true;
    server_.stop();
    thread_.join();
  }
  ScriptedServer(const ScriptedServer&) = delete;
  ScriptedServer& operator=(const ScriptedServer&) = delete;

  void set(const std::string& path, Reply reply) {
    std::lock_guard lock(mutex_);
    replies_[path] = std::move(reply);
  }
  std::string url(const std::string& path) const { return base() + path; }
  std::string base() const { return "http://127.0.0.1:" + std::to_string(port_); }
  std::vector<std::string> requests() const {
    std::lock_guard lock(mutex_);
    return requests_;
  }
  int count(const std::string& path) const {
    std::lock_guard lock(mutex_);
    int n = 0;
    for (const auto& r : requests_) n += r == path;
    return n;
  }

 private:
  void answer(const httplib::Request& req, httplib::Response& res) {
    Reply reply;
    bool found = false;
    {
      std::lock_guard lock(mutex_);
      requests_.push_back(req.path);
      if (auto it = replies_.find(req.path); it != replies_.end()) {
        reply = it->second;
        found = true;
      }
    }
    if (!found) {
      res.status = 404;
      res.set_content("no such page", "text/plain");
      return;
    }
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(reply.delayMs);
    while (!stopping_ && std::chrono::steady_clock::now() < until) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    res.status = reply.status;
    if (!reply.trickle) {
      res.set_content(reply.body, reply.type);
      return;
    }
    res.set_chunked_content_provider(reply.type, [this](size_t, httplib::DataSink& sink) {
      if (stopping_) return false;
      sink.write("{\"games\":[", 10);
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
      return !stopping_.load();
    });
  }

  httplib::Server server_;
  int port_ = 0;
  std::thread thread_;
  std::atomic<bool> stopping_{false};
  mutable std::mutex mutex_;
  std::map<std::string, Reply> replies_;
  std::vector<std::string> requests_;
};
