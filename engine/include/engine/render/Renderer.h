#pragma once
// Renderers: components that draw. All of them sort together per camera by
//   sorting layer, sorting order, distance along the camera's axis (farther first),
//   creation order,
// where everything under an enabled SortingGroup sorts as one unit at the group's place and
// then among itself by the same keys.
//
// Other modules (particles, armatures, vector pictures, UI) draw by deriving from Renderer
// and implementing Draw(), emitting world-space triangles into the RenderContext.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/Sprite.h"

namespace engine {

class Camera;
class SortingGroup;

// Receivers of camera visibility changes: a behaviour implementing this on the object of a
// renderer hears when the renderer starts or stops being seen by any camera (checked after
// each frame's drawing).
class IBecameVisible {
 public:
  virtual ~IBecameVisible() = default;
  virtual void OnBecameVisible() {}
  virtual void OnBecameInvisible() {}
};

enum class SpriteMaskInteraction { None = 0, VisibleInsideMask = 1, VisibleOutsideMask = 2 };

// Named sorting layers in drawing order; "Default" (id 0) always exists. Unknown names sort
// as Default.
class SortingLayer {
 public:
  static void SetLayers(const std::vector<std::string>& namesInOrder);
  static int NameToID(const std::string& name);
  static std::string IDToName(int id);
  static int GetLayerValueFromName(const std::string& name);
  static int GetLayerValueFromID(int id);
};

struct WorldVertex {
  Vector3 position;
  Vector2 uv;
  Color32 color{255, 255, 255, 255};
};

// For a sprite that keeps unmirrored: when the quad (corners lower-left, lower-right,
// upper-right, upper-left of the picture) comes out mirrored on the xy plane, its texture
// coordinates are mirrored back, so the picture reads the right way while it stays in place.
void KeepUnmirrored(const Sprite& sprite, WorldVertex quad[4]);

// What a renderer draws into while a camera renders.
class RenderContext {
 public:
  RenderContext(RenderDevice& device, const Camera& camera, int targetWidth, int targetHeight);
  const Camera& camera() const { return m_camera; }
  RenderDevice& device() { return m_device; }
  // World -> target pixels.
  Vector2 ToPixels(Vector3 world) const;
  void Draw(const WorldVertex* vertices, size_t count, const uint32_t* indices, size_t indexCount,
            const Texture* texture, BlendMode blend = BlendMode::Alpha);
  void DrawMask(const WorldVertex* vertices, size_t count, const uint32_t* indices, size_t indexCount,
                const Texture* texture, float alphaCutoff, uint8_t bit);
  // Mask state for the renderer being drawn (set by the render system).
  MaskTest mask = MaskTest::None;
  uint8_t maskBits = 0;

 private:
  RenderDevice& m_device;
  const Camera& m_camera;
  Matrix4x4 m_worldToCamera;
  float m_scaleX, m_scaleY, m_offsetX, m_offsetY;
  std::vector<RenderVertex> m_scratch;
};

class Renderer : public Component {
 public:
  ~Renderer() override;

  bool enabled() const { return m_enabled; }
  void SetEnabled(bool e) { m_enabled = e; }
  int sortingOrder() const { return m_sortingOrder; }
  void SetSortingOrder(int order) { m_sortingOrder = order; }
  const std::string& sortingLayerName() const { return m_sortingLayerName; }
  void SetSortingLayerName(std::string name);
  int sortingLayerID() const { return m_sortingLayerId; }
  void SetSortingLayerID(int id);

  // The shared material; material() makes a per-renderer copy on first use, as edits to
  // it must not reach other renderers.
  std::shared_ptr<Material> sharedMaterial() const { return m_material; }
  void SetSharedMaterial(std::shared_ptr<Material> m) { m_material = std::move(m); m_ownMaterial = false; }
  std::shared_ptr<Material> material();
  void SetMaterial(std::shared_ptr<Material> m) { SetSharedMaterial(std::move(m)); }

  // World bounds of what it draws.
  virtual Bounds bounds() const { return {}; }
  // Seen by some camera in the last drawn frame.
  bool isVisible() const { return m_visible; }
  virtual SpriteMaskInteraction maskInteraction() const { return SpriteMaskInteraction::None; }

  // Emits geometry; the render system sets ctx.mask first.
  virtual void Draw(RenderContext& ctx) = 0;
  // Renderers whose bounds do not describe what they draw return true to skip culling.
  virtual bool alwaysDraw() const { return false; }
  // Drawn only when enabled, active in the hierarchy and not being destroyed.
  bool ShouldDraw() const;

  // Every renderer alive, in creation order.
  static const std::vector<Renderer*>& registered();

  void VisitFields(FieldVisitor& visitor) override;

 protected:
  Renderer();
  Color32 TintWithMaterial(Color c) const;
  const Texture* MaterialTexture() const;
  BlendMode MaterialBlend() const;

 private:
  friend class RenderSystem;
  bool m_enabled = true;
  int m_sortingOrder = 0;
  int m_sortingLayerId = 0;
  std::string m_sortingLayerName = "Default";
  std::shared_ptr<Material> m_material;
  bool m_ownMaterial = false;
  bool m_visible = false;
  bool m_seenThisFrame = false;
  uint64_t m_sequence = 0;
};

enum class SpriteDrawMode { Simple = 0, Sliced = 1, Tiled = 2 };

class SpriteRenderer : public Renderer {
 public:
  SpriteRenderer() = default;
  const std::shared_ptr<Sprite>& sprite() const { return m_sprite; }
  void SetSprite(std::shared_ptr<Sprite> s) {
    m_sprite = std::move(s);
    m_missingSprite.clear();
  }
  // Alpha and channels outside 0..1 are kept as set and clamped when drawn.
  Color color() const { return m_color; }
  void SetColor(Color c) { m_color = c; }
  bool flipX() const { return m_flipX; }
  void SetFlipX(bool f) { m_flipX = f; }
  bool flipY() const { return m_flipY; }
  void SetFlipY(bool f) { m_flipY = f; }
  SpriteMaskInteraction maskInteraction() const override { return m_maskInteraction; }
  void SetMaskInteraction(SpriteMaskInteraction m) { m_maskInteraction = m; }
  // Simple draws the sprite at its own size; the other modes stretch it to size().
  SpriteDrawMode drawMode() const { return m_drawMode; }
  void SetDrawMode(SpriteDrawMode m) { m_drawMode = m; }
  Vector2 size() const;
  void SetSize(Vector2 s) { m_size = s; }

  Bounds bounds() const override;
  void Draw(RenderContext& ctx) override;
  void VisitFields(FieldVisitor& visitor) override;

 private:
  void LocalCorners(Vector2& lo, Vector2& hi) const;
  std::shared_ptr<Sprite> m_sprite;
  std::string m_missingSprite;  // authored path with no picture: drawn as a placeholder
  Color m_color = Color::white();
  bool m_flipX = false, m_flipY = false;
  SpriteMaskInteraction m_maskInteraction = SpriteMaskInteraction::None;
  SpriteDrawMode m_drawMode = SpriteDrawMode::Simple;
  Vector2 m_size{0, 0};
};

// Marks where VisibleInsideMask / VisibleOutsideMask sprites show: wherever its sprite is at
// least alphaCutoff opaque. Without a custom range it applies to every sprite the camera
// draws; with one, to sprites of its sorting layer whose order lies in (back, front].
class SpriteMask : public Renderer {
 public:
  SpriteMask() = default;
  const std::shared_ptr<Sprite>& sprite() const { return m_sprite; }
  void SetSprite(std::shared_ptr<Sprite> s) {
    m_sprite = std::move(s);
    m_missingSprite.clear();
  }
  float alphaCutoff() const { return m_alphaCutoff; }
  void SetAlphaCutoff(float a) { m_alphaCutoff = a; }
  bool isCustomRangeActive() const { return m_customRange; }
  void SetIsCustomRangeActive(bool v) { m_customRange = v; }
  int frontSortingOrder() const { return m_front; }
  void SetFrontSortingOrder(int v) { m_front = v; }
  int backSortingOrder() const { return m_back; }
  void SetBackSortingOrder(int v) { m_back = v; }
  bool Affects(const Renderer& r) const;

  Bounds bounds() const override;
  void Draw(RenderContext& ctx) override {}  // masks draw through DrawMask
  void DrawMask(RenderContext& ctx, uint8_t bit);
  void VisitFields(FieldVisitor& visitor) override;

 private:
  std::shared_ptr<Sprite> m_sprite;
  std::string m_missingSprite;
  float m_alphaCutoff = 0.2f;
  bool m_customRange = false;
  int m_front = 0, m_back = 0;
};

// Sorts its object's renderers (and those of all descendants) as one unit.
class SortingGroup : public Behaviour {
 public:
  int sortingOrder() const { return m_sortingOrder; }
  void SetSortingOrder(int order) { m_sortingOrder = order; }
  const std::string& sortingLayerName() const { return m_sortingLayerName; }
  void SetSortingLayerName(std::string name);
  int sortingLayerID() const { return m_sortingLayerId; }
  void VisitFields(FieldVisitor& visitor) override;

 private:
  int m_sortingOrder = 0;
  int m_sortingLayerId = 0;
  std::string m_sortingLayerName = "Default";
};

enum class LineAlignment { View = 0, TransformZ = 1 };

class LineRenderer : public Renderer {
 public:
  LineRenderer() = default;
  int positionCount() const { return static_cast<int>(m_positions.size()); }
  void SetPositionCount(int n);
  Vector3 GetPosition(int i) const;
  void SetPosition(int i, Vector3 p);
  void SetPositions(const std::vector<Vector3>& ps) { m_positions = ps; }
  const std::vector<Vector3>& positions() const { return m_positions; }
  bool useWorldSpace() const { return m_useWorldSpace; }
  void SetUseWorldSpace(bool w) { m_useWorldSpace = w; }
  bool loop() const { return m_loop; }
  void SetLoop(bool l) { m_loop = l; }
  float startWidth() const { return m_startWidth; }
  void SetStartWidth(float w) { m_startWidth = w; }
  float endWidth() const { return m_endWidth; }
  void SetEndWidth(float w) { m_endWidth = w; }
  float widthMultiplier() const { return m_widthMultiplier; }
  void SetWidthMultiplier(float w) { m_widthMultiplier = w; }
  Color startColor() const { return m_startColor; }
  void SetStartColor(Color c) { m_startColor = c; }
  Color endColor() const { return m_endColor; }
  void SetEndColor(Color c) { m_endColor = c; }
  int numCapVertices() const { return m_capVertices; }
  void SetNumCapVertices(int n) { m_capVertices = n; }
  int numCornerVertices() const { return m_cornerVertices; }
  void SetNumCornerVertices(int n) { m_cornerVertices = n; }

  Bounds bounds() const override;
  void Draw(RenderContext& ctx) override;
  void VisitFields(FieldVisitor& visitor) override;

 private:
  std::vector<Vector3> WorldPoints() const;
  std::vector<Vector3> m_positions{{0, 0, 0}, {0, 0, 1}};
  bool m_useWorldSpace = true;
  bool m_loop = false;
  float m_startWidth = 1, m_endWidth = 1, m_widthMultiplier = 1;
  Color m_startColor = Color::white(), m_endColor = Color::white();
  int m_capVertices = 0, m_cornerVertices = 0;
};

class MeshFilter : public Component {
 public:
  const std::shared_ptr<Mesh>& sharedMesh() const { return m_mesh; }
  void SetSharedMesh(std::shared_ptr<Mesh> m) { m_mesh = std::move(m); }
  // The mesh to edit; made on first use when there is none.
  std::shared_ptr<Mesh> mesh();
  void SetMesh(std::shared_ptr<Mesh> m) { m_mesh = std::move(m); }

 private:
  std::shared_ptr<Mesh> m_mesh;
};

// Draws the MeshFilter's mesh on the same object with its material's colour and texture.
class MeshRenderer : public Renderer {
 public:
  Bounds bounds() const override;
  void Draw(RenderContext& ctx) override;
};

}  // namespace engine
