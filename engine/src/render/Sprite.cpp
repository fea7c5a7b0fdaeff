/*
 * Builds sprites and the data needed to draw them. A sprite combines a pixel rectangle of a
 * texture with a pivot and a pixels-per-unit scale, and its local corners and bounds are computed
 * from these on demand. A placeholder sprite gets a texture painted here on the CPU, with a tint
 * hashed from its name, a border and the name as text. The remaining helpers cut a rectangle into
 * nine patches, enclose a mesh's vertices and copy or share materials.
 */
#include "engine/render/Sprite.h"

#include <algorithm>

#include "engine/log/Log.h"
#include "engine/render/Font.h"

namespace engine {

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<Texture> texture, Rect rect, Vector2 pivot, float pixelsPerUnit) {
  if (!texture || rect.width <= 0 || rect.height <= 0) {
    Log::Error("Sprite.Create: no texture or an empty rectangle");
    return nullptr;
  }
  std::shared_ptr<Sprite> s(new Sprite());
  s->m_texture = std::move(texture);
  s->m_rect = rect;
  s->m_textureRect = rect;
  s->m_pivot = pivot;
  // localMin and localMax divide by this, so zero and negative values fall back to 100.
  s->m_ppu = pixelsPerUnit > 0 ? pixelsPerUnit : 100.0f;
  s->SetName(s->m_texture->name());
  return s;
}

std::shared_ptr<Sprite> Sprite::CreatePlaceholder(const std::string& name, Vector2 sizePixels, Vector2 pivot,
                                                  float pixelsPerUnit) {
  int w = std::max(1, static_cast<int>(std::lround(sizePixels.x)));
  int h = std::max(1, static_cast<int>(std::lround(sizePixels.y)));
  std::shared_ptr<Sprite> s(new Sprite());
  auto tex = MakePlaceholderTexture(name, w, h);
  // The texture may be smaller than the sprite: a 1024x256 request gets a 512x128 texture, while
  // m_rect keeps 1024x256 and so the size in units. The dimensions are read before tex is moved
  // away below.
  s->m_textureRect = Rect(0, 0, static_cast<float>(tex->width()), static_cast<float>(tex->height()));
  s->m_texture = std::move(tex);
  s->m_rect = Rect(0, 0, static_cast<float>(w), static_cast<float>(h));
  s->m_pivot = pivot;
  s->m_ppu = pixelsPerUnit > 0 ? pixelsPerUnit : 100.0f;
  s->m_placeholder = true;
  s->m_noMirror = true;  // it has its name written on it
  s->SetName(name);
  return s;
}

// The pivot is a fraction of the rectangle and becomes the local origin. With 200x100 pixels,
// pivot (0.5, 0.5) and 100 pixels per unit, the corners are (-1, -0.5) and (1, 0.5).
Vector2 Sprite::localMin() const {
  return {-m_pivot.x * m_rect.width / m_ppu, -m_pivot.y * m_rect.height / m_ppu};
}

Vector2 Sprite::localMax() const {
  return {(1 - m_pivot.x) * m_rect.width / m_ppu, (1 - m_pivot.y) * m_rect.height / m_ppu};
}

Bounds Sprite::bounds() const {
  Bounds b;
  Vector2 lo = localMin(), hi = localMax();
  b.SetMinMax({lo.x, lo.y, 0}, {hi.x, hi.y, 0});
  return b;
}

Color32 PlaceholderTint(const std::string& name) {
  // FNV-1a of the name picks a hue; pastel so the name stays readable on it.
  uint32_t h = 2166136261u;
  for (unsigned char c : name) h = (h ^ c) * 16777619u;
  // The whole part selects one of six colour sectors, the rest a position within it. 90 degrees
  // gives hue 1.5 and x = 0.5, so case 1 sets r = 0.5, g = 1.
  float hue = static_cast<float>(h % 360) / 60.0f;
  float x = 1 - std::fabs(std::fmod(hue, 2.0f) - 1);
  float r = 0, g = 0, b = 0;
  switch (static_cast<int>(hue)) {
    case 0: r = 1, g = x; break;
    case 1: r = x, g = 1; break;
    case 2: g = 1, b = x; break;
    case 3: g = x, b = 1; break;
    case 4: r = x, b = 1; break;
    default: r = 1, b = x; break;
  }
  // Maps 0 to 140 and 1 to 242, so no channel gets dark enough to hide the black text.
  auto pastel = [](float v) { return static_cast<uint8_t>(std::lround((0.55f + 0.4f * v) * 255)); };
  return {pastel(r), pastel(g), pastel(b), 255};
}

std::shared_ptr<Texture2D> MakePlaceholderTexture(const std::string& name, int widthPixels, int heightPixels) {
  constexpr int kMaxSide = 512;
  // Only shrinks, keeping the proportions: 2048x100 has scale 0.25 and becomes 512x25. The max
  // below keeps a very thin side from reaching zero.
  float scale = std::min(1.0f, static_cast<float>(kMaxSide) / static_cast<float>(std::max(widthPixels, heightPixels)));
  int w = std::max(1, static_cast<int>(widthPixels * scale));
  int h = std::max(1, static_cast<int>(heightPixels * scale));
  Color32 tint = PlaceholderTint(name);
  Color32 fill{tint.r, tint.g, tint.b, 200};
  Color32 border{static_cast<uint8_t>(tint.r / 2), static_cast<uint8_t>(tint.g / 2), static_cast<uint8_t>(tint.b / 2), 255};
  std::vector<Color32> px(static_cast<size_t>(w) * h, fill);
  int bw = std::max(1, std::min(w, h) / 24);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      if (x < bw || y < bw || x >= w - bw || y >= h - bw) px[static_cast<size_t>(y) * w + x] = border;
  // The name, shrunk until it fits inside the border.
  if (!name.empty() && w > 4 * bw && h > 4 * bw) {
    int size = std::clamp(h / 4, 8, 64);
    // A height of 128 tries sizes 32, 24, 18, 13 and 9. Inside the loop, continue moves to the
    // next smaller size and break gives up; if nothing fits, the texture keeps only its fill and
    // border.
    for (; size >= 8; size = size * 3 / 4) {
      auto font = Font::Get(size);
      if (!font) break;
      // Lines break between words only: a size at which some word alone is too wide would cut
      // it in the middle ("monke / y").
      bool wordsFit = true;
      for (size_t at = 0; at < name.size() && wordsFit;) {
        size_t end = name.find(' ', at);
        if (end == std::string::npos) end = name.size();
        int ww = 0, wh = 0;
        // Repeated spaces give empty words, which are skipped. The limit equals the wrap width
        // passed to Render, so both have to change together.
        if (end > at && font->Measure(name.substr(at, end - at), ww, wh) && ww > w - 4 * bw) wordsFit = false;
        at = end + 1;
      }
      if (!wordsFit) continue;
      auto text = font->Render(name, {0, 0, 0, 255}, std::max(1, w - 4 * bw), TextAlignment::Center);
      if (!text) break;
      if (text->width() > w - 2 * bw || text->height() > h - 2 * bw) continue;
      int ox = (w - text->width()) / 2, oy = (h - text->height()) / 2;
      const Color32* src = text->sampledPixels();
      for (int y = 0; y < text->height(); ++y)
        for (int x = 0; x < text->width(); ++x) {
          Color32 s = src[static_cast<size_t>(y) * text->width() + x];
          if (s.a == 0) continue;
          // The size test above makes ox and oy non-negative and keeps the text within the
          // texture, so this index needs no check.
          Color32& d = px[static_cast<size_t>(y + oy) * w + x + ox];
          int ia = 255 - s.a;
          d = {static_cast<uint8_t>((s.r * s.a + d.r * ia) / 255), static_cast<uint8_t>((s.g * s.a + d.g * ia) / 255),
               static_cast<uint8_t>((s.b * s.a + d.b * ia) / 255), std::max(d.a, s.a)};
        }
      break;
    }
  }
  auto tex = std::make_shared<Texture2D>(w, h);
  tex->SetPixels32(px);
  tex->Apply();
  tex->SetName(name);
  return tex;
}

// Appends a 4x4 grid of points and nine quads (54 indices). In b and bu, x and y are the insets
// from the low corner, z and w those from the high one.
void SlicedQuads(Vector2 lo, Vector2 hi, Vector4 b, Vector2 uvLo, Vector2 uvHi, Vector4 bu, std::vector<Vector2>& points,
                 std::vector<Vector2>& uvs, std::vector<uint32_t>& indices) {
  float w = hi.x - lo.x, h = hi.y - lo.y;
  // Borders wider than the rectangle would cross, so they shrink in proportion: 12 and 8 in a
  // width of 10 become 6 and 4, leaving an empty middle. The texture borders stay whole, so the
  // corners are squeezed, not cut.
  if (b.x + b.z > w && b.x + b.z > 0) {
    float k = w / (b.x + b.z);
    b.x *= k, b.z *= k;
  }
  if (b.y + b.w > h && b.y + b.w > 0) {
    float k = h / (b.y + b.w);
    b.y *= k, b.w *= k;
  }
  const float xs[4] = {lo.x, lo.x + b.x, hi.x - b.z, hi.x};
  const float ys[4] = {lo.y, lo.y + b.y, hi.y - b.w, hi.y};
  const float us[4] = {uvLo.x, uvLo.x + bu.x, uvHi.x - bu.z, uvHi.x};
  const float vs[4] = {uvLo.y, uvLo.y + bu.y, uvHi.y - bu.w, uvHi.y};
  // Indices count from the points already present, so several calls can share one set of vectors,
  // provided uvs started as long as points.
  const uint32_t base = static_cast<uint32_t>(points.size());
  for (int j = 0; j < 4; ++j)
    for (int i = 0; i < 4; ++i) {
      points.push_back({xs[i], ys[j]});
      uvs.push_back({us[i], vs[j]});
    }
  for (uint32_t j = 0; j < 3; ++j)
    for (uint32_t i = 0; i < 3; ++i) {
      uint32_t a = base + j * 4 + i;
      indices.insert(indices.end(), {a, a + 1, a + 5, a, a + 5, a + 4});
    }
}

Bounds Mesh::bounds() const {
  Bounds b;
  if (vertices.empty()) return b;
  // Starting from the first vertex keeps the origin out of the box unless the mesh reaches it.
  b.SetMinMax(vertices[0], vertices[0]);
  for (const Vector3& v : vertices) b.Encapsulate(v);
  return b;
}

bool Material::isAdditive() const {
  return m_shader.find("Additive") != std::string::npos || m_shader.find("additive") != std::string::npos;
}

std::shared_ptr<Material> Material::Clone() const {
  auto m = std::make_shared<Material>(m_shader);
  m->m_color = m_color;
  m->m_texture = m_texture;
  m->m_renderQueue = m_renderQueue;
  m->SetName(name() + " (Instance)");
  return m;
}

// All callers get the same instance, so a change to it shows everywhere; Clone it first for a
// private one.
std::shared_ptr<Material> Material::defaultSprite() {
  static std::shared_ptr<Material> m = [] {
    auto mat = std::make_shared<Material>("Sprites/Default");
    mat->SetName("Sprites-Default");
    return mat;
  }();
  return m;
}

}  // namespace engine
