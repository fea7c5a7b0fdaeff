#pragma once
// The platform's URL opener. Only two kinds of link are ever opened: https pages and store
// links ("market://details?id=<package>", which the desktop opens as the store's https page).
// Anything else (other schemes, control characters or spaces, user-info in the host, empty
// text) is refused with a log line and opens nothing. The desktop opener never goes through
// a shell: it starts xdg-open with an argument vector, and only when a display exists.
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "sdk/CallLog.h"
#include "sdk/Provider.h"

namespace sdk {

struct UrlCheck {
  bool allowed = false;
  std::string target;  // what would be handed to the opener (the https form of a store link)
  std::string reason;  // why it was refused
};

// The policy above, as a pure function.
UrlCheck CheckUrl(std::string_view url);

class IUrlOpener {
 public:
  virtual ~IUrlOpener() = default;
  // True when the link was accepted and handed on (or, without a display, only logged).
  virtual bool OpenURL(const std::string& url) = 0;
};

class DesktopUrlOpener : public IUrlOpener {
 public:
  // Receives the argument vector (argv[0] = "xdg-open"); true when started.
  using Launcher = std::function<bool(const std::vector<std::string>& argv)>;

  DesktopUrlOpener();
  bool OpenURL(const std::string& url) override;

  // Tests and headless runs: replace the process start, or the display test (default: DISPLAY
  // or WAYLAND_DISPLAY set and SDL_VIDEODRIVER not "dummy"/"offscreen"), or switch launching off.
  void SetLauncher(Launcher launcher);
  void SetDisplayCheck(std::function<bool()> hasDisplay);
  void SetLaunchEnabled(bool enabled);

  const CallLog& calls() const { return m_log; }
  CallLog& calls() { return m_log; }

  // posix_spawnp of argv with stdio on /dev/null; the child is reaped in the background.
  static bool SpawnDetached(const std::vector<std::string>& argv);
  static bool DefaultHasDisplay();

 private:
  CallLog m_log{"url"};
  std::mutex m_mutex;
  Launcher m_launcher;
  std::function<bool()> m_hasDisplay;
  bool m_enabled = true;
};

template <>
std::shared_ptr<IUrlOpener> MakeDefault<IUrlOpener>();

inline std::shared_ptr<IUrlOpener> UrlOpener() { return Provider<IUrlOpener>::Get(); }
inline void SetUrlOpener(std::shared_ptr<IUrlOpener> opener) { Provider<IUrlOpener>::Set(std::move(opener)); }
inline bool OpenURL(const std::string& url) { return UrlOpener()->OpenURL(url); }

}  // namespace sdk
