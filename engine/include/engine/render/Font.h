#pragma once
// Text drawn with SDL2_ttf into a texture that every backend can draw. The default face is
// WenQuanYi Micro Hei, which covers the game's Chinese and English texts.
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/render/Texture.h"

typedef struct _TTF_Font TTF_Font;

namespace engine {

enum class TextAlignment { Left, Center, Right };

class Font {
 public:
  static constexpr const char* kDefaultPath = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";

  // Shared faces by path and pixel size; null (with a log line) when the file cannot be read.
  static std::shared_ptr<Font> Get(int pixelSize, const std::string& path = kDefaultPath);
  ~Font();
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;

  int pixelSize() const { return m_size; }
  int lineHeight() const;
  // Size in pixels of the text laid out as Render would (newlines start new lines).
  bool Measure(std::string_view utf8, int& width, int& height, int wrapWidth = 0) const;
  // Renders white-on-transparent text tinted by color; lines break at '\n' and, with a
  // wrapWidth, at that width. Empty text gives null. The texture is already applied.
  std::shared_ptr<Texture2D> Render(std::string_view utf8, Color32 color = {255, 255, 255, 255}, int wrapWidth = 0,
                                    TextAlignment align = TextAlignment::Left) const;

 private:
  Font(TTF_Font* font, int size) : m_font(font), m_size(size) {}
  TTF_Font* m_font;
  int m_size;
};

}  // namespace engine
