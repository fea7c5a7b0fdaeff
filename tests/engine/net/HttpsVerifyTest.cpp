// A TLS server with a self-signed certificate must be refused: peer verification is on.
// The server is the openssl command-line tool; the test is skipped where it is not installed.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "engine/io/TempFolder.h"
#include "engine/log/Log.h"
#include "engine/net/Http.h"
#include "engine/platform/MainThreadQueue.h"

// posix_spawnp takes the child's environment as an argument, and POSIX leaves declaring this
// variable to the program.
extern char** environ;

namespace {

// Starts args[0], looked up on PATH, with its standard streams on /dev/null, and returns its pid
// or -1. The arguments are taken by value because argv needs writable strings that live until the
// spawn call returns. The caller must pass the pid to Wait, or the ended child stays behind as a
// zombie.
pid_t Spawn(std::vector<std::string> args) {
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  pid_t pid = -1;
  // The function returns an error number instead of setting errno, and the pid is unspecified on
  // failure, hence the reset.
  if (posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) pid = -1;
  posix_spawn_file_actions_destroy(&actions);
  return pid;
}

int Wait(pid_t pid) {
  int status = 0;
  ::waitpid(pid, &status, 0);
  // A child ended by a signal has no exit code and gives -1, which cannot be mistaken for success.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Binding to port 0 lets the system pick a port, which getsockname then reads back. The socket is
// closed again so that the openssl server can bind that number.
int FreePort() {
  int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
  socklen_t len = sizeof addr;
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
  ::close(fd);
  return ntohs(addr.sin_port);
}

// Tells whether something listens on the port by connecting and closing again without sending
// anything.
bool Accepts(int port) {
  int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  addr.sin_port = htons(static_cast<uint16_t>(port));
  bool ok = ::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
  ::close(fd);
  return ok;
}

TEST(HttpsVerify, SelfSignedServerIsRefused) {
  enginetest::TempFolder folder;
  const std::string key = (folder.path() / "key.pem").string();
  const std::string cert = (folder.path() / "cert.pem").string();
  pid_t made = Spawn({"openssl", "req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1",
                      "-nodes", "-keyout", key, "-out", cert, "-days", "1", "-subj", "/CN=127.0.0.1"});
  // A missing program can show up as a failed spawn or as a child exiting with 127, so both are
  // checked.
  if (made < 0 || Wait(made) != 0) GTEST_SKIP() << "openssl command-line tool not available";

  const int port = FreePort();
  pid_t server = Spawn({"openssl", "s_server", "-quiet", "-www", "-accept", "127.0.0.1:" + std::to_string(port),
                        "-cert", cert, "-key", key});
  ASSERT_GT(server, 0);
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  // The server needs a moment before it listens; a request sent too early would fail for want of a
  // listener, not because of the certificate.
  while (!Accepts(port) && std::chrono::steady_clock::now() < end) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }

  engine::Log::SetEnabled(false);
  engine::MainThreadQueue::BindMainThread();
  // There is no callback; the loop below drains the queue and polls isDone instead.
  auto request = engine::Http::GetText("https://127.0.0.1:" + std::to_string(port) + "/", {}, {5.0, 1 << 20});
  while (!request->isDone() && std::chrono::steady_clock::now() < end + std::chrono::seconds(5)) {
    engine::MainThreadQueue::Drain();
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  engine::Http::Shutdown();
  engine::Log::SetEnabled(true);
  ::kill(server, SIGTERM);
  Wait(server);

  // The checks come after the clean-up because a failed ASSERT returns at once and would leave the
  // server process running.
  ASSERT_TRUE(request->isDone());
  EXPECT_EQ(request->result(), engine::HttpResult::ConnectionError);
  EXPECT_EQ(request->text(), "");
  // A refused connection also gives ConnectionError, so the message is what ties the failure to
  // the certificate.
  EXPECT_NE(request->error().find("certificate"), std::string::npos) << request->error();
}

}  // namespace
