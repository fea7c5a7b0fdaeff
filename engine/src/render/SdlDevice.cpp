#include "engine/render/SdlDevice.h"

#include <SDL.h>

#include <cstring>

#include "engine/input/WindowFit.h"
#include "engine/log/Log.h"

namespace engine {

SdlDevice::SdlDevice(int width, int height, const std::string& title) : SoftwareDevice(width, height) {
  if (!SDL_WasInit(SDL_INIT_VIDEO)) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
      Log::Warning(std::string("SdlDevice: no video: ") + SDL_GetError());
      return;
    }
    m_ownsVideo = true;
  }
  // The window opens at half the logical size so it fits ordinary desktops; it can be
  // resized freely and the picture keeps its aspect with bars.
  m_window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, std::max(320, width / 2),
                              std::max(180, height / 2), SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!m_window) {
    Log::Warning(std::string("SdlDevice: no window: ") + SDL_GetError());
    return;
  }
  m_renderer = SDL_CreateRenderer(m_window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
  if (!m_renderer) m_renderer = SDL_CreateRenderer(m_window, -1, SDL_RENDERER_SOFTWARE);
  if (!m_renderer) {
    Log::Warning(std::string("SdlDevice: no renderer: ") + SDL_GetError());
    return;
  }
  SdlDevice::SetScreenSize(width, height);
}

SdlDevice::~SdlDevice() {
  if (m_frame) SDL_DestroyTexture(m_frame);
  if (m_renderer) SDL_DestroyRenderer(m_renderer);
  if (m_window) SDL_DestroyWindow(m_window);
  if (m_ownsVideo) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void SdlDevice::SetScreenSize(int width, int height) {
  SoftwareDevice::SetScreenSize(width, height);
  if (!m_renderer) return;
  if (m_frame) SDL_DestroyTexture(m_frame);
  m_frame = SDL_CreateTexture(m_renderer, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_STREAMING, m_width, m_height);
}

// The logical screen scaled to fit the output and centred, bars around it; the input maps
// window points through the same box (WindowFit).
SDL_Rect SdlDevice::Letterbox(int outW, int outH) const {
  WindowBox box = FitScreenInWindow(m_width, m_height, outW, outH);
  return {box.x, box.y, box.w, box.h};
}

Vector2 SdlDevice::WindowToScreen(float x, float y) const {
  int ww = m_width, wh = m_height;
  if (m_window) SDL_GetWindowSize(m_window, &ww, &wh);
  return WindowPointToScreen(m_width, m_height, ww, wh, x, y);
}

void SdlDevice::EndFrame() {
  SoftwareDevice::EndFrame();
  if (!isOpen() || !m_frame) return;
  void* dst = nullptr;
  int pitch = 0;
  if (SDL_LockTexture(m_frame, nullptr, &dst, &pitch) == 0) {
    auto* bytes = static_cast<uint8_t*>(dst);
    for (int y = 0; y < m_height; ++y)
      std::memcpy(bytes + static_cast<size_t>(m_height - 1 - y) * pitch, &m_screen[static_cast<size_t>(y) * m_width],
                  static_cast<size_t>(m_width) * 4);
    SDL_UnlockTexture(m_frame);
  }
  SDL_SetRenderDrawColor(m_renderer, 0, 0, 0, 255);
  SDL_RenderClear(m_renderer);
  int ow = 0, oh = 0;
  SDL_GetRendererOutputSize(m_renderer, &ow, &oh);
  SDL_Rect box = Letterbox(ow, oh);
  SDL_RenderCopy(m_renderer, m_frame, nullptr, &box);
  SDL_RenderPresent(m_renderer);
}

}  // namespace engine
