/*
 * Draws a vector picture as tinted triangles placed by the object's transform. The setters and
 * VisitFields only mark the converted copy stale; localPicture rebuilds it on the next request
 * from bounds or Draw. Any new code that changes the asset, scale or pivot must clear m_localValid
 * as well.
 */
#include "engine/vector/VectorRenderer.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace engine {

void VectorRenderer::SetPicture(std::shared_ptr<VectorPictureAsset> asset) {
  m_asset = std::move(asset);
  m_localValid = false;
}

void VectorRenderer::SetPixelsPerUnit(float ppu) {
  // The negated test also rejects NaN; the previous scale then stays in force.
  if (!(ppu > 0)) return;
  m_pixelsPerUnit = ppu;
  m_localValid = false;
}

void VectorRenderer::SetPivot(Vector2 pivot) {
  m_pivot = pivot;
  m_localValid = false;
}

void VectorRenderer::UpdateMaterials() {
  m_drawOpaque = m_opaque;
  m_drawTransparent = m_transparent;
}

const VectorPicture* VectorRenderer::localPicture() const {
  if (!m_asset) return nullptr;
  if (!m_localValid) {
    // The document's y runs down; the pivot is given from the bottom.
    m_local = m_asset->Local(m_pixelsPerUnit, {m_pivot.x, 1.0f - m_pivot.y});
    m_localValid = true;
  }
  // This points at the cached member, whose contents are replaced by the next rebuild.
  return &m_local;
}

Bounds VectorRenderer::bounds() const {
  const VectorPicture* pic = localPicture();
  if (!pic || !transform()) return {};
  Rect r = pic->ContentBounds();
  Matrix4x4 m = transform()->localToWorldMatrix();
  // All four corners are needed under rotation: a 2 by 2 square turned 45 degrees about its centre
  // has two opposite corners on one vertical line, which alone would give zero width.
  Bounds b(m.MultiplyPoint3x4({r.xMin(), r.yMin(), 0}), Vector3::zero());
  b.Encapsulate(m.MultiplyPoint3x4({r.xMax(), r.yMin(), 0}));
  b.Encapsulate(m.MultiplyPoint3x4({r.xMin(), r.yMax(), 0}));
  b.Encapsulate(m.MultiplyPoint3x4({r.xMax(), r.yMax(), 0}));
  return b;
}

void VectorRenderer::Draw(RenderContext& ctx) {
  const VectorPicture* pic = localPicture();
  if (!pic || !transform()) return;
  Matrix4x4 m = transform()->localToWorldMatrix();
  // Shapes are submitted in stored order, so later ones land on top, matching PickTopmost.
  for (const VectorShape& s : pic->shapes) {
    if (s.indices.empty()) continue;
    const std::shared_ptr<Material>& mat = s.fill.a >= 1.0f ? m_drawOpaque : m_drawTransparent;
    Color c = s.fill * m_color;
    if (mat) c = c * mat->color();
    Color32 c32 = TintWithMaterial(c);
    if (c32.a == 0) continue;
    // The buffer is refilled per shape because indices count from that shape's own first vertex.
    m_scratch.clear();
    m_scratch.reserve(s.vertices.size());
    for (const Vector2& v : s.vertices) m_scratch.push_back({m.MultiplyPoint3x4({v.x, v.y, 0}), {0, 0}, c32});
    ctx.Draw(m_scratch.data(), m_scratch.size(), s.indices.data(), s.indices.size(), nullptr, MaterialBlend());
  }
}

void VectorRenderer::VisitFields(FieldVisitor& v) {
  Renderer::VisitFields(v);
  v.Field("picture", m_asset);
  v.Field("color", m_color);
  v.Field("pixelsPerUnit", m_pixelsPerUnit);
  v.Field("pivot", m_pivot);
  // The visitor receives the fields directly, bypassing the setters, so the scale check and
  // invalidation are repeated here.
  if (!(m_pixelsPerUnit > 0)) m_pixelsPerUnit = 100.0f;
  m_localValid = false;
}

void RegisterVectorTypes(Registry& registry) {
  registry.Register<VectorRenderer>("VectorRenderer");
  RegisterVectorAssets();
}

}  // namespace engine
