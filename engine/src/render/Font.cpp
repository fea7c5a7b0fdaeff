/*
 * Turns text into textures through SDL_ttf and measures it. Get hands out shared fonts, one per
 * path and size while somebody holds them. Render lays out one style and colour with SDL_ttf's own
 * wrapping, whereas RenderRuns breaks lines itself so that sizes, styles and colours can mix on a
 * common baseline. Style and alignment are state of the shared TTF_Font, so they are set under
 * g_fontMutex, and a changed style is put back to normal before the lock is released.
 */
#include "engine/render/Font.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cstring>
#include <mutex>

#include "engine/log/Log.h"

namespace engine {

namespace {
// Not recursive: a function holding it must not call Get, Render or LineWidth.
std::mutex g_fontMutex;
int TtfStyle(int style) {
  return ((style & FontStyleBold) ? TTF_STYLE_BOLD : 0) | ((style & FontStyleItalic) ? TTF_STYLE_ITALIC : 0);
}
std::map<std::pair<std::string, int>, std::weak_ptr<Font>>& Cache() {
  static std::map<std::pair<std::string, int>, std::weak_ptr<Font>> cache;
  return cache;
}
}  // namespace

std::shared_ptr<Font> Font::Get(int pixelSize, const std::string& path) {
  std::lock_guard lock(g_fontMutex);
  // Clamped before the key is built, so sizes 0 and 1 share one entry.
  pixelSize = std::clamp(pixelSize, 1, 512);
  auto key = std::make_pair(path, pixelSize);
  // The cache holds weak pointers, so a font closes with its last user and is opened again at the
  // next request. A failed open leaves an empty entry and is tried anew each time.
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
  // After TTF_Quit the library's font data is gone, and closing the font would touch it.
  if (m_font && TTF_WasInit()) TTF_CloseFont(m_font);
}

int Font::lineHeight() const { return TTF_FontLineSkip(m_font); }

// Renders the text and takes the texture's size, so the measure matches what Render gives, at the
// cost of a full render. Empty text gives 0 by 0 and false; text that fails to render gives width
// 0, one line's height and true.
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
  // The alignment stays on the shared font, so it is set on every call.
  TTF_SetFontWrappedAlign(m_font, align == TextAlignment::Center  ? TTF_WRAPPED_ALIGN_CENTER
                                  : align == TextAlignment::Right ? TTF_WRAPPED_ALIGN_RIGHT
                                                                  : TTF_WRAPPED_ALIGN_LEFT);
  // Wrapping pads every line to the wrap width; text that fits is laid out unwrapped so its
  // texture (and so its preferred size) is as wide as its longest line.
  if (wrapWidth > 0) {
    int widest = 0;
    size_t start = 0;
    // Measures each newline-separated line. The bound includes text.size() so that text ending in
    // a newline gets one last, empty line, where the search finds nothing and the loop ends.
    while (start <= text.size()) {
      size_t end = text.find('\n', start);
      std::string line = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
      int w = 0, h = 0;
      if (!line.empty() && TTF_SizeUTF8(m_font, line.c_str(), &w, &h) == 0) widest = std::max(widest, w);
      if (end == std::string::npos) break;
      start = end + 1;
    }
    // A wrap width of 0 makes SDL_ttf break at newlines only. With lines of 80 and 120 pixels, a
    // limit of 200 turns wrapping off, while a limit of 100 keeps it.
    if (widest <= wrapWidth) wrapWidth = 0;
  }
  // Drawn in white, so the channel products below give the requested colour, with alpha scaled by
  // the glyph's coverage.
  SDL_Color fg{255, 255, 255, 255};
  SDL_Surface* s = TTF_RenderUTF8_Blended_Wrapped(m_font, text.c_str(), fg, static_cast<Uint32>(std::max(0, wrapWidth)));
  if (!s) return nullptr;
  // On little-endian machines this format lies in memory as R, G, B, A bytes, the order in which
  // Color32 is read below.
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ABGR8888, 0);
  SDL_FreeSurface(s);
  if (!rgba) return nullptr;
  auto tex = std::make_shared<Texture2D>(rgba->w, rgba->h);
  std::vector<Color32> pixels(static_cast<size_t>(rgba->w) * rgba->h);
  SDL_LockSurface(rgba);
  const auto* src = static_cast<const uint8_t*>(rgba->pixels);
  for (int y = 0; y < rgba->h; ++y) {
    // The surface starts with its top row and the texture with its bottom one: at height 20,
    // texture row 0 reads surface row 19. Rows are stepped by pitch, as they may be padded.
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

// Width of one line in the given style, 0 when it is empty or cannot be measured. The style is
// reset afterwards because Render draws with whatever the font has set.
int Font::LineWidth(std::string_view utf8, int style) const {
  if (utf8.empty()) return 0;
  std::string text(utf8);
  std::lock_guard lock(g_fontMutex);
  TTF_SetFontStyle(m_font, TtfStyle(style));
  int w = 0, h = 0;
  if (TTF_SizeUTF8(m_font, text.c_str(), &w, &h) != 0) w = 0;
  TTF_SetFontStyle(m_font, TTF_STYLE_NORMAL);
  return w;
}

int Font::ascent() const { return TTF_FontAscent(m_font); }

namespace {

// A stretch of text from one run on one line; run indexes both the runs and their fonts.
struct Piece {
  std::size_t run = 0;
  std::string text;
};

// Splits `text` after every space, so that wrapping may break there.
void SplitWords(const std::string& text, std::size_t run, std::vector<Piece>& out) {
  // The space stays with the word before it, so joining the pieces gives the text back: "to be"
  // becomes "to " and "be", and a second space in a row forms a piece of its own.
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t space = text.find(' ', start);
    std::size_t end = space == std::string::npos ? text.size() : space + 1;
    out.push_back({run, text.substr(start, end - start)});
    start = end;
  }
}

}  // namespace

// Works in three passes: break the runs into lines, size each line, then blend the pieces into one
// pixel buffer. Returns null when a font cannot be opened or there is nothing to draw.
std::shared_ptr<Texture2D> Font::RenderRuns(const std::vector<TextRun>& runs, const std::string& path, int wrapWidth,
                                            TextAlignment align) {
  std::vector<std::shared_ptr<Font>> fonts;
  bool any = false;
  for (const TextRun& r : runs) {
    // Holding the fonts here keeps them open until the texture is done; index i matches runs[i].
    fonts.push_back(Get(r.pixelSize, path));
    if (!fonts.back()) return nullptr;
    any = any || !r.text.empty();
  }
  if (!any) return nullptr;

  // Lines of pieces, each piece one run's words.
  std::vector<std::vector<Piece>> lines(1);
  std::vector<int> widths(1, 0);
  for (std::size_t i = 0; i < runs.size(); ++i) {
    const std::string& text = runs[i].text;
    std::size_t start = 0;
    // Text after a run's last newline carries on the current line, so the next run continues where
    // this one stopped.
    while (start <= text.size()) {
      std::size_t nl = text.find('\n', start);
      std::string segment = text.substr(start, nl == std::string::npos ? std::string::npos : nl - start);
      std::vector<Piece> words;
      SplitWords(segment, i, words);
      for (Piece& w : words) {
        int width = fonts[i]->LineWidth(w.text, runs[i].style);
        // At a limit of 100, a line of 80 and a word of 30 make 110, so the word starts a new
        // line. A word wider than the limit is placed on an empty line and not split. The trailing
        // space counts towards the width.
        if (wrapWidth > 0 && !lines.back().empty() && widths.back() + width > wrapWidth) {
          lines.emplace_back();
          widths.push_back(0);
        }
        // Neighbouring words of one run are joined, so they are drawn in one call and keep the
        // kerning between them.
        if (!lines.back().empty() && lines.back().back().run == i) lines.back().back().text += w.text;
        else lines.back().push_back(std::move(w));
        widths.back() += width;
      }
      if (nl == std::string::npos) break;
      lines.emplace_back();
      widths.push_back(0);
      start = nl + 1;
    }
  }
  // Widths again per merged piece (kerning inside a run), and each line's baseline and height.
  struct LineBox {
    int width = 0, ascent = 0, height = 0;
  };
  std::vector<LineBox> boxes(lines.size());
  int totalW = 0, totalH = 0;
  for (std::size_t l = 0; l < lines.size(); ++l) {
    LineBox& b = boxes[l];
    if (lines[l].empty()) {
      // An empty line takes the height of the run it sits in (the first run's for simplicity).
      b.height = fonts[0]->lineHeight();
      b.ascent = fonts[0]->ascent();
    }
    for (const Piece& p : lines[l]) {
      const Font& f = *fonts[p.run];
      b.width += f.LineWidth(p.text, runs[p.run].style);
      b.ascent = std::max(b.ascent, f.ascent());
    }
    // Needs the line's final ascent, hence a second loop. With fonts of ascent 20 and line height
    // 26, and of ascent 10 and line height 13, the smaller one reaches 20 - 10 + 13 = 23, so the
    // line is 26 high.
    for (const Piece& p : lines[l]) {
      const Font& f = *fonts[p.run];
      b.height = std::max(b.height, b.ascent - f.ascent() + f.lineHeight());
    }
    totalW = std::max(totalW, b.width);
    totalH += b.height;
  }
  if (totalW <= 0 || totalH <= 0) return nullptr;

  std::vector<Color32> pixels(static_cast<std::size_t>(totalW) * totalH, Color32{0, 0, 0, 0});  // top row first
  int top = 0;
  for (std::size_t l = 0; l < lines.size(); ++l) {
    const LineBox& b = boxes[l];
    // In a 200 pixel block, a line of 120 starts at 40 when centred and at 80 when aligned right.
    int x = align == TextAlignment::Center ? (totalW - b.width) / 2 : align == TextAlignment::Right ? totalW - b.width : 0;
    for (const Piece& p : lines[l]) {
      const Font& f = *fonts[p.run];
      const TextRun& run = runs[p.run];
      if (p.text.empty()) continue;
      // Taken per piece and only here, because Get and LineWidth above lock the same mutex
      // themselves.
      std::lock_guard lock(g_fontMutex);
      TTF_SetFontStyle(f.m_font, TtfStyle(run.style));
      SDL_Surface* s = TTF_RenderUTF8_Blended(f.m_font, p.text.c_str(), SDL_Color{255, 255, 255, 255});
      TTF_SetFontStyle(f.m_font, TTF_STYLE_NORMAL);
      if (!s) continue;
      SDL_Surface* rgba = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ABGR8888, 0);
      SDL_FreeSurface(s);
      if (!rgba) continue;
      // Lowers smaller fonts onto the shared baseline: ascent 10 on a line of ascent 20 starts 10
      // rows further down.
      const int y0 = top + b.ascent - f.ascent();
      SDL_LockSurface(rgba);
      const auto* src = static_cast<const uint8_t*>(rgba->pixels);
      for (int y = 0; y < rgba->h; ++y) {
        const int ty = y0 + y;
        // The drawn surface can be larger than the measured box, so rows and columns outside the
        // buffer are skipped.
        if (ty < 0 || ty >= totalH) continue;
        const auto* row = reinterpret_cast<const Color32*>(src + static_cast<std::size_t>(y) * rgba->pitch);
        for (int xx = 0; xx < rgba->w; ++xx) {
          const int tx = x + xx;
          if (tx < 0 || tx >= totalW) continue;
          const int a = row[xx].a * run.color.a / 255;
          if (a == 0) continue;
          Color32& d = pixels[static_cast<std::size_t>(ty) * totalW + tx];
          // Source over destination (pieces may touch where italics lean).
          const int da = d.a * (255 - a) / 255;
          // Alpha 128 over an opaque pixel leaves 255 * 127 / 255 = 127 of the old one, 255 in
          // total. A channel of 200 over 100 becomes (200 * 128 + 100 * 127) / 255 = 150.
          const int outA = a + da;
          auto mix = [&](uint8_t sc, uint8_t dc) {
            return static_cast<uint8_t>((sc * a + dc * da) / std::max(1, outA));
          };
          d = {mix(run.color.r, d.r), mix(run.color.g, d.g), mix(run.color.b, d.b), static_cast<uint8_t>(outA)};
        }
      }
      SDL_UnlockSurface(rgba);
      // The next piece starts where this surface ends, so the pen follows the drawn width and not
      // the measured one.
      x += rgba->w;
      SDL_FreeSurface(rgba);
    }
    top += b.height;
  }
  // Textures keep their bottom row first.
  std::vector<Color32> flipped(pixels.size());
  for (int y = 0; y < totalH; ++y)
    std::copy_n(pixels.begin() + static_cast<std::ptrdiff_t>(y) * totalW, totalW,
                flipped.begin() + static_cast<std::ptrdiff_t>(totalH - 1 - y) * totalW);
  auto tex = std::make_shared<Texture2D>(totalW, totalH);
  tex->SetPixels32(flipped);
  tex->Apply();
  tex->SetName("text");
  return tex;
}

}  // namespace engine
