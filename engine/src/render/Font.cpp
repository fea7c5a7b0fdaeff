#include "engine/render/Font.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <cstring>
#include <mutex>

#include "engine/log/Log.h"

namespace engine {

namespace {
std::mutex g_fontMutex;
std::map<std::pair<std::string, int>, std::weak_ptr<Font>>& Cache() {
  static std::map<std::pair<std::string, int>, std::weak_ptr<Font>> cache;
  return cache;
}
}  // namespace

std::shared_ptr<Font> Font::Get(int pixelSize, const std::string& path) {
  std::lock_guard lock(g_fontMutex);
  pixelSize = std::clamp(pixelSize, 1, 512);
  auto key = std::make_pair(path, pixelSize);
  if (auto existing = Cache()[key].lock()) return existing;
  if (!TTF_WasInit() && TTF_Init() != 0) {
    Log::Error(std::string("Font: text engine failed: ") + TTF_GetError());
    return nullptr;
  }
  TTF_Font* f = TTF_OpenFontIndex(path.c_str(), pixelSize, 0);
  if (!f) {
    Log::Error("Font: cannot open " + path);
    return nullptr;
  }
  std::shared_ptr<Font> font(new Font(f, pixelSize));
  Cache()[key] = font;
  return font;
}

Font::~Font() {
  if (m_font && TTF_WasInit()) TTF_CloseFont(m_font);
}

int Font::lineHeight() const { return TTF_FontLineSkip(m_font); }

bool Font::Measure(std::string_view utf8, int& width, int& height, int wrapWidth) const {
  std::shared_ptr<Texture2D> t = Render(utf8, {255, 255, 255, 255}, wrapWidth);
  if (!t) {
    width = 0;
    height = utf8.empty() ? 0 : lineHeight();
    return !utf8.empty();
  }
  width = t->width();
  height = t->height();
  return true;
}

std::shared_ptr<Texture2D> Font::Render(std::string_view utf8, Color32 color, int wrapWidth, TextAlignment align) const {
  if (utf8.empty()) return nullptr;
  std::string text(utf8);
  std::lock_guard lock(g_fontMutex);
  TTF_SetFontWrappedAlign(m_font, align == TextAlignment::Center  ? TTF_WRAPPED_ALIGN_CENTER
                                  : align == TextAlignment::Right ? TTF_WRAPPED_ALIGN_RIGHT
                                                                  : TTF_WRAPPED_ALIGN_LEFT);
  // Wrapping pads every line to the wrap width; text that fits is laid out unwrapped so its
  // texture (and so its preferred size) is as wide as its longest line.
  if (wrapWidth > 0) {
    int widest = 0;
    size_t start = 0;
    while (start <= text.size()) {
      size_t end = text.find('\n', start);
      std::string line = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
      int w = 0, h = 0;
      if (!line.empty() && TTF_SizeUTF8(m_font, line.c_str(), &w, &h) == 0) widest = std::max(widest, w);
      if (end == std::string::npos) break;
      start = end + 1;
    }
    if (widest <= wrapWidth) wrapWidth = 0;
  }
  SDL_Color fg{255, 255, 255, 255};
  SDL_Surface* s = TTF_RenderUTF8_Blended_Wrapped(m_font, text.c_str(), fg, static_cast<Uint32>(std::max(0, wrapWidth)));
  if (!s) return nullptr;
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ABGR8888, 0);
  SDL_FreeSurface(s);
  if (!rgba) return nullptr;
  auto tex = std::make_shared<Texture2D>(rgba->w, rgba->h);
  std::vector<Color32> pixels(static_cast<size_t>(rgba->w) * rgba->h);
  SDL_LockSurface(rgba);
  const auto* src = static_cast<const uint8_t*>(rgba->pixels);
  for (int y = 0; y < rgba->h; ++y) {
    const auto* row = reinterpret_cast<const Color32*>(src + static_cast<size_t>(rgba->h - 1 - y) * rgba->pitch);
    for (int x = 0; x < rgba->w; ++x) {
      Color32 p = row[x];
      pixels[static_cast<size_t>(y) * rgba->w + x] = {static_cast<uint8_t>(p.r * color.r / 255),
                                                      static_cast<uint8_t>(p.g * color.g / 255),
                                                      static_cast<uint8_t>(p.b * color.b / 255),
                                                      static_cast<uint8_t>(p.a * color.a / 255)};
    }
  }
  SDL_UnlockSurface(rgba);
  SDL_FreeSurface(rgba);
  tex->SetPixels32(pixels);
  tex->Apply();
  tex->SetName("text");
  return tex;
}

}  // namespace engine
