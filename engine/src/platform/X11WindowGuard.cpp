/*
 * Replaces Xlib's process-wide error handler while one window is watched, so that its outside
 * destruction becomes a quit request. WatchWindow records the display and window id that OnError
 * compares each error with, and ForgetWindow restores the previous handler; all of them share one
 * static Guard. Builds without SCHOOLTOWN_X11 get empty versions.
 */
#include "platform/X11WindowGuard.h"

#include <SDL.h>

#include "engine/log/Log.h"
#include "engine/platform/Platform.h"

#if defined(SCHOOLTOWN_X11)
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#endif

namespace engine::x11 {

#if defined(SCHOOLTOWN_X11)

namespace {

struct Guard {
  Display* display = nullptr;
  ::Window window = 0;
  XErrorHandler previous = nullptr;
  bool installed = false;
  bool lost = false;
};

Guard& G() {
  static Guard g;
  return g;
}

int OnError(Display* display, XErrorEvent* error) {
  Guard& g = G();
  // Resource ids are unique only within one connection, so the display has to match too.
  const bool aboutOurs = display == g.display && error->resourceid == g.window;
  // After the loss, freeing what SDL made for the window may name other ids of it.
  const bool afterLoss = g.lost && display == g.display &&
                         (error->error_code == BadWindow || error->error_code == BadDrawable);
  if (aboutOurs || afterLoss) {
    if (!g.lost) {
      g.lost = true;
      Log::Warning("the game's window was destroyed from outside; quitting");
      Platform::Quit();
    }
    return 0;
  }
  // Errors about anything else keep the behaviour they had before the guard.
  return g.previous ? g.previous(display, error) : 0;
}

}  // namespace

void WatchWindow(SDL_Window* window) {
  Guard& g = G();
  if (!window || g.installed) return;
  SDL_SysWMinfo info;
  // SDL fills the info struct only if the caller has stored its version there first.
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return;
  g.display = info.info.x11.display;
  g.window = info.info.x11.window;
  g.lost = false;
  // Installed after display and window are set, since OnError compares against both.
  g.previous = XSetErrorHandler(OnError);
  g.installed = true;
}

bool WindowLost() { return G().lost; }

void ForgetWindow() {
  Guard& g = G();
  if (!g.installed) return;
  // X errors arrive asynchronously; the sync waits until those of earlier requests have gone
  // through OnError.
  XSync(g.display, False);
  XSetErrorHandler(g.previous);
  g = Guard{};
}

#else

void WatchWindow(SDL_Window*) {}
bool WindowLost() { return false; }
void ForgetWindow() {}

#endif

}  // namespace engine::x11
