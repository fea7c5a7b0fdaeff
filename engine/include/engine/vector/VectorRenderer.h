#pragma once
// Draws a vector picture asset: each shape's triangles in its own fill colour times the tint
// (and the material colour), sorted like every other renderer. It also offers its picture, in
// local units, to a MeshCollider on the same object.
//
// Local units: pixelsPerUnit document units make one unit; the pivot is a fraction of the
// picture's view box with (0, 0) its bottom-left and (1, 1) its top-right corner as seen.
#include <memory>

#include "engine/physics/Physics.h"
#include "engine/render/Renderer.h"
#include "engine/vector/VectorAsset.h"

namespace engine {

class VectorRenderer : public Renderer, public IColliderMeshSource {
 public:
  VectorRenderer() = default;

  const std::shared_ptr<VectorPictureAsset>& picture() const { return m_asset; }
  void SetPicture(std::shared_ptr<VectorPictureAsset> asset);
  // Tint multiplied into every shape's colour.
  Color color() const { return m_color; }
  void SetColor(Color c) { m_color = c; }
  float pixelsPerUnit() const { return m_pixelsPerUnit; }
  void SetPixelsPerUnit(float ppu);
  Vector2 pivot() const { return m_pivot; }
  void SetPivot(Vector2 pivot);

  // The two materials the picture is drawn with (opaque shapes, translucent shapes). Until
  // UpdateMaterials runs, drawing keeps the materials it had.
  const std::shared_ptr<Material>& opaqueMaterial() const { return m_opaque; }
  void SetOpaqueMaterial(std::shared_ptr<Material> m) { m_opaque = std::move(m); }
  const std::shared_ptr<Material>& transparentMaterial() const { return m_transparent; }
  void SetTransparentMaterial(std::shared_ptr<Material> m) { m_transparent = std::move(m); }
  void UpdateMaterials();

  // The picture in local units, or nullptr without one.
  const VectorPicture* localPicture() const;
  const VectorPicture* colliderPicture() const override { return localPicture(); }

  Bounds bounds() const override;
  void Draw(RenderContext& ctx) override;
  void VisitFields(FieldVisitor& visitor) override;

 private:
  std::shared_ptr<VectorPictureAsset> m_asset;
  Color m_color = Color::white();
  float m_pixelsPerUnit = 100.0f;
  Vector2 m_pivot{0.5f, 0.5f};
  std::shared_ptr<Material> m_opaque, m_transparent;
  std::shared_ptr<Material> m_drawOpaque, m_drawTransparent;  // in effect since UpdateMaterials
  mutable VectorPicture m_local;
  mutable bool m_localValid = false;
  std::vector<WorldVertex> m_scratch;
};

// Registers VectorRenderer and the ".svg" asset loader.
void RegisterVectorTypes(Registry& registry);

}  // namespace engine
