/*
 * Checks a link against two accepted forms, https and Play store app pages, and passes what it
 * accepts to xdg-open in a child process. OpenURL runs CheckUrl first, and only the target that
 * comes back from it reaches the launcher. The launcher, the display check and the enabled flag
 * can be swapped through setters and share one mutex. Refused and accepted links are both recorded
 * in m_log.
 */
#include "sdk/UrlOpener.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <thread>

#include "engine/log/Log.h"

extern char** environ;

namespace sdk {

template <>
std::shared_ptr<IUrlOpener> MakeDefault<IUrlOpener>() {
  return std::make_shared<DesktopUrlOpener>();
}

namespace {

constexpr std::size_t kMaxUrlLength = 2048;
constexpr std::string_view kStoreDetails = "https://play.google.com/store/apps/details?";

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
  return true;
}

UrlCheck Refuse(std::string reason) { return UrlCheck{false, {}, std::move(reason)}; }

bool IsHostChar(char c) {
  return std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '-';
}

// Android package names: dot-separated segments of letters, digits and underscores.
bool IsPackageName(std::string_view id) {
  // Together with the ".." search below, this rules out empty segments: ".a", "a." and "a..b" all
  // fail.
  if (id.empty() || id.front() == '.' || id.back() == '.') return false;
  for (char c : id)
    if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '.')) return false;
  return id.find("..") == std::string_view::npos;
}

}  // namespace

UrlCheck CheckUrl(std::string_view url) {
  if (url.empty()) return Refuse("empty link");
  if (url.size() > kMaxUrlLength) return Refuse("link too long");
  for (char c : url) {
    auto u = static_cast<unsigned char>(c);
    // The comparison needs the unsigned value: where char is signed, bytes from 0x80 up would be
    // negative and count as control characters.
    if (u <= 0x20 || u == 0x7f) return Refuse("control character or space in link");
  }

  if (StartsWithNoCase(url, "https://")) {
    std::string_view rest = url.substr(8);
    // With no delimiter, end is npos and the authority is all of rest. For "a.com:8080/x" the
    // authority is "a.com:8080", the host "a.com" and the port "8080".
    std::size_t end = rest.find_first_of("/?#");
    std::string_view authority = rest.substr(0, end);
    if (authority.find('@') != std::string_view::npos) return Refuse("user info in link");
    std::string_view host = authority.substr(0, authority.find(':'));
    if (host.empty()) return Refuse("no host in link");
    for (char c : host)
      if (!IsHostChar(c)) return Refuse("bad host in link");
    // The sizes differ only if a colon was found, so "a.com" skips the port check while "a.com:"
    // enters it and is refused for an empty port.
    if (host.size() != authority.size()) {
      std::string_view port = authority.substr(host.size() + 1);
      if (port.empty() || port.size() > 5) return Refuse("bad port in link");
      for (char c : port)
        if (!std::isdigit(static_cast<unsigned char>(c))) return Refuse("bad port in link");
    }
    return UrlCheck{true, std::string(url), {}};
  }

  if (StartsWithNoCase(url, "market://")) {
    std::string_view rest = url.substr(9);
    if (!rest.starts_with("details?")) return Refuse("store link is not an app page");
    std::string_view query = rest.substr(8);
    if (!query.starts_with("id=")) return Refuse("store link without app id");
    // The position of '&' counts from the start of query, so the 3 characters of "id=" come off:
    // in "id=com.a.b&x=1" it is 10, which leaves 7 for "com.a.b".
    std::string_view id = query.substr(3, query.find('&') == std::string_view::npos ? std::string_view::npos
                                                                                      : query.find('&') - 3);
    if (!IsPackageName(id)) return Refuse("bad app id in store link");
    // The whole query is carried over, including parameters after the id, and the target becomes
    // the https store page.
    return UrlCheck{true, std::string(kStoreDetails) + std::string(query), {}};
  }

  return Refuse("scheme not allowed");
}

DesktopUrlOpener::DesktopUrlOpener() : m_launcher(&DesktopUrlOpener::SpawnDetached), m_hasDisplay(&DefaultHasDisplay) {}

bool DesktopUrlOpener::OpenURL(const std::string& url) {
  UrlCheck check = CheckUrl(url);
  if (!check.allowed) {
    m_log.Record("OpenURL", {{"url", url}, {"refused", check.reason}});
    engine::Log::Warning("url opener: refused (" + check.reason + ")");
    return false;
  }
  Launcher launcher;
  std::function<bool()> hasDisplay;
  bool enabled;
  {
    // Copies are taken so that both callbacks run without the mutex held; one that calls a setter
    // would otherwise block on it.
    std::lock_guard lock(m_mutex);
    launcher = m_launcher;
    hasDisplay = m_hasDisplay;
    enabled = m_enabled;
  }
  // The order matters: a disabled opener never runs the display check, and an empty function is
  // tested before it could be called, which would throw.
  bool launch = enabled && hasDisplay && hasDisplay() && launcher;
  m_log.Record("OpenURL", {{"url", url}, {"target", check.target}, {"launched", launch}});
  if (!launch) {
    engine::Log::Info("url opener: " + check.target + " (no display, not opened)");
    // An accepted link that is not launched still counts as success; false means refused or failed
    // to start.
    return true;
  }
  engine::Log::Info("url opener: " + check.target);
  if (!launcher({"xdg-open", check.target})) {
    engine::Log::Warning("url opener: could not start xdg-open");
    return false;
  }
  return true;
}

void DesktopUrlOpener::SetLauncher(Launcher launcher) {
  std::lock_guard lock(m_mutex);
  m_launcher = std::move(launcher);
}

void DesktopUrlOpener::SetDisplayCheck(std::function<bool()> hasDisplay) {
  std::lock_guard lock(m_mutex);
  m_hasDisplay = std::move(hasDisplay);
}

void DesktopUrlOpener::SetLaunchEnabled(bool enabled) {
  std::lock_guard lock(m_mutex);
  m_enabled = enabled;
}

bool DesktopUrlOpener::DefaultHasDisplay() {
  const char* driver = std::getenv("SDL_VIDEODRIVER");
  // These SDL drivers show no window, so they win even when DISPLAY is set.
  if (driver && (std::strcmp(driver, "dummy") == 0 || std::strcmp(driver, "offscreen") == 0)) return false;
  const char* x = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  // A variable that is set but empty counts as unset.
  return (x && *x) || (wayland && *wayland);
}

bool DesktopUrlOpener::SpawnDetached(const std::vector<std::string>& argv) {
  if (argv.empty()) return false;
  std::vector<char*> args;
  args.reserve(argv.size() + 1);
  // The pointers borrow from argv's strings, which must stay alive until the spawn call returns;
  // the array must end in a null pointer.
  for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  if (posix_spawn_file_actions_init(&actions) != 0) return false;
  for (int fd = 0; fd <= 2; ++fd)
    posix_spawn_file_actions_addopen(&actions, fd, "/dev/null", fd == 0 ? O_RDONLY : O_WRONLY, 0);
  pid_t pid = 0;
  // No shell is involved, so '&' or ';' in a link stays part of one argument. The error comes back
  // as the return value, and args[0] is looked up in PATH.
  int rc = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) return false;
  // The opener returns at once; a background waiter keeps the child from lingering as a zombie.
  std::thread([pid] {
    // pid is captured by value because the thread outlives this call. A wait interrupted by a
    // signal is retried; any other result ends the loop.
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
  }).detach();
  return true;
}

}  // namespace sdk
