/*
 * Runs the Http client against a LoopbackServer and checks the result, status, text and files of
 * each kind of outcome. Completions travel through MainThreadQueue, so a test sees nothing until
 * it drains the queue: DrainUntil does that, and the callback from Record copies the finished
 * request into a Seen. Every fixture has its own server and data folder, while the client and the
 * queue are shared by the process and are therefore emptied in TearDown.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "engine/crypto/Sha1.h"
#include "engine/io/Files.h"
#include "engine/io/TempFolder.h"
#include "engine/log/Log.h"
#include "engine/net/Http.h"
#include "engine/platform/MainThreadQueue.h"
#include "engine/net/LoopbackServer.h"

using engine::Files;
using engine::Http;
using engine::HttpOptions;
using engine::HttpRequest;
using engine::HttpResult;
using engine::MainThreadQueue;
using enginetest::LoopbackServer;

namespace {

// Runs the main-thread queue until `done` holds; bounded so that a lost completion fails fast.
bool DrainUntil(const std::function<bool()>& done, std::chrono::milliseconds limit = std::chrono::seconds(10)) {
  const auto end = std::chrono::steady_clock::now() + limit;
  // The condition is tested after each Drain because callbacks run inside it. Given a condition
  // that stays false, the loop simply pumps the queue for the whole limit, which tests use to
  // catch late or repeated calls.
  while (std::chrono::steady_clock::now() < end) {
    MainThreadQueue::Drain();
    if (done()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return false;
}

// What a callback observed. The starting values differ from a finished request, so an untouched
// Seen stands out: status -1, for instance, is not the 0 reported when no response arrived.
struct Seen {
  int calls = 0;
  bool onMainThread = true;
  HttpResult result = HttpResult::InProgress;
  long status = -1;
  std::string text, file, error;
};

// The callback keeps a reference, so the Seen must stay in place and alive until the request has
// completed or the client has been shut down.
Http::Callback Record(Seen& seen) {
  return [&seen](const HttpRequest& r) {
    ++seen.calls;
    // Once false it stays false, so one call on a wrong thread is not hidden by a later correct
    // one.
    seen.onMainThread = seen.onMainThread && MainThreadQueue::IsMainThread();
    seen.result = r.result();
    seen.status = r.responseCode();
    seen.text = r.text();
    seen.file = r.filePath();
    seen.error = r.error();
  };
}

class HttpTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Log::SetEnabled(false);
    // Makes the thread that runs the test the main one; it is also the thread that drains the
    // queue.
    MainThreadQueue::BindMainThread();
    // Here the data folder is the temporary folder itself, so listing "" shows any file a download
    // left behind.
    ASSERT_TRUE(Files::SetDataFolder(m_folder.path()));
    m_server.Route("/hello", [](const std::string&) { return LoopbackServer::Ok("hello 你好"); });
    m_server.Route("/png", [](const std::string&) { return LoopbackServer::Ok(Body(), "image/png"); });
    m_server.Route("/missing", [](const std::string&) { return LoopbackServer::Status(404, "Not Found", "<h1>gone</h1>"); });
    m_server.Route("/broken", [](const std::string&) { return LoopbackServer::Status(500, "Internal Server Error", "oops"); });
    m_server.Route("/tohttp", [this](const std::string&) {
      return LoopbackServer::Response{"HTTP/1.1 302 Found\r\nLocation: " + m_server.Url("/hello") +
                                      "\r\nContent-Length: 0\r\nConnection: close\r\n\r\n"};
    });
    m_server.Route("/big", [](const std::string&) { return LoopbackServer::Ok(std::string(5000, 'b')); });
    // No length announced: only counting the bytes as they arrive can stop it.
    m_server.Route("/stream", [](const std::string&) {
      return LoopbackServer::Response{"HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n" + std::string(5000, 's')};
    });
    m_server.Route("/stall", [](const std::string&) { return LoopbackServer::Response{"", true}; });
    m_server.Route("/halfway", [](const std::string&) {
      // Announces 1000 bytes, sends 10 and then holds the connection, so the transfer can end only
      // by time-out, cancel or shutdown.
      return LoopbackServer::Response{LoopbackServer::Header(200, "OK", "image/png", 1000) + std::string(10, 'h'), true};
    });
  }
  void TearDown() override {
    // Shut down first, then clear: completions queued before the shutdown are dropped too. Both
    // happen before m_server is destroyed with the fixture.
    Http::Shutdown();
    MainThreadQueue::Clear();
    engine::Log::SetEnabled(true);
  }
  static std::string Body() {
    std::string b;
    // 31 and 256 share no factor, so the bytes run through all 256 values, NUL and line ends
    // included. Treating the body as a C string or translating line ends would therefore show up
    // in the comparison.
    for (int i = 0; i < 70000; ++i) b += static_cast<char>(i * 31 % 256);
    return b;
  }

  enginetest::TempFolder m_folder;
  LoopbackServer m_server;
};

TEST_F(HttpTest, TextIsDeliveredOnTheMainThread) {
  Seen seen;
  auto request = Http::GetText(m_server.Url("/hello"), Record(seen));
  EXPECT_FALSE(request->isDone());  // never completes inside the call
  ASSERT_TRUE(DrainUntil([&] { return seen.calls > 0; }));
  EXPECT_EQ(seen.calls, 1);
  EXPECT_TRUE(seen.onMainThread);
  EXPECT_EQ(seen.result, HttpResult::Success);
  EXPECT_EQ(seen.status, 200);
  EXPECT_EQ(seen.text, "hello 你好");
  EXPECT_EQ(seen.error, "");
  EXPECT_TRUE(request->isDone());
  EXPECT_TRUE(request->ok());
  // Keeps pumping for 20 ms so that a second completion of the same request would be counted.
  DrainUntil([] { return false; }, std::chrono::milliseconds(20));
  EXPECT_EQ(seen.calls, 1);
}

TEST_F(HttpTest, PollingWithoutCallbackWorks) {
  auto request = Http::GetText(m_server.Url("/hello"));
  ASSERT_TRUE(DrainUntil([&] { return request->isDone(); }));
  EXPECT_EQ(request->text(), "hello 你好");
}

TEST_F(HttpTest, FailuresCarryNoBody) {
  struct Case {
    const char* path;
    HttpResult result;
    long status;
    const char* errorPart;
    HttpOptions options;
  };
  // The options are the time-out in seconds and the size limit in bytes. A status can accompany a
  // failure that is not about the status: the refused redirect keeps 302 and the oversized bodies
  // keep 200, while "/stall" sends nothing and gives 0. Its empty error part matches any message,
  // so there the test asks only that some message exists.
  const Case cases[] = {
      {"/missing", HttpResult::ProtocolError, 404, "404", {}},
      {"/broken", HttpResult::ProtocolError, 500, "500", {}},
      {"/tohttp", HttpResult::ConnectionError, 302, "redirect", {}},  // redirects go to https only
      {"/big", HttpResult::DataProcessingError, 200, "larger than 1000", {30.0, 1000}},
      {"/stream", HttpResult::DataProcessingError, 200, "larger than 1000", {30.0, 1000}},
      {"/stall", HttpResult::ConnectionError, 0, "", {0.2, 1000}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    Seen text, file;
    // The same path is fetched as text and as a file, since both must report a failure in the same
    // way.
    Http::GetText(m_server.Url(c.path), Record(text), c.options);
    Http::GetFile(m_server.Url(c.path), "out.bin", Record(file), c.options);
    ASSERT_TRUE(DrainUntil([&] { return text.calls && file.calls; }));
    for (const Seen* s : {&text, &file}) {
      EXPECT_EQ(s->result, c.result);
      EXPECT_EQ(s->status, c.status);
      EXPECT_EQ(s->text, "");
      EXPECT_EQ(s->file, "");
      EXPECT_NE(s->error, "");
      EXPECT_NE(s->error.find(c.errorPart), std::string::npos) << s->error;
    }
    EXPECT_TRUE(Files::List("").empty()) << "no file, no temporary left behind";
  }
}

TEST_F(HttpTest, FileIsWrittenWholeUnderItsName) {
  ASSERT_TRUE(Files::MakeFolders("promos/icons/"));
  const std::string url = m_server.Url("/png");
  // The hash turns the URL into hex digits, a plain file name without the slashes and colon of the
  // URL.
  const std::string name = "promos/icons/" + engine::Sha1Hex(url);
  Seen seen;
  Http::GetFile(url, name, Record(seen));
  ASSERT_TRUE(DrainUntil([&] { return seen.calls > 0; }));
  ASSERT_EQ(seen.result, HttpResult::Success) << seen.error;
  EXPECT_EQ(seen.file, Files::FullPath(name)->string());
  // A download to a file reports its full path and leaves the text empty.
  EXPECT_EQ(seen.text, "");
  EXPECT_EQ(Files::ReadText(name), Body());
  EXPECT_EQ(Files::List("promos/icons").size(), 1u);
}

TEST_F(HttpTest, FailedDownloadLeavesExistingFileAlone) {
  ASSERT_TRUE(Files::WriteText("icon", "previous"));
  Seen missing, halfway;
  Http::GetFile(m_server.Url("/missing"), "icon", Record(missing));
  // The size limit of 1 MiB is far above the 10 bytes sent, so the 0.3 second time-out is what
  // ends this request.
  Http::GetFile(m_server.Url("/halfway"), "icon", Record(halfway), {0.3, 1 << 20});
  ASSERT_TRUE(DrainUntil([&] { return missing.calls && halfway.calls; }));
  EXPECT_EQ(missing.result, HttpResult::ProtocolError);
  EXPECT_EQ(halfway.result, HttpResult::ConnectionError);
  EXPECT_EQ(Files::ReadText("icon"), "previous");
  // The one entry also shows that neither failed download left a temporary file beside "icon".
  EXPECT_EQ(Files::List(""), std::vector<std::string>{"icon"});
}

TEST_F(HttpTest, RefusedRequestsNeverReachTheNetwork) {
  // Each entry has one thing wrong: the first seven have a bad URL with a good file name, the last
  // three a good URL with a bad name. "127.0.0.1.example.com" merely begins like the loopback
  // address, so comparing prefixes would not be enough.
  const std::pair<std::string, std::string> cases[] = {
      {"http://example.com/feed", "out"},
      {"http://127.0.0.1.example.com/feed", "out"},
      {"http://2130706433/feed", "out"},
      {"ftp://127.0.0.1/x", "out"},
      {"file:///etc/passwd", "out"},
      {"not a url", "out"},
      {"", "out"},
      {m_server.Url("/png"), "../escape"},
      {m_server.Url("/png"), "/etc/x"},
      {m_server.Url("/png"), ""},
  };
  // Sized once and never grown, because growing would move the elements that the callbacks refer
  // to.
  std::vector<Seen> seen(std::size(cases));
  for (size_t i = 0; i < std::size(cases); ++i) {
    Http::GetFile(cases[i].first, cases[i].second, Record(seen[i]));
    EXPECT_EQ(seen[i].calls, 0) << "completion inside the call";
  }
  ASSERT_TRUE(DrainUntil([&] { return std::all_of(seen.begin(), seen.end(), [](const Seen& s) { return s.calls; }); }));
  for (size_t i = 0; i < std::size(cases); ++i) {
    EXPECT_NE(seen[i].result, HttpResult::Success) << cases[i].first << " " << cases[i].second;
    EXPECT_NE(seen[i].error, "");
  }
  // The last three URLs do point at this server, so a count of zero shows that the file name is
  // checked before connecting.
  EXPECT_EQ(m_server.requests(), 0);
  EXPECT_FALSE(std::filesystem::exists(m_folder.path().parent_path() / "escape"));

  // Plain http is accepted for loopback hosts, other hosts need https. These URLs are only judged,
  // not fetched.
  for (const char* ok : {"https://cdn.example.com/a.png", "http://localhost:1/x", "http://[::1]:8/x", "http://127.0.0.1/"}) {
    EXPECT_TRUE(Http::IsAllowedUrl(ok)) << ok;
  }
}

TEST_F(HttpTest, ClosedPortIsAConnectionError) {
  int port;
  {
    LoopbackServer gone;
    // The server took a free port from the system; once it is destroyed at the end of this block,
    // the port has no listener.
    port = gone.port();
  }
  Seen seen;
  Http::GetText("http://127.0.0.1:" + std::to_string(port) + "/x", Record(seen));
  ASSERT_TRUE(DrainUntil([&] { return seen.calls > 0; }));
  EXPECT_EQ(seen.result, HttpResult::ConnectionError);
  EXPECT_EQ(seen.status, 0);
  EXPECT_NE(seen.error, "");
}

TEST_F(HttpTest, ManyRequestsAllComplete) {
  std::vector<Seen> seen(12);
  for (auto& s : seen) Http::GetText(m_server.Url("/hello"), Record(s));
  ASSERT_TRUE(DrainUntil([&] { return std::all_of(seen.begin(), seen.end(), [](const Seen& s) { return s.calls; }); }));
  for (auto& s : seen) {
    EXPECT_EQ(s.calls, 1);
    EXPECT_TRUE(s.onMainThread);
    EXPECT_EQ(s.text, "hello 你好");
  }
  // A finished request must leave the pending count, not just run its callback.
  EXPECT_EQ(Http::pendingCount(), 0u);
}

TEST_F(HttpTest, CancelAndShutdownDropCompletions) {
  Seen cancelled, stalledA, stalledB, queuedLater;
  auto first = Http::GetText(m_server.Url("/stall"), Record(cancelled));
  Http::GetText(m_server.Url("/stall"), Record(stalledA));
  Http::GetFile(m_server.Url("/halfway"), "part", Record(stalledB));
  // Waits until the server holds all three connections, so that the cancel and the shutdown hit
  // requests in progress and not ones still waiting to start.
  ASSERT_TRUE(DrainUntil([&] { return m_server.stalled() == 3; }));
  first->Cancel();
  ASSERT_TRUE(DrainUntil([&] { return Http::pendingCount() == 2; }));

  const auto start = std::chrono::steady_clock::now();
  Http::Shutdown();
  // The server never finishes these responses, so a shutdown that waited for them would run on
  // towards their time-out.
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
  EXPECT_EQ(Http::pendingCount(), 0u);
  DrainUntil([] { return false; }, std::chrono::milliseconds(30));
  // Dropped requests must not call back at all, not even with an error; the 30 ms of pumping above
  // gives a stray call time to show.
  EXPECT_EQ(cancelled.calls + stalledA.calls + stalledB.calls, 0);
  EXPECT_TRUE(Files::List("").empty());

  // The client starts again after a shutdown.
  Http::GetText(m_server.Url("/hello"), Record(queuedLater));
  ASSERT_TRUE(DrainUntil([&] { return queuedLater.calls > 0; }));
  EXPECT_EQ(queuedLater.text, "hello 你好");
}

}  // namespace
