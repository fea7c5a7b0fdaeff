/*
 * Gives tests a real socket peer whose replies they control byte by byte. The accepting thread
 * passes each connection to Serve, which reads up to the end of the request header, looks up the
 * route and writes the reply. m_mutex guards the routes and the connection threads, while the
 * counters and the stop flag are atomic. Waits on a socket last at most 10 ms at a time, so the
 * threads soon notice the stop flag.
 */
#pragma once
// A tiny HTTP/1.1 server on 127.0.0.1 for tests: one thread accepting, one thread per
// connection, everything joined at destruction. Routes are handlers from the request path to
// a raw response; a handler may also stall until the server stops (time-out and cancel tests).
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace enginetest {

class LoopbackServer {
 public:
  struct Response {
    std::string raw;     // written as is
    bool stall = false;  // send `raw`, then hold the connection open until the server stops
  };
  using Handler = std::function<Response(const std::string& path)>;

  LoopbackServer() {
    // Close-on-exec keeps the socket from being inherited by programs the test process starts.
    m_listen = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    int one = 1;
    ::setsockopt(m_listen, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the system choose a free port, so servers can run side by side; getsockname
    // below tells which one it was.
    addr.sin_port = 0;
    ::bind(m_listen, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    ::listen(m_listen, 16);
    socklen_t len = sizeof addr;
    ::getsockname(m_listen, reinterpret_cast<sockaddr*>(&addr), &len);
    m_port = ntohs(addr.sin_port);
    // Started last, because the thread uses m_listen as soon as it runs.
    m_acceptor = std::thread([this] { AcceptLoop(); });
  }

  ~LoopbackServer() {
    m_stop = true;
    // The acceptor must end first: after that no connection thread can be added to the list taken
    // below.
    m_acceptor.join();
    std::vector<std::thread> conns;
    {
      std::lock_guard lock(m_mutex);
      // Taken out under the lock but joined outside it, because Serve needs the same mutex to look
      // up its route and would otherwise deadlock with the join.
      conns.swap(m_connections);
    }
    for (auto& t : conns) t.join();
    ::close(m_listen);
  }

  void Route(const std::string& path, Handler handler) {
    std::lock_guard lock(m_mutex);
    m_routes[path] = std::move(handler);
  }

  std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(m_port) + path; }
  int port() const { return m_port; }
  int requests() const { return m_requests; }
  int stalled() const { return m_stalled; }

  static Response Ok(const std::string& body, const std::string& type = "text/plain") {
    // size() counts bytes, as Content-Length requires, so UTF-8 text is announced correctly.
    return {Header(200, "OK", type, body.size()) + body};
  }
  static Response Status(int code, const std::string& reason, const std::string& body) {
    return {Header(code, reason, "text/html", body.size()) + body};
  }
  static std::string Header(int code, const std::string& reason, const std::string& type, size_t length) {
    return "HTTP/1.1 " + std::to_string(code) + " " + reason + "\r\nContent-Type: " + type +
           "\r\nContent-Length: " + std::to_string(length) + "\r\nConnection: close\r\n\r\n";
  }

 private:
  void AcceptLoop() {
    while (!m_stop) {
      pollfd p{m_listen, POLLIN, 0};
      if (::poll(&p, 1, 10) <= 0) continue;
      int fd = ::accept4(m_listen, nullptr, nullptr, SOCK_CLOEXEC);
      if (fd < 0) continue;
      std::lock_guard lock(m_mutex);
      m_connections.emplace_back([this, fd] { Serve(fd); });
    }
  }

  void Serve(int fd) {
    std::string request;
    char buf[4096];
    // Stops at the blank line that ends the header; a request body is not waited for. A closed
    // connection, 64 KiB without a blank line or a server stop ends it too.
    while (!m_stop && request.find("\r\n\r\n") == std::string::npos && request.size() < 65536) {
      pollfd p{fd, POLLIN, 0};
      if (::poll(&p, 1, 10) <= 0) continue;
      ssize_t n = ::recv(fd, buf, sizeof buf, 0);
      if (n <= 0) break;
      request.append(buf, static_cast<size_t>(n));
    }
    // Counted even if the client sent nothing, so zero means that no connection got this far.
    ++m_requests;
    std::string path;
    if (auto sp = request.find(' '); sp != std::string::npos) {
      // In "GET /a?b=1 HTTP/1.1" the spaces are at 3 and 10, so 10 - 3 - 1 = 6 characters from 4
      // on give "/a?b=1".
      path = request.substr(sp + 1, request.find(' ', sp + 1) - sp - 1);
    }
    // Copied out under the lock and called after it is released, so a slow handler does not hold
    // up other connections.
    Handler handler;
    {
      std::lock_guard lock(m_mutex);
      // The query is cut off for the lookup, but the handler still gets the whole path.
      auto it = m_routes.find(path.substr(0, path.find('?')));
      if (it != m_routes.end()) handler = it->second;
    }
    Response r = handler ? handler(path) : Status(404, "Not Found", "no route");
    SendAll(fd, r.raw);
    if (r.stall) {
      // Raised after the send, so a test that waits for this count knows the partial response has
      // been handed to the socket.
      ++m_stalled;
      while (!m_stop) {
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, 10) > 0 && ::recv(fd, buf, sizeof buf, 0) <= 0) break;  // client gone
      }
    }
    ::close(fd);
  }

  static void SendAll(int fd, const std::string& data) {
    size_t sent = 0;
    while (sent < data.size()) {
      // send may take just part of the data, hence the loop. MSG_NOSIGNAL turns a write to a
      // closed connection into an error; the SIGPIPE raised otherwise would by default end the
      // test process.
      ssize_t n = ::send(fd, data.data() + sent, data.size() - sent, MSG_NOSIGNAL);
      if (n <= 0) return;
      sent += static_cast<size_t>(n);
    }
  }

  int m_listen = -1;
  int m_port = 0;
  std::atomic<bool> m_stop{false};
  std::atomic<int> m_requests{0};
  std::atomic<int> m_stalled{0};
  std::thread m_acceptor;
  std::mutex m_mutex;
  std::vector<std::thread> m_connections;
  std::map<std::string, Handler> m_routes;
};

}  // namespace enginetest
