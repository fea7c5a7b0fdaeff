/*
 * Turns scene components (sprites, masks, lines and meshes) into triangles for a RenderDevice and
 * keeps the state that orders them. Constructing a renderer adds it to a shared list and
 * destroying it takes it out, so other code can walk the live renderers and ask each for
 * ShouldDraw, bounds and its sorting values. A Draw call builds vertices in world space, tints
 * them with the material and passes them to RenderContext, which projects them to pixels for one
 * camera and forwards them to the device. Sorting layer names live in one shared list; renderers
 * and groups store the id found when their name was set, so layers need declaring before names are
 * assigned or loaded.
 */
#include "engine/render/Renderer.h"

#include <algorithm>
#include <map>

#include "engine/core/Registry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/log/Log.h"
#include "engine/render/Camera.h"
#include "render/AssetField.h"

namespace engine {

// ---------------------------------------------------------------------------------------------
// Sorting layers

namespace {
// A function-local static is built on first use, so the list is usable even from constructors that
// run before main.
std::vector<std::string>& LayerNames() {
  static std::vector<std::string> names{"Default"};
  return names;
}

// The pointers do not own their renderers; the Renderer constructor and destructor keep the list
// in step with what is alive.
std::vector<Renderer*>& Renderers() {
  static std::vector<Renderer*> renderers;
  return renderers;
}
uint64_t g_rendererSequence = 0;
}  // namespace

// Repeated names keep their first position, and "Default" is put in front when it is absent, so
// the list is never empty. Ids already stored in renderers and sorting groups are not recomputed
// here.
void SortingLayer::SetLayers(const std::vector<std::string>& namesInOrder) {
  auto& names = LayerNames();
  names.clear();
  for (const std::string& n : namesInOrder)
    if (std::find(names.begin(), names.end(), n) == names.end()) names.push_back(n);
  if (std::find(names.begin(), names.end(), "Default") == names.end()) names.insert(names.begin(), "Default");
}

// Ids are the position in the declared order, which is also the drawing value.
int SortingLayer::NameToID(const std::string& name) {
  // An unknown name gives 0, the same id as the first declared layer, so the result alone cannot
  // tell the two apart.
  auto& names = LayerNames();
  auto it = std::find(names.begin(), names.end(), name);
  return it == names.end() ? 0 : static_cast<int>(it - names.begin());
}

std::string SortingLayer::IDToName(int id) {
  auto& names = LayerNames();
  return id >= 0 && id < static_cast<int>(names.size()) ? names[id] : std::string();
}

int SortingLayer::GetLayerValueFromName(const std::string& name) {
  auto& names = LayerNames();
  auto it = std::find(names.begin(), names.end(), name);
  if (it == names.end()) return GetLayerValueFromID(0);
  return static_cast<int>(it - names.begin()) - GetLayerValueFromID(0);
}

int SortingLayer::GetLayerValueFromID(int id) {
  // Relative to Default, so layers declared before Default draw behind it.
  auto& names = LayerNames();
  // SetLayers guarantees that "Default" is present, so this search succeeds. With {"Back",
  // "Default", "Front"} def is 1 and ids 0, 1, 2 give -1, 0, 1; an id out of range gives 0, the
  // value of Default.
  int def = static_cast<int>(std::find(names.begin(), names.end(), "Default") - names.begin());
  if (id < 0 || id >= static_cast<int>(names.size())) return 0;
  return id - def;
}

// ---------------------------------------------------------------------------------------------
// Render context

RenderContext::RenderContext(RenderDevice& device, const Camera& camera, int targetWidth, int targetHeight)
    : m_device(device), m_camera(camera), m_worldToCamera(camera.worldToCameraMatrix()) {
  // orthographicSize is half the visible height in world units. With a 1920 by 1080 pixel rect,
  // size 5 and aspect 16:9, hy is 5 and hx about 8.89, so both scales come to 108 pixels per unit
  // and the offsets to the rect's centre, (960, 540).
  Rect pr = camera.pixelRect();
  float hy = camera.orthographicSize();
  float hx = hy * camera.aspect();
  // A camera with no extent gets scale 0, which puts every point at the centre of the rect instead
  // of dividing by zero.
  m_scaleX = hx != 0 ? pr.width / (2 * hx) : 0;
  m_scaleY = hy != 0 ? pr.height / (2 * hy) : 0;
  m_offsetX = pr.x + pr.width * 0.5f;
  m_offsetY = pr.y + pr.height * 0.5f;
}

// Camera-space depth is dropped here, so draw order has to come from the order of the calls.
Vector2 RenderContext::ToPixels(Vector3 world) const {
  Vector3 c = m_worldToCamera.MultiplyPoint3x4(world);
  return {m_offsetX + c.x * m_scaleX, m_offsetY + c.y * m_scaleY};
}

// m_scratch is reused by each Draw and DrawMask to save allocations. The device therefore has to
// finish with the vertices, or copy them, before the call returns.
void RenderContext::Draw(const WorldVertex* vertices, size_t count, const uint32_t* indices, size_t indexCount,
                         const Texture* texture, BlendMode blend) {
  m_scratch.resize(count);
  for (size_t i = 0; i < count; ++i)
    m_scratch[i] = {ToPixels(vertices[i].position), vertices[i].uv, vertices[i].color};
  DrawState st;
  st.texture = texture;
  // The mask test comes from the context's current fields, so the caller has to set mask and
  // maskBits before a renderer draws.
  st.mask = mask;
  st.maskBits = maskBits;
  st.blend = blend;
  m_device.DrawTriangles(m_scratch.data(), count, indices, indexCount, st);
}

void RenderContext::DrawMask(const WorldVertex* vertices, size_t count, const uint32_t* indices, size_t indexCount,
                             const Texture* texture, float alphaCutoff, uint8_t bit) {
  m_scratch.resize(count);
  for (size_t i = 0; i < count; ++i)
    m_scratch[i] = {ToPixels(vertices[i].position), vertices[i].uv, vertices[i].color};
  m_device.DrawMask(m_scratch.data(), count, indices, indexCount, texture, alphaCutoff, bit);
}

// ---------------------------------------------------------------------------------------------
// Renderer

Renderer::Renderer() : m_sequence(++g_rendererSequence) { Renderers().push_back(this); }

// Erasing shifts the later entries, so a loop over registered() must not destroy renderers as it
// goes; the order of the rest is kept.
Renderer::~Renderer() {
  auto& rs = Renderers();
  rs.erase(std::remove(rs.begin(), rs.end(), this), rs.end());
}

// This is the live list, not a copy: creating or destroying a renderer can invalidate iterators
// into it.
const std::vector<Renderer*>& Renderer::registered() { return Renderers(); }

// The name is kept even when no such layer exists and the id falls back to 0, so visiting the
// fields later still yields the name that was set.
void Renderer::SetSortingLayerName(std::string name) {
  m_sortingLayerId = SortingLayer::NameToID(name);
  m_sortingLayerName = std::move(name);
}

// The id is stored unchecked; one outside the declared layers leaves the name empty.
void Renderer::SetSortingLayerID(int id) {
  m_sortingLayerId = id;
  m_sortingLayerName = SortingLayer::IDToName(id);
}

// The first call replaces the shared material, or the default sprite one, with a private clone, so
// edits through the result do not reach other renderers. Later calls return that same clone. Even
// a caller that only wants to read triggers the clone.
std::shared_ptr<Material> Renderer::material() {
  if (!m_ownMaterial) {
    m_material = (m_material ? m_material : Material::defaultSprite())->Clone();
    m_ownMaterial = true;
  }
  return m_material;
}

bool Renderer::ShouldDraw() const {
  const GameObject* go = gameObject();
  return m_enabled && go && go->activeInHierarchy() && !isDestroying() && !go->isDestroying();
}

Color32 Renderer::TintWithMaterial(Color c) const {
  if (m_material) c = c * m_material->color();
  return Color32(c);  // clamps each channel
}

const Texture* Renderer::MaterialTexture() const { return m_material ? m_material->mainTexture().get() : nullptr; }

// Without a material the blend is Alpha; Opaque is not produced here.
BlendMode Renderer::MaterialBlend() const {
  return m_material && m_material->isAdditive() ? BlendMode::Additive : BlendMode::Alpha;
}

void Renderer::VisitFields(FieldVisitor& v) {
  Component::VisitFields(v);
  v.Field("enabled", m_enabled);
  v.Field("sortingOrder", m_sortingOrder);
  // The visitor may write to the fields it is given, so it gets a copy of the name. Only a changed
  // name goes through SetSortingLayerName, which keeps the id matched to it; an unchanged name
  // does not look up its id again.
  std::string layer = m_sortingLayerName;
  v.Field("sortingLayerName", layer);
  if (layer != m_sortingLayerName) SetSortingLayerName(layer);
  renderdetail::AssetField<Material> material(m_material);
  v.VisitAsset("material", material);
}

namespace {
// "ui/icons/star" gives "star"; a path without a slash comes back whole.
std::string LastComponent(const std::string& path) {
  auto slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}
}  // namespace

namespace {
// All four corners are transformed because a rotation can make any of them the extreme one: a unit
// square turned by 45 degrees needs a box about 1.41 wide.
Bounds WorldBoundsOf(const Transform* t, Vector2 lo, Vector2 hi) {
  Matrix4x4 m = t->localToWorldMatrix();
  Vector3 c[4] = {m.MultiplyPoint3x4({lo.x, lo.y, 0}), m.MultiplyPoint3x4({hi.x, lo.y, 0}),
                  m.MultiplyPoint3x4({hi.x, hi.y, 0}), m.MultiplyPoint3x4({lo.x, hi.y, 0})};
  Bounds b;
  // Starting from a real corner keeps the world origin out of the box.
  b.SetMinMax(c[0], c[0]);
  for (const Vector3& p : c) b.Encapsulate(p);
  return b;
}

// Two triangles sharing the diagonal from corner 0 to corner 2, for corners listed as (lo.x,
// lo.y), (hi.x, lo.y), (hi.x, hi.y), (lo.x, hi.y).
const uint32_t kQuadIndices[6] = {0, 1, 2, 0, 2, 3};

// The four world corners and texture coordinates of a sprite drawn between local lo and hi.
void SpriteQuad(const Transform* t, const Sprite& sprite, Vector2 lo, Vector2 hi, bool flipX, bool flipY,
                Color32 color, WorldVertex out[4]) {
  const Texture* tex = sprite.texture().get();
  // At least 1, so an empty texture cannot cause a division by zero. In a texture 256 wide, a rect
  // at x 64 with width 32 gives u from 0.25 to 0.375.
  float tw = tex ? static_cast<float>(std::max(1, tex->width())) : 1.0f;
  float th = tex ? static_cast<float>(std::max(1, tex->height())) : 1.0f;
  const Rect& tr = sprite.textureRect();
  float u0 = tr.x / tw, u1 = (tr.x + tr.width) / tw, v0 = tr.y / th, v1 = (tr.y + tr.height) / th;
  // Flips negate the local positions and leave the texture coordinates alone, so the picture
  // mirrors about the local origin. lo and hi must therefore arrive unflipped.
  float sx = flipX ? -1.0f : 1.0f, sy = flipY ? -1.0f : 1.0f;
  Matrix4x4 m = t->localToWorldMatrix();
  Vector2 local[4] = {{lo.x, lo.y}, {hi.x, lo.y}, {hi.x, hi.y}, {lo.x, hi.y}};
  Vector2 uv[4] = {{u0, v0}, {u1, v0}, {u1, v1}, {u0, v1}};
  for (int i = 0; i < 4; ++i)
    out[i] = {m.MultiplyPoint3x4({local[i].x * sx, local[i].y * sy, 0}), uv[i], color};
  KeepUnmirrored(sprite, out);
}
}  // namespace

// For sprites that must not appear mirrored, the sign of the cross product of the bottom and left
// edges tells whether flips and transform together reversed the quad. With only flipX, the edges
// (-1, 0) and (0, 1) give -1, so u is swapped between left and right and the picture reads
// normally again. Two reversals cancel out and leave the quad untouched.
void KeepUnmirrored(const Sprite& sprite, WorldVertex quad[4]) {
  if (!sprite.keepsUnmirrored()) return;
  Vector3 a = quad[1].position - quad[0].position, b = quad[3].position - quad[0].position;
  if (a.x * b.y - a.y * b.x >= 0) return;
  std::swap(quad[0].uv.x, quad[1].uv.x);
  std::swap(quad[3].uv.x, quad[2].uv.x);
}

// ---------------------------------------------------------------------------------------------
// SpriteRenderer

Vector2 SpriteRenderer::size() const {
  // Outside Simple mode the authored size counts even when there is no sprite.
  if (m_drawMode != SpriteDrawMode::Simple) return m_size;
  if (!m_sprite) return {0, 0};
  return m_sprite->localMax() - m_sprite->localMin();
}

// Needs a sprite; bounds() checks for one first. With pivot (0.5, 0) and size (2, 4) the corners
// are (-1, 0) and (1, 4). A flip swaps the two ends as well as negating them, so lo stays below
// hi: -1 to 3 becomes -3 to 1.
void SpriteRenderer::LocalCorners(Vector2& lo, Vector2& hi) const {
  if (m_drawMode != SpriteDrawMode::Simple) {
    Vector2 p = m_sprite->normalizedPivot();
    lo = {-p.x * m_size.x, -p.y * m_size.y};
    hi = {(1 - p.x) * m_size.x, (1 - p.y) * m_size.y};
  } else {
    lo = m_sprite->localMin();
    hi = m_sprite->localMax();
  }
  // Flipping mirrors about the pivot.
  if (m_flipX) std::swap(lo.x, hi.x), lo.x = -lo.x, hi.x = -hi.x;
  if (m_flipY) std::swap(lo.y, hi.y), lo.y = -lo.y, hi.y = -hi.y;
}

Bounds SpriteRenderer::bounds() const {
  // With no sprite the box still sits at the object's position when there is an object.
  if (!m_sprite || !gameObject()) {
    Bounds b;
    if (gameObject()) b.center = transform()->position();
    return b;
  }
  Vector2 lo, hi;
  LocalCorners(lo, hi);
  return WorldBoundsOf(transform(), lo, hi);
}

void SpriteRenderer::Draw(RenderContext& ctx) {
  if (!m_sprite) return;
  Vector2 lo, hi;
  // The corners are worked out again without flips instead of through LocalCorners, because
  // SpriteQuad and the sliced branch apply the flips themselves and a second flip would undo them.
  if (m_drawMode != SpriteDrawMode::Simple) {
    Vector2 p = m_sprite->normalizedPivot();
    lo = {-p.x * m_size.x, -p.y * m_size.y};
    hi = {(1 - p.x) * m_size.x, (1 - p.y) * m_size.y};
  } else {
    lo = m_sprite->localMin();
    hi = m_sprite->localMax();
  }
  const Vector4 border = m_sprite->border();
  // Sliced mode without a border has nothing to keep at fixed size, so it takes the single-quad
  // path like the other modes.
  const bool sliced = m_drawMode == SpriteDrawMode::Sliced && (border.x > 0 || border.y > 0 || border.z > 0 || border.w > 0);
  if (!sliced) {
    WorldVertex v[4];
    SpriteQuad(transform(), *m_sprite, lo, hi, m_flipX, m_flipY, TintWithMaterial(m_color), v);
    ctx.Draw(v, 4, kQuadIndices, 6, m_sprite->texture().get(), MaterialBlend());
    return;
  }
  // Nine slices: the corners keep their size in world units, the edges and middle stretch.
  WorldVertex corners[4];
  // Only the texture coordinates of this quad are used; its positions and colour are discarded.
  SpriteQuad(transform(), *m_sprite, lo, hi, false, false, {255, 255, 255, 255}, corners);
  Vector2 uvLo = corners[0].uv, uvHi = corners[2].uv;
  const float ppu = m_sprite->pixelsPerUnit();
  const Rect& rect = m_sprite->rect();
  // Borders go from pixels to a share of the sprite's rect and then to texture coordinates: 10
  // pixels of a 100 pixel rect spanning 0.5 in u gives 0.05.
  Vector4 bu{border.x / rect.width * (uvHi.x - uvLo.x), border.y / rect.height * (uvHi.y - uvLo.y),
             border.z / rect.width * (uvHi.x - uvLo.x), border.w / rect.height * (uvHi.y - uvLo.y)};
  std::vector<Vector2> pts, uvs;
  std::vector<uint32_t> idx;
  // Dividing by pixels per unit gives the border in local units, so 10 pixels at 100 per unit stay
  // 0.1 wide however large the sprite is drawn.
  SlicedQuads(lo, hi, {border.x / ppu, border.y / ppu, border.z / ppu, border.w / ppu}, uvLo, uvHi, bu, pts, uvs, idx);
  Matrix4x4 m = transform()->localToWorldMatrix();
  const float sx = m_flipX ? -1.0f : 1.0f, sy = m_flipY ? -1.0f : 1.0f;
  const Color32 c = TintWithMaterial(m_color);
  std::vector<WorldVertex> v(pts.size());
  for (size_t i = 0; i < pts.size(); ++i) v[i] = {m.MultiplyPoint3x4({pts[i].x * sx, pts[i].y * sy, 0}), uvs[i], c};
  ctx.Draw(v.data(), v.size(), idx.data(), idx.size(), m_sprite->texture().get(), MaterialBlend());
}

void SpriteRenderer::VisitFields(FieldVisitor& v) {
  Renderer::VisitFields(v);
  renderdetail::AssetField<Sprite> sprite(m_sprite, &m_missingSprite);
  v.VisitAsset("sprite", sprite);
  v.Field("color", m_color);
  v.Field("flipX", m_flipX);
  v.Field("flipY", m_flipY);
  int mi = static_cast<int>(m_maskInteraction);
  v.Field("maskInteraction", mi);
  // Values outside the enum's 0 to 2 are ignored and the previous setting stays.
  if (mi >= 0 && mi <= 2) m_maskInteraction = static_cast<SpriteMaskInteraction>(mi);
  int dm = static_cast<int>(m_drawMode);
  v.Field("drawMode", dm);
  if (dm >= 0 && dm <= 2) m_drawMode = static_cast<SpriteDrawMode>(dm);
  // Has to be visited before the placeholder below is made, since that reads m_size: a size of 2
  // by 3 gives 200 by 300 pixels.
  v.Field("size", m_size);
  // A sprite path with no picture: a placeholder of the authored size (the renderer's size
  // when set, else 100 pixels square), named after the picture.
  if (!m_sprite && !m_missingSprite.empty()) {
    Vector2 px = m_size.x > 0 && m_size.y > 0 ? m_size * 100.0f : Vector2{100, 100};
    m_sprite = Sprite::CreatePlaceholder(LastComponent(m_missingSprite), px);
  }
}

// ---------------------------------------------------------------------------------------------
// SpriteMask

bool SpriteMask::Affects(const Renderer& r) const {
  // Without a custom range the mask applies to every renderer. With one, the layer must match and
  // the back order is excluded while the front is included: back 0 and front 5 cover orders 1 to
  // 5.
  if (!m_customRange) return true;
  if (r.sortingLayerID() != sortingLayerID()) return false;
  return r.sortingOrder() > m_back && r.sortingOrder() <= m_front;
}

Bounds SpriteMask::bounds() const {
  if (!m_sprite || !gameObject()) return {};
  return WorldBoundsOf(transform(), m_sprite->localMin(), m_sprite->localMax());
}

// The caller picks the bit; the quad is unflipped and untinted, since its purpose is to mark the
// mask and not to show colour.
void SpriteMask::DrawMask(RenderContext& ctx, uint8_t bit) {
  if (!m_sprite) return;
  WorldVertex v[4];
  SpriteQuad(transform(), *m_sprite, m_sprite->localMin(), m_sprite->localMax(), false, false, {255, 255, 255, 255}, v);
  ctx.DrawMask(v, 4, kQuadIndices, 6, m_sprite->texture().get(), m_alphaCutoff, bit);
}

void SpriteMask::VisitFields(FieldVisitor& v) {
  Renderer::VisitFields(v);
  renderdetail::AssetField<Sprite> sprite(m_sprite, &m_missingSprite);
  v.VisitAsset("sprite", sprite);
  // A mask has no authored size, so its placeholder is always 100 pixels square.
  if (!m_sprite && !m_missingSprite.empty())
    m_sprite = Sprite::CreatePlaceholder(LastComponent(m_missingSprite), {100, 100});
  v.Field("alphaCutoff", m_alphaCutoff);
  v.Field("isCustomRangeActive", m_customRange);
  v.Field("frontSortingOrder", m_front);
  v.Field("backSortingOrder", m_back);
}

// ---------------------------------------------------------------------------------------------
// SortingGroup

void SortingGroup::SetSortingLayerName(std::string name) {
  // A group keeps its own layer name and id, following the same rule as Renderer: an unknown name
  // is kept with id 0.
  m_sortingLayerId = SortingLayer::NameToID(name);
  m_sortingLayerName = std::move(name);
}

void SortingGroup::VisitFields(FieldVisitor& v) {
  Behaviour::VisitFields(v);
  v.Field("sortingOrder", m_sortingOrder);
  std::string layer = m_sortingLayerName;
  v.Field("sortingLayerName", layer);
  if (layer != m_sortingLayerName) SetSortingLayerName(layer);
}

// ---------------------------------------------------------------------------------------------
// LineRenderer

void LineRenderer::SetPositionCount(int n) { m_positions.resize(static_cast<size_t>(std::max(0, n))); }

Vector3 LineRenderer::GetPosition(int i) const {
  if (i < 0 || i >= positionCount()) {
    Log::Error("LineRenderer.GetPosition: index " + std::to_string(i) + " out of " + std::to_string(positionCount()));
    return {};
  }
  return m_positions[static_cast<size_t>(i)];
}

void LineRenderer::SetPosition(int i, Vector3 p) {
  if (i < 0 || i >= positionCount()) {
    Log::Error("LineRenderer.SetPosition: index " + std::to_string(i) + " out of " + std::to_string(positionCount()));
    return;
  }
  m_positions[static_cast<size_t>(i)] = p;
}

// Returns a copy in either case, which lets Draw append and erase points without touching the
// stored ones.
std::vector<Vector3> LineRenderer::WorldPoints() const {
  if (m_useWorldSpace || !gameObject()) return m_positions;
  std::vector<Vector3> out;
  out.reserve(m_positions.size());
  Matrix4x4 m = transform()->localToWorldMatrix();
  for (const Vector3& p : m_positions) out.push_back(m.MultiplyPoint3x4(p));
  return out;
}

Bounds LineRenderer::bounds() const {
  std::vector<Vector3> pts = WorldPoints();
  Bounds b;
  if (pts.empty()) return b;
  b.SetMinMax(pts[0], pts[0]);
  for (const Vector3& p : pts) b.Encapsulate(p);
  // Half of the wider end, added on x and y only because the line is flat in z: widths 0.2 and 0.4
  // with multiplier 1 pad by 0.2.
  float w = std::max(m_startWidth, m_endWidth) * m_widthMultiplier * 0.5f;
  b.extents = b.extents + Vector3(w, w, 0);
  return b;
}

void LineRenderer::Draw(RenderContext& ctx) {
  std::vector<Vector3> pts = WorldPoints();
  // Closing the loop comes before the duplicates are dropped, so a line whose last point already
  // equals its first does not gain a zero-length segment.
  if (m_loop && pts.size() > 2) pts.push_back(pts.front());
  // Consecutive duplicates have no direction; drop them.
  pts.erase(std::unique(pts.begin(), pts.end()), pts.end());
  const size_t n = pts.size();
  if (n < 2) return;
  std::vector<float> along(n, 0.0f);
  for (size_t i = 1; i < n; ++i) along[i] = along[i - 1] + Vector2::Distance(pts[i - 1], pts[i]);
  // Lengths are measured in x and y, so points that differ only in z add up to 0; using 1 then
  // avoids a division by zero.
  const float total = along.back() > 0 ? along.back() : 1.0f;
  auto segDir = [&](size_t i) { return Vector2(pts[i + 1] - pts[i]).normalized(); };
  std::vector<WorldVertex> verts;
  verts.reserve(n * 2);
  for (size_t i = 0; i < n; ++i) {
    // The end points have one neighbour, so they use their only segment for both directions.
    Vector2 dPrev = i > 0 ? segDir(i - 1) : segDir(0);
    Vector2 dNext = i + 1 < n ? segDir(i) : segDir(n - 2);
    if (m_loop && (i == 0 || i == n - 1) && n > 2) {
      // The first and last points of a closed line coincide; giving both the closing and the
      // opening segment makes the two ends of the strip meet without a gap.
      dPrev = segDir(n - 2);
      dNext = segDir(0);
    }
    Vector2 tangent = (dPrev + dNext).normalized();
    // A line that doubles straight back has opposite directions that sum to zero, so the outgoing
    // one is used.
    if (tangent.sqrMagnitude() == 0) tangent = dNext;
    Vector2 normal{-tangent.y, tangent.x};
    Vector2 segNormal{-dNext.y, dNext.x};
    // Mitred join, limited so sharp corners do not spike.
    float cosHalf = std::max(0.3f, std::fabs(Vector2::Dot(normal, segNormal)));
    float t = along[i] / total;
    // Dividing by cosHalf widens the joint so the segments keep their thickness through a bend: at
    // a right angle cosHalf is about 0.71 and a half width of 0.5 becomes 0.71. The floor of 0.3
    // caps the widening at about 3.3 times.
    float halfWidth = Mathf::LerpUnclamped(m_startWidth, m_endWidth, t) * m_widthMultiplier * 0.5f / cosHalf;
    Color32 c = TintWithMaterial(Color::Lerp(m_startColor, m_endColor, t));
    Vector3 off{normal.x * halfWidth, normal.y * halfWidth, 0};
    // Each point adds two vertices, the +normal side at v = 1 and then the other at v = 0; the
    // index loop below relies on this pairing.
    verts.push_back({pts[i] + off, {t, 1}, c});
    verts.push_back({pts[i] - off, {t, 0}, c});
  }
  std::vector<uint32_t> idx;
  idx.reserve((n - 1) * 6);
  for (uint32_t i = 0; i + 1 < n; ++i) {
    // Segment i joins the pair at 2i to the next pair, so segment 1 uses vertices 2 to 5.
    uint32_t a = i * 2;
    idx.insert(idx.end(), {a, a + 1, a + 3, a, a + 3, a + 2});
  }
  ctx.Draw(verts.data(), verts.size(), idx.data(), idx.size(), MaterialTexture(), MaterialBlend());
}

void LineRenderer::VisitFields(FieldVisitor& v) {
  Renderer::VisitFields(v);
  v.Field("useWorldSpace", m_useWorldSpace);
  v.Field("loop", m_loop);
  v.Field("startWidth", m_startWidth);
  v.Field("endWidth", m_endWidth);
  v.Field("widthMultiplier", m_widthMultiplier);
  v.Field("startColor", m_startColor);
  v.Field("endColor", m_endColor);
  v.Field("positions", m_positions);
}

// ---------------------------------------------------------------------------------------------
// Meshes

std::shared_ptr<Mesh> MeshFilter::mesh() {
  // Creates an empty mesh on first use so callers can fill it in. Unlike Renderer::material(), an
  // existing mesh is returned as it is, without a clone.
  if (!m_mesh) m_mesh = std::make_shared<Mesh>();
  return m_mesh;
}

Bounds MeshRenderer::bounds() const {
  auto* filter = GetComponent<MeshFilter>();
  // The geometry comes from a MeshFilter on the same object; without one, or with an empty mesh,
  // the bounds are the default ones.
  if (!filter || !filter->sharedMesh() || filter->sharedMesh()->vertices.empty()) return {};
  Matrix4x4 m = transform()->localToWorldMatrix();
  const auto& vs = filter->sharedMesh()->vertices;
  Bounds b;
  Vector3 first = m.MultiplyPoint3x4(vs[0]);
  b.SetMinMax(first, first);
  for (const Vector3& p : vs) b.Encapsulate(m.MultiplyPoint3x4(p));
  return b;
}

void MeshRenderer::Draw(RenderContext& ctx) {
  auto* filter = GetComponent<MeshFilter>();
  if (!filter || !filter->sharedMesh()) return;
  const Mesh& mesh = *filter->sharedMesh();
  Matrix4x4 m = transform()->localToWorldMatrix();
  std::vector<WorldVertex> verts(mesh.vertices.size());
  for (size_t i = 0; i < verts.size(); ++i) {
    // The colour and uv arrays may be shorter than the vertex array; the vertices beyond them get
    // white and (0, 0).
    Color c = i < mesh.colors.size() ? mesh.colors[i] : Color::white();
    verts[i] = {m.MultiplyPoint3x4(mesh.vertices[i]), i < mesh.uv.size() ? mesh.uv[i] : Vector2{}, TintWithMaterial(c)};
  }
  std::vector<uint32_t> idx;
  idx.reserve(mesh.triangles.size());
  // A negative index becomes the largest unsigned value, which lies beyond the vertex count, so a
  // device that checks its indices, as SdlDevice does before drawing on the GPU, drops that
  // triangle.
  for (int t : mesh.triangles) idx.push_back(t < 0 ? UINT32_MAX : static_cast<uint32_t>(t));
  ctx.Draw(verts.data(), verts.size(), idx.data(), idx.size(), MaterialTexture(), MaterialBlend());
}

}  // namespace engine
