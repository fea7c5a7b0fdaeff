#pragma once
// Shared set-up of the promotion tests: a fresh data folder, fresh singletons, captured error
// lines, a loopback server whose routes can be held open, and small PNG bodies.
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "CPNS/CPNSData.h"
#include "PromoIconManager/DownloadManager.h"
#include "PromoIconManager/LocalFileManager.h"
#include "PromoIconManager/PromoIconManager.h"
#include "PromoIconManager/PromoServer.h"
#include "engine/codec/Image.h"
#include "engine/io/Files.h"
#include "engine/io/TempFolder.h"
#include "engine/log/Log.h"
#include "game/fixture/GameWorld.h"
#include "engine/net/Http.h"
#include "engine/net/LoopbackServer.h"
#include "engine/platform/MainThreadQueue.h"
#include "engine/platform/Platform.h"

namespace promotest {

using enginetest::LoopbackServer;

// Holds the server's answers until opened (one Open releases every held request).
class Gate {
 public:
  void Wait() {
    std::unique_lock lock(m_mutex);
    m_cv.wait(lock, [this] { return m_open; });
  }
  void Open() {
    {
      std::lock_guard lock(m_mutex);
      m_open = true;
    }
    m_cv.notify_all();
  }

 private:
  std::mutex m_mutex;
  std::condition_variable m_cv;
  bool m_open = false;
};

inline std::string Png(int width, int height) {
  engine::Image image;
  image.width = width;
  image.height = height;
  image.rgba.assign(static_cast<size_t>(width * height * 4), 200);
  auto bytes = engine::EncodePng(image);
  return std::string(bytes.begin(), bytes.end());
}

inline LoopbackServer::Response PngResponse(int width, int height) {
  return LoopbackServer::Ok(Png(width, height), "image/png");
}

// Runs the main-thread queue (and `step`, e.g. a frame) until `done`; bounded so a lost
// completion fails fast instead of hanging.
inline bool DrainUntil(const std::function<bool()>& done, const std::function<void()>& step = {}) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (std::chrono::steady_clock::now() < end) {
    if (step) step();
    else engine::MainThreadQueue::Drain();
    if (done()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return false;
}

// Query keys and values of a request path, in order.
inline std::vector<std::pair<std::string, std::string>> Query(const std::string& path) {
  std::vector<std::pair<std::string, std::string>> out;
  auto q = path.find('?');
  if (q == std::string::npos) return out;
  std::string rest = path.substr(q + 1);
  size_t start = 0;
  while (start <= rest.size()) {
    size_t amp = rest.find('&', start);
    std::string part = rest.substr(start, amp == std::string::npos ? std::string::npos : amp - start);
    auto eq = part.find('=');
    out.emplace_back(part.substr(0, eq), eq == std::string::npos ? "" : part.substr(eq + 1));
    if (amp == std::string::npos) break;
    start = amp + 1;
  }
  return out;
}

// A loopback server whose routes may be held until the test opens them. Held routes are
// opened on destruction before the server joins its connections.
struct HeldServer {
  std::vector<std::unique_ptr<Gate>> gates;  // outlive the server's connection threads
  LoopbackServer server;

  ~HeldServer() {
    for (auto& g : gates) g->Open();
  }
  // `path` answers `response` once the returned gate is opened.
  Gate& Hold(const std::string& path, LoopbackServer::Response response) {
    gates.push_back(std::make_unique<Gate>());
    Gate* gate = gates.back().get();
    server.Route(path, [gate, response](const std::string&) {
      gate->Wait();
      return response;
    });
    return *gate;
  }
  void Answer(const std::string& path, LoopbackServer::Response response) {
    server.Route(path, [response](const std::string&) { return response; });
  }
  std::string Url(const std::string& path) const { return server.Url(path); }
};

class PromoTest : public game_test::GameWorld {
 protected:
  PromoTest() : GameWorld({.dataFolder = true}) {}
  void SetUp() override {
    GameWorld::SetUp();
    engine::Log::SetEnabled(false);
    engine::MainThreadQueue::BindMainThread();
  }
  // The downloads' worker threads go before the fixture does.
  void TearDown() override { engine::Http::Shutdown(); }

  std::vector<std::string> Errors() const { return log.Texts(engine::LogLevel::Error); }
  std::vector<std::string> Infos() const {
    std::vector<std::string> out;
    for (auto& l : log.Lines())
      if (l.level != engine::LogLevel::Error) out.push_back(l.text);
    return out;
  }
  int CountErrors(const std::string& text) {
    int n = 0;
    for (const auto& e : Errors()) n += e.find(text) != std::string::npos ? 1 : 0;
    return n;
  }

  std::string DataPath(const std::string& relative) const { return (DataFolder() / relative).string(); }
};

}  // namespace promotest
