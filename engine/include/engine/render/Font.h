#pragma once
// Text drawn with SDL2_ttf into a texture that every backend can draw. The default face is
// WenQuanYi Micro Hei, which covers the game's Chinese and English texts.
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Object.h"
#include "engine/render/Texture.h"

typedef struct _TTF_Font TTF_Font;

namespace engine {

enum class TextAlignment { Left, Center, Right };

// Style bits of a run of text (they combine).
enum FontStyle : int { FontStyleNormal = 0, FontStyleBold = 1, FontStyleItalic = 2 };

// One run of laid-out text: its characters (UTF-8, may hold '\n'), its colour, style bits and
// pixel size.
struct TextRun {
  std::string text;
  Color32 color{255, 255, 255, 255};
  int style = FontStyleNormal;
  int pixelSize = 14;
};

// A font as an asset (resource kind "font"): a TrueType/OpenType file under Resources, or a
// descriptor "<name>.font.json" {"files": ["/usr/share/fonts/...", ...]} naming files of the
// system's font folder, of which the first that exists is used (a descriptor may name only
// files under /usr/share/fonts/, so content cannot point the engine at other files).
class FontAsset : public Object {
 public:
  FontAsset(std::string name, std::string file) : Object(std::move(name)), m_file(std::move(file)) {}
  // The font file handed to Font::Get.
  const std::string& file() const { return m_file; }

 private:
  std::string m_file;
};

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
  // Width in pixels of one line of text in the given style.
  int LineWidth(std::string_view utf8, int style = FontStyleNormal) const;
  int ascent() const;

  // Runs of differing colour, style and size laid out together from the face at `path`: lines
  // break at '\n' and, with a wrapWidth, between words (a word wider than the line stays
  // whole); each line sits on one baseline and is aligned on its own. Empty text gives null.
  static std::shared_ptr<Texture2D> RenderRuns(const std::vector<TextRun>& runs, const std::string& path,
                                               int wrapWidth = 0, TextAlignment align = TextAlignment::Left);

 private:
  Font(TTF_Font* font, int size) : m_font(font), m_size(size) {}
  TTF_Font* m_font;
  int m_size;
};

}  // namespace engine
