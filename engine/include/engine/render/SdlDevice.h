#pragma once
// A resizable SDL2 window showing the logical screen (1920x1080 by default) letterboxed.
//
// Where SDL gives an accelerated renderer (OpenGL), the screen is drawn through SDL_Renderer:
// textures uploaded once per change, the viewport as the clip rectangle (UI masks), triangles
// through the geometry call, into a target texture of the logical size that is presented
// scaled into the window. Groups of draws it cannot draw exactly — those tested against sprite
// masks, repeating textures read outside 0..1 — are rasterised on the CPU into a layer that is
// then blended as one texture. Render textures are drawn by the CPU rasteriser as headless runs
// draw them. Without an accelerated renderer (OpenGL done in software counts as none: the CPU
// rasteriser is faster than drawing through it) the whole frame is rasterised on the CPU and
// written, scaled, into the window's own surface. Either way the picture matches a headless
// screenshot within rounding.
//
// Window positions (mouse events) map to screen points through WindowToScreen, which accounts
// for the bars.
#include <memory>
#include <string>

#include "engine/render/SoftwareDevice.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Rect;
union SDL_Event;

namespace engine {

class SdlDevice : public SoftwareDevice {
 public:
  // Auto: accelerated when SDL has an accelerated renderer (SCHOOLTOWN_RENDERER=cpu or
  // =accelerated in the environment forces that path); Accelerated: through SDL_Renderer whatever renderer SDL
  // gives (SDL's software renderer included: tests use it); Cpu: the CPU rasteriser.
  enum class Path { Auto, Accelerated, Cpu };

  // Opens the window; check isOpen() (no display gives a closed device that still draws).
  SdlDevice(int width, int height, const std::string& title = "School Town", Path path = Path::Auto);
  ~SdlDevice() override;
  std::string_view kind() const override { return "sdl"; }
  bool isOpen() const { return m_window != nullptr && (m_renderer != nullptr || m_surface); }
  // Drawing through SDL_Renderer rather than the CPU rasteriser.
  bool accelerated() const { return m_gpu != nullptr; }
  // The SDL renderer's name ("opengl", "software", ...); empty when closed.
  std::string rendererName() const;
  SDL_Window* window() const { return m_window; }
  // A window position (pixels, y down, as SDL events give them) as a screen point (logical
  // pixels, y up, origin at the lower-left of the picture). Points on the bars fall outside
  // 0..width / 0..height.
  Vector2 WindowToScreen(float x, float y) const;

#include "engine/render/DeviceCalls.inc"

 private:
  struct Gpu;
  SDL_Rect Letterbox(int outW, int outH) const;
  void Present();
  // The accelerated path (screen target only).
  bool OnGpuScreen() const { return m_gpu && !m_target; }
  void DrawOnGpu(const RenderVertex* vertices, size_t vertexCount, const uint32_t* indices, size_t indexCount,
                 const DrawState& state);
  void AddToCpuGroup(const RenderVertex* vertices, size_t vertexCount, const uint32_t* indices, size_t indexCount,
                     const DrawState& state);
  void FlushCpuGroup();
  SDL_Window* m_window = nullptr;
  SDL_Renderer* m_renderer = nullptr;
  SDL_Texture* m_frame = nullptr;  // CPU path through a renderer: the streamed frame
  bool m_surface = false;          // CPU path: presented through the window surface
  std::vector<Color32> m_present;  // the frame scaled to the window's picture box
  // The window's pixels as last presented (the surface and its size); when set, only the rows
  // that changed are sent to the display. Cleared when the window was exposed.
  const void* m_shownSurface = nullptr;
  int m_shownWidth = 0, m_shownHeight = 0;
  bool m_shownValid = false;
  std::vector<SDL_Rect> m_changedRows;
  static int OnWindowEvent(void* device, SDL_Event* event);
  bool m_ownsVideo = false;
  std::unique_ptr<Gpu> m_gpu;
};

}  // namespace engine
