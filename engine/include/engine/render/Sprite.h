#pragma once
// Sprites, meshes and materials: shared, immutable-once-loaded assets (std::shared_ptr).
//
// A Sprite is a rectangle of a texture with a pivot and a pixels-per-unit scale. A sprite
// whose picture file is absent is a placeholder: it keeps the authored size and name, and
// draws as a tinted box with its name on it, so content without art stays visible.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/math/Bounds.h"
#include "engine/math/Math.h"
#include "engine/render/Texture.h"

namespace engine {

class Sprite : public Object {
 public:
  // pivot is normalised (0..1 of the rect, (0.5, 0.5) the centre). A null texture or an
  // empty rect gives null, as the engine refuses such sprites.
  static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture> texture, Rect rect, Vector2 pivot,
                                        float pixelsPerUnit = 100.0f);
  // The stand-in for a picture that is missing: sizePixels is the authored size.
  static std::shared_ptr<Sprite> CreatePlaceholder(const std::string& name, Vector2 sizePixels,
                                                   Vector2 pivot = {0.5f, 0.5f}, float pixelsPerUnit = 100.0f);

  const std::shared_ptr<Texture>& texture() const { return m_texture; }
  // Rectangle in authored pixels (for a placeholder, the authored size at the origin).
  const Rect& rect() const { return m_rect; }
  // Rectangle of the texture actually sampled, in texture pixels.
  const Rect& textureRect() const { return m_textureRect; }
  // Pivot in pixels from the rect's lower-left corner, and normalised.
  Vector2 pivot() const { return {m_pivot.x * m_rect.width, m_pivot.y * m_rect.height}; }
  Vector2 normalizedPivot() const { return m_pivot; }
  float pixelsPerUnit() const { return m_ppu; }
  bool isPlaceholder() const { return m_placeholder; }
  // A picture with writing on it (a placeholder with its name): drawn the right way round when
  // its renderer, armature or transform mirrors it; only its place is mirrored.
  bool keepsUnmirrored() const { return m_noMirror; }
  void SetKeepsUnmirrored(bool keep) { m_noMirror = keep; }
  // Nine-slice borders in pixels: x left, y bottom, z right, w top (zero: not sliced).
  Vector4 border() const { return m_border; }
  void SetBorder(Vector4 b) { m_border = b; }
  // Local bounds in world units (pivot at the origin).
  Bounds bounds() const;
  // Local corners in units: lower-left and upper-right, before flipping.
  Vector2 localMin() const;
  Vector2 localMax() const;

 private:
  Sprite() = default;
  std::shared_ptr<Texture> m_texture;
  Rect m_rect;
  Rect m_textureRect;
  Vector2 m_pivot{0.5f, 0.5f};
  float m_ppu = 100.0f;
  bool m_placeholder = false;
  bool m_noMirror = false;
  Vector4 m_border;
};

// Nine-slice geometry: the rectangle lo..hi split by the border widths (in the same units),
// texture coordinates split by the border fractions of the sprite. Borders wider than the
// rectangle are shrunk in proportion. Appends 16 points and 54 indices.
void SlicedQuads(Vector2 lo, Vector2 hi, Vector4 borderUnits, Vector2 uvLo, Vector2 uvHi, Vector4 borderUv,
                 std::vector<Vector2>& points, std::vector<Vector2>& uvs, std::vector<uint32_t>& indices);

// A placeholder picture: a tinted box with a border and the name written on it. The tint is
// derived from the name so neighbouring placeholders are told apart. Large sizes are drawn
// at a reduced resolution (the sprite keeps its authored size).
std::shared_ptr<Texture2D> MakePlaceholderTexture(const std::string& name, int widthPixels, int heightPixels);
Color32 PlaceholderTint(const std::string& name);

class Mesh : public Object {
 public:
  Mesh() = default;
  std::vector<Vector3> vertices;
  std::vector<Vector2> uv;
  std::vector<Color> colors;      // empty = white
  std::vector<int> triangles;     // index triples
  void Clear() {
    vertices.clear();
    uv.clear();
    colors.clear();
    triangles.clear();
  }
  // Unity-style setters, for code written that way.
  void SetVertices(std::vector<Vector3> v) { vertices = std::move(v); }
  void SetUVs(std::vector<Vector2> v) { uv = std::move(v); }
  void SetColors(std::vector<Color> c) { colors = std::move(c); }
  void SetTriangles(std::vector<int> t) { triangles = std::move(t); }
  Bounds bounds() const;
};

// A material: a colour, a main texture and the shader name. Only the shader features the
// game uses are honoured: tint and texture, and additive blending for shader names that say
// "Additive".
class Material : public Object {
 public:
  Material() = default;
  explicit Material(std::string shaderName) : m_shader(std::move(shaderName)) {}
  const Color& color() const { return m_color; }
  void SetColor(Color c) { m_color = c; }
  const std::shared_ptr<Texture>& mainTexture() const { return m_texture; }
  void SetMainTexture(std::shared_ptr<Texture> t) { m_texture = std::move(t); }
  const std::string& shaderName() const { return m_shader; }
  void SetShaderName(std::string s) { m_shader = std::move(s); }
  int renderQueue() const { return m_renderQueue; }
  void SetRenderQueue(int q) { m_renderQueue = q; }
  bool isAdditive() const;
  // Copy for per-renderer edits (a renderer's material() instance).
  std::shared_ptr<Material> Clone() const;
  static std::shared_ptr<Material> defaultSprite();

 private:
  Color m_color = Color::white();
  std::shared_ptr<Texture> m_texture;
  std::string m_shader = "Sprites/Default";
  int m_renderQueue = 3000;
};

}  // namespace engine
