#pragma once
// HTTP GET on worker threads (libcurl), for texts and for files in the data folder.
//
// A request runs on a small pool of workers; its outcome is delivered on the main thread through
// MainThreadQueue: the request's fields become readable (isDone() turns true) and then the
// callback runs, both inside the same drain. Nothing of the outcome is visible before that, so
// main-thread code may poll isDone() from a routine or wait for the callback.
//
// Safety rules every request follows:
// - https is verified (peer certificate and host name); plain http is allowed only for loopback
//   hosts (localhost, 127.x.x.x, [::1]); redirects are followed only to https;
// - a time-out for the whole transfer and a cap on the body size (the transfer is aborted as
//   soon as the cap is passed);
// - only a 2xx answer is a success. Any other status is a failure whose body is discarded: no
//   text, and no file is left behind;
// - a file download is written to a temporary name beside the target and renamed over it only
//   after the whole body arrived, so the target holds a complete body or is left untouched.
// Shutdown() aborts every transfer; their callbacks never run.
#include <atomic>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>

namespace engine {

// Named as the original engine's request results.
enum class HttpResult { InProgress, Success, ConnectionError, ProtocolError, DataProcessingError };

struct HttpOptions {
  double timeoutSeconds = 30.0;
  size_t maxBytes = 16u * 1024u * 1024u;
};

class HttpRequest {
 public:
  const std::string& url() const { return m_url; }
  // Main-thread reads; valid once isDone() is true.
  bool isDone() const { return m_done; }
  HttpResult result() const { return m_result; }
  bool ok() const { return m_result == HttpResult::Success; }
  long responseCode() const { return m_status; }  // 0 when no answer arrived
  const std::string& text() const { return m_text; }  // the body of a successful text request
  const std::string& filePath() const { return m_filePath; }  // the written file after success
  const std::string& error() const { return m_error; }  // empty after success

  // Aborts the transfer (from any thread); the callback will not run.
  void Cancel() { m_cancelled = true; }
  bool isCancelled() const { return m_cancelled; }

 private:
  friend class Http;
  friend struct HttpDetail;
  std::string m_url;
  bool m_done = false;
  HttpResult m_result = HttpResult::InProgress;
  long m_status = 0;
  std::string m_text;
  std::string m_filePath;
  std::string m_error;
  std::atomic<bool> m_cancelled{false};
  unsigned m_generation = 0;
};

class Http {
 public:
  using Callback = std::function<void(const HttpRequest&)>;

  static std::shared_ptr<HttpRequest> GetText(std::string url, Callback done = {}, HttpOptions options = {});
  // `path` names the target file in the data folder (checked like every Files path); its folder
  // must exist.
  static std::shared_ptr<HttpRequest> GetFile(std::string url, std::string path, Callback done = {},
                                              HttpOptions options = {});
  // Aborts queued and running transfers, joins the workers and drops undelivered outcomes.
  // A later request starts the workers again.
  static void Shutdown();
  // Requests accepted but not yet finished on a worker.
  static size_t pendingCount();

  // True for URLs a request may fetch (see the rules above); `why` gets the reason otherwise.
  static bool IsAllowedUrl(const std::string& url, std::string* why = nullptr);
};

}  // namespace engine
