#pragma once
// A resizable SDL2 window showing the logical screen (1920x1080 by default) letterboxed.
// Frames are rasterised on the CPU exactly as headless runs draw them and presented through
// SDL's accelerated renderer, which scales them to the window and letterboxes. Window
// positions (mouse events) map to screen points through WindowToScreen, which accounts for the
// bars.
#include <string>

#include "engine/render/SoftwareDevice.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Rect;

namespace engine {

class SdlDevice : public SoftwareDevice {
 public:
  // Opens the window; check isOpen() (no display gives a closed device that still draws).
  SdlDevice(int width, int height, const std::string& title = "School Town");
  ~SdlDevice() override;
  std::string_view kind() const override { return "sdl"; }
  bool isOpen() const { return m_window != nullptr && m_renderer != nullptr; }
  void SetScreenSize(int width, int height) override;
  void EndFrame() override;
  SDL_Window* window() const { return m_window; }
  // A window position (pixels, y down, as SDL events give them) as a screen point (logical
  // pixels, y up, origin at the lower-left of the picture). Points on the bars fall outside
  // 0..width / 0..height.
  Vector2 WindowToScreen(float x, float y) const;

 private:
  SDL_Rect Letterbox(int outW, int outH) const;
  SDL_Window* m_window = nullptr;
  SDL_Renderer* m_renderer = nullptr;
  SDL_Texture* m_frame = nullptr;
  bool m_ownsVideo = false;
};

}  // namespace engine
