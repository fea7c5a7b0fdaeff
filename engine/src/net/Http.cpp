/*
 * Downloads over HTTP into memory or into a file, on up to four worker threads that start as
 * needed. A call checks the URL, queues a job and returns the request object at once. A worker
 * runs the transfer with curl and posts the outcome to the main thread queue, where the request's
 * fields are filled in and the callback runs. The mutex guards the queue, the thread list and the
 * counters, while cancellation, shutdown and the generation number decide whether an outcome is
 * still wanted.
 */
#include "engine/net/Http.h"

#include <curl/curl.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <filesystem>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/io/Files.h"
#include "engine/log/Log.h"
#include "engine/platform/MainThreadQueue.h"

namespace fs = std::filesystem;

namespace engine {

struct HttpDetail {
  // Filled on the worker and moved into the posted function, so the request object itself is not
  // written from the worker.
  struct Outcome {
    HttpResult result = HttpResult::ConnectionError;
    long status = 0;
    std::string text;
    std::string filePath;
    std::string error;
  };

  struct Job {
    std::shared_ptr<HttpRequest> request;
    Http::Callback done;
    HttpOptions options;
    bool toFile = false;
    // Both paths are set only for file downloads. Data goes to temp, which becomes target after a
    // successful transfer.
    fs::path target;
    fs::path temp;
  };

  // What a transfer's callbacks share.
  struct Transfer {
    Job* job = nullptr;
    std::string body;
    // At -1 the data is collected in body instead.
    int fd = -1;
    size_t received = 0;
    bool tooLarge = false;
    bool writeFailed = false;
  };

  static constexpr int kWorkers = 4;

  std::mutex mutex;
  std::condition_variable wake;
  std::deque<Job> queue;
  std::vector<std::thread> workers;
  bool stopping = false;
  std::atomic<bool> aborting{false};
  // Jobs queued plus jobs running.
  size_t pending = 0;
  // Raised by each Stop. A request carries the number it was created under, and an outcome with an
  // older number is dropped.
  std::atomic<unsigned> generation{1};

  // Destroying a thread that was not joined would terminate the program.
  ~HttpDetail() { Stop(); }

  static HttpDetail& Get() {
    static HttpDetail d;
    return d;
  }

  static void GlobalInit() {
    static std::once_flag once;
    // curl's global setup has to happen once, before any other use of curl.
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
  }

  // Cancels what is queued, makes running transfers give up and waits for the workers. The flags
  // are cleared at the end, so a later request can start fresh workers.
  void Stop() {
    std::vector<std::thread> joining;
    {
      std::lock_guard lock(mutex);
      stopping = true;
      aborting = true;
      generation.fetch_add(1);
      for (auto& job : queue) job.request->Cancel();
      pending -= queue.size();
      queue.clear();
      // The threads are moved out so that joining happens without the mutex, which a finishing
      // worker needs in order to lower pending.
      joining.swap(workers);
    }
    wake.notify_all();
    for (auto& t : joining) t.join();
    std::lock_guard lock(mutex);
    stopping = false;
    aborting = false;
  }

  void Enqueue(Job job) {
    GlobalInit();
    std::lock_guard lock(mutex);
    queue.push_back(std::move(job));
    ++pending;
    // A thread is added only when there are more unfinished jobs than threads. One request after
    // another reuses a single worker, while a second overlapping request makes pending 2 and
    // starts another.
    if (workers.size() < static_cast<size_t>(kWorkers) && workers.size() < pending) {
      workers.emplace_back([this] { WorkerLoop(); });
    }
    wake.notify_one();
  }

  void WorkerLoop() {
    for (;;) {
      Job job;
      {
        std::unique_lock lock(mutex);
        wake.wait(lock, [this] { return stopping || !queue.empty(); });
        // Stopping goes before any remaining work.
        if (stopping) return;
        job = std::move(queue.front());
        queue.pop_front();
      }
      Outcome outcome = Run(job);
      {
        std::lock_guard lock(mutex);
        // Lowered before delivery, so a callback that reads pendingCount no longer finds its own
        // job in it.
        --pending;
      }
      Deliver(std::move(job), std::move(outcome));
    }
  }

  // Posts the outcome unless the request was cancelled or the client shut down meanwhile.
  static void Deliver(Job job, Outcome outcome) {
    // During a shutdown nothing is posted: the queue may already be gone at process exit.
    if (job.request->isCancelled() || Get().aborting.load()) return;
    MainThreadQueue::Post([request = job.request, done = std::move(job.done), outcome = std::move(outcome)]() mutable {
      // Time passes between posting and running, so a cancel or a Stop in that gap has to be
      // caught here as well.
      if (request->isCancelled() || request->m_generation != Get().generation.load()) return;
      request->m_result = outcome.result;
      request->m_status = outcome.status;
      request->m_text = std::move(outcome.text);
      request->m_filePath = std::move(outcome.filePath);
      request->m_error = std::move(outcome.error);
      request->m_done = true;
      if (done) done(*request);
    });
  }

  // Called by curl for each piece of data. Returning less than n makes curl fail the transfer, and
  // the flags tell Run why.
  static size_t OnData(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    const size_t n = size * count;
    // Checked before anything is stored: with maxBytes 10 and 8 received, a piece of 4 is refused
    // whole.
    if (t->received + n > t->job->options.maxBytes) {
      t->tooLarge = true;
      return 0;  // aborts the transfer
    }
    t->received += n;
    if (t->fd >= 0) {
      const char* p = data;
      size_t left = n;
      while (left > 0) {
        // write may take only part of the piece, so the rest is offered again.
        ssize_t w = ::write(t->fd, p, left);
        if (w < 0 && errno == EINTR) continue;
        if (w <= 0) {
          t->writeFailed = true;
          return 0;
        }
        p += w;
        left -= static_cast<size_t>(w);
      }
    } else {
      t->body.append(data, n);
    }
    return n;
  }

  static bool Abandoned(const Job& job) { return job.request->isCancelled() || Get().aborting.load(); }

  // Runs the transfer on a private multi handle so that a cancel or a shutdown is noticed within
  // one short poll instead of at curl's next progress call, which may be a second away.
  static CURLcode Perform(CURL* curl, const Job& job) {
    CURLM* multi = curl_multi_init();
    curl_multi_add_handle(multi, curl);
    // Stays the result when the loop is left because the job was abandoned.
    CURLcode result = CURLE_ABORTED_BY_CALLBACK;
    int running = 1;
    while (running > 0) {
      if (curl_multi_perform(multi, &running) != CURLM_OK) {
        result = CURLE_FAILED_INIT;
        break;
      }
      if (running == 0) {
        int left = 0;
        while (CURLMsg* msg = curl_multi_info_read(multi, &left)) {
          // A transfer's own result arrives as a message; curl_multi_perform reports only trouble
          // with the multi handle.
          if (msg->msg == CURLMSG_DONE) result = msg->data.result;
        }
        break;
      }
      if (Abandoned(job)) break;
      // Waits for network activity for at most 20 ms, which bounds how late a cancel is noticed.
      curl_multi_poll(multi, nullptr, 0, 20, nullptr);
    }
    // The easy handle has to leave the multi handle before either is cleaned up. Run still reads
    // the status from it and frees it.
    curl_multi_remove_handle(multi, curl);
    curl_multi_cleanup(multi);
    return result;
  }

  // Performs one job from start to finish on the worker thread and turns every way it can end into
  // an Outcome.
  static Outcome Run(Job& job) {
    Outcome out;
    if (Abandoned(job)) return out;  // never delivered
    Transfer transfer;
    transfer.job = &job;
    if (job.toFile) {
      transfer.fd = ::open(job.temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
      if (transfer.fd < 0) {
        out.result = HttpResult::DataProcessingError;
        out.error = "cannot write " + job.target.string() + ": " + std::strerror(errno);
        return out;
      }
    }
    CURL* curl = curl_easy_init();
    char errorText[CURL_ERROR_SIZE] = {};
    const std::string& url = job.request->url();
    // curl reads a timeout of 0 as no limit, so zero or negative seconds become 1 ms.
    const long timeoutMs = static_cast<long>(std::max(0.001, job.options.timeoutSeconds) * 1000.0);
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    // Keeps curl from using signals for timeouts, which does not work with several threads.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errorText);
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    // The first URL may be plain http to a loopback host, but a redirect may lead only to https.
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "https");
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(curl, CURLOPT_MAXREDIRS, 5L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, timeoutMs);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, std::min(timeoutMs, 15000L));
    // Stops early when the server announces a size that is too large. OnData enforces the limit
    // when no size is given.
    curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(job.options.maxBytes));
    curl_easy_setopt(curl, CURLOPT_ACCEPT_ENCODING, "");
    curl_easy_setopt(curl, CURLOPT_USERAGENT, "SchoolTown");
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &OnData);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &transfer);
    // A loopback address means this machine, so the request must not go through a proxy.
    if (url.rfind("http://", 0) == 0) curl_easy_setopt(curl, CURLOPT_NOPROXY, "*");

    const CURLcode rc = Perform(curl, job);
    long status = 0;
    // Stays 0 if no response arrived.
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    curl_easy_cleanup(curl);
    out.status = status;

    bool fileOk = true;
    if (transfer.fd >= 0) {
      fileOk = ::fsync(transfer.fd) == 0;
      // The file is closed even when the sync failed, and either failure counts.
      fileOk = (::close(transfer.fd) == 0) && fileOk;
    }
    if (rc == CURLE_OK && status >= 200 && status < 300) {
      if (job.toFile) {
        // Renaming only after a 2xx status and a clean close leaves an existing target untouched
        // by a failed download.
        if (fileOk && ::rename(job.temp.c_str(), job.target.c_str()) == 0) {
          out.result = HttpResult::Success;
          out.filePath = job.target.string();
        } else {
          out.result = HttpResult::DataProcessingError;
          out.error = "cannot write " + job.target.string() + ": " + std::strerror(errno);
        }
      } else {
        out.result = HttpResult::Success;
        out.text = std::move(transfer.body);
      }
    } else if (rc == CURLE_OK) {
      // To curl an error page is a completed transfer, so a status such as 404 ends up here with
      // the text "HTTP/1.1 404 Not Found".
      out.result = HttpResult::ProtocolError;
      out.error = "HTTP/1.1 " + std::to_string(status) + " " + ReasonPhrase(status);
    } else if (transfer.tooLarge || rc == CURLE_FILESIZE_EXCEEDED) {
      // This case and a failed disk write both end in a curl write error, so the flags are
      // consulted before curl's own message.
      out.result = HttpResult::DataProcessingError;
      out.error = "response larger than " + std::to_string(job.options.maxBytes) + " bytes";
    } else if (rc == CURLE_UNSUPPORTED_PROTOCOL && status >= 300 && status < 400) {
      // The status is still that of the redirect because the next request was never made.
      out.result = HttpResult::ConnectionError;
      out.error = "redirect refused: only https locations are followed";
    } else if (transfer.writeFailed) {
      out.result = HttpResult::DataProcessingError;
      out.error = "cannot write " + job.target.string();
    } else {
      out.result = HttpResult::ConnectionError;
      // The buffer holds the more specific message but can be empty.
      out.error = errorText[0] ? errorText : curl_easy_strerror(rc);
    }
    // Covers each failure after the file was opened, including abandoned transfers.
    if (job.toFile && out.result != HttpResult::Success) ::unlink(job.temp.c_str());
    return out;
  }

  static std::string ReasonPhrase(long status) {
    switch (status) {
      case 400: return "Bad Request";
      case 401: return "Unauthorized";
      case 403: return "Forbidden";
      case 404: return "Not Found";
      case 408: return "Request Timeout";
      case 429: return "Too Many Requests";
      case 500: return "Internal Server Error";
      case 502: return "Bad Gateway";
      case 503: return "Service Unavailable";
      case 504: return "Gateway Timeout";
      default: return status >= 300 && status < 400 ? "Redirect not followed" : "";
    }
  }

  static std::shared_ptr<HttpRequest> NewRequest(std::string url) {
    auto request = std::make_shared<HttpRequest>();
    request->m_url = std::move(url);
    request->m_generation = Get().generation.load();
    return request;
  }

  // Early refusals go through the same delivery as finished transfers, so callers handle both in
  // one place.
  static void Fail(std::shared_ptr<HttpRequest> request, Http::Callback done, HttpResult result, std::string error) {
    Job job;
    job.request = std::move(request);
    job.done = std::move(done);
    Outcome out;
    out.result = result;
    out.error = std::move(error);
    Deliver(std::move(job), std::move(out));
  }
};

namespace {

bool IsLoopbackHost(std::string host) {
  for (char& c : host) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (host == "localhost" || host == "[::1]" || host == "::1") return true;
  // 127.0.0.0/8 in dotted form only; curl would also read "2130706433" or "0x7f.1", which
  // are not worth allowing.
  if (host.rfind("127.", 0) != 0) return false;
  int dots = 0;
  for (char c : host) {
    if (c == '.') ++dots;
    else if (!std::isdigit(static_cast<unsigned char>(c))) return false;
  }
  return dots == 3;
}

}  // namespace

bool Http::IsAllowedUrl(const std::string& url, std::string* why) {
  auto refuse = [why](const char* reason) {
    if (why) *why = reason;
    return false;
  };
  HttpDetail::GlobalInit();
  CURLU* u = curl_url();
  char* scheme = nullptr;
  char* host = nullptr;
  // Evaluation stops at the first failure, so scheme or host can still be null below.
  bool parsed = curl_url_set(u, CURLUPART_URL, url.c_str(), 0) == CURLUE_OK &&
                curl_url_get(u, CURLUPART_SCHEME, &scheme, 0) == CURLUE_OK &&
                curl_url_get(u, CURLUPART_HOST, &host, 0) == CURLUE_OK;
  std::string schemeText = scheme ? scheme : "";
  std::string hostText = host ? host : "";
  curl_free(scheme);
  curl_free(host);
  curl_url_cleanup(u);
  if (!parsed || hostText.empty()) return refuse("malformed URL");
  // The explicit length of 5 includes the NUL, which the parser would not see because c_str() ends
  // there for it.
  if (url.find_first_of(std::string_view(" \r\n\t\0", 5)) != std::string::npos) return refuse("malformed URL");
  if (schemeText == "https") return true;
  if (schemeText == "http") {
    if (IsLoopbackHost(hostText)) return true;
    return refuse("plain http is allowed only for loopback hosts");
  }
  return refuse("unsupported URL scheme");
}

std::shared_ptr<HttpRequest> Http::GetText(std::string url, Callback done, HttpOptions options) {
  auto request = HttpDetail::NewRequest(std::move(url));
  std::string why;
  if (!IsAllowedUrl(request->url(), &why)) {
    HttpDetail::Fail(request, std::move(done), HttpResult::ConnectionError, why);
    return request;
  }
  HttpDetail::Job job;
  job.request = request;
  job.done = std::move(done);
  job.options = options;
  HttpDetail::Get().Enqueue(std::move(job));
  return request;
}

std::shared_ptr<HttpRequest> Http::GetFile(std::string url, std::string path, Callback done, HttpOptions options) {
  auto request = HttpDetail::NewRequest(std::move(url));
  std::string why;
  if (!IsAllowedUrl(request->url(), &why)) {
    HttpDetail::Fail(request, std::move(done), HttpResult::ConnectionError, why);
    return request;
  }
  auto target = Files::FullPath(path);
  auto temp = Files::TempPathBeside(path);
  // FullPath accepts the data folder itself, but a download needs a file name below it.
  if (!target || !temp || *target == Files::dataFolder()) {
    HttpDetail::Fail(request, std::move(done), HttpResult::DataProcessingError, "refused file path " + path);
    return request;
  }
  HttpDetail::Job job;
  job.request = request;
  job.done = std::move(done);
  job.options = options;
  job.toFile = true;
  job.target = *target;
  job.temp = *temp;
  HttpDetail::Get().Enqueue(std::move(job));
  return request;
}

void Http::Shutdown() { HttpDetail::Get().Stop(); }

size_t Http::pendingCount() {
  auto& d = HttpDetail::Get();
  std::lock_guard lock(d.mutex);
  return d.pending;
}

}  // namespace engine
