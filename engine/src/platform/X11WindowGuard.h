#pragma once

struct SDL_Window;

namespace engine::x11 {

// Xlib ends the whole process (exit code 1) on any protocol error it is not told to expect,
// and SDL hands its errors on to that default. A window destroyed by someone else (a client
// that destroys windows, a crashed window manager) makes every later draw into it such an
// error, so the run would end in the middle of a frame with the store still open. Watching
// the window turns the first error about it into the platform's quit: the run finishes its
// frame and shuts down as after the exit dialog's "Yes".
//
// Without the X11 video driver (headless, Wayland) every call does nothing.
void WatchWindow(SDL_Window* window);

// True once an error showed that the watched window no longer exists; nothing more should
// be drawn into it.
bool WindowLost();

// Called right after SDL_DestroyWindow of the watched window and before the video subsystem
// quits: the errors that destroying a lost window still brings are taken while the guard is
// in place, and the handler that was there before is put back.
void ForgetWindow();

}  // namespace engine::x11
