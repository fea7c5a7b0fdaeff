/*
 * Implements the interface layer: canvases, graphics, pointer events, selectables, scrolling and
 * layout. Canvases and event systems enter themselves in static lists when constructed. Drawing
 * and hit testing take the enabled root canvases from there, lay them out with UpdateLayout and
 * walk the transform tree parents first; hit testing reads that order backwards, so what is drawn
 * last is hit first. In the input phase the current EventSystem turns touches into raycasts, finds
 * handler components up the tree and sends them events. InstallUIModule connects these paths to
 * the renderer and the frame loop.
 */
#include "engine/ui/UI.h"
#include "engine/ui/RichText.h"

#include "engine/input/InputSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/FrameLoop.h"
#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/log/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Renderer.h"
#include "render/AssetField.h"

namespace engine {

using namespace UI;

namespace {

// Holds raw pointers in construction order. The Canvas constructor and destructor keep the list in
// step, so an entry is dropped before its memory goes.
std::vector<Canvas*>& Canvases() {
  static std::vector<Canvas*> canvases;
  return canvases;
}
std::vector<EventSystem*>& EventSystems() {
  static std::vector<EventSystem*> systems;
  return systems;
}

// Code that walks components uses this test so that a behaviour already marked for destruction
// counts as absent while its pointer is still valid.
bool LiveAndEnabled(const Behaviour* b) { return b && !b->isDestroying() && b->isActiveAndEnabled(); }

// Nearest enabled canvas group values above (and on) an object.
void GroupState(const GameObject* go, float& alpha, bool& interactable, bool& blocks) {
  alpha = 1;
  interactable = blocks = true;
  for (const Transform* t = go ? go->transform() : nullptr; t; t = t->parent()) {
    for (CanvasGroup* g : t->gameObject()->GetComponents<CanvasGroup>()) {
      // Enabled groups combine up to the root: alphas multiply, so 0.5 inside 0.5 gives 0.25, and
      // a single group with interactable or blocksRaycasts off switches that off for everything
      // below it.
      if (!LiveAndEnabled(g)) continue;
      alpha *= g->alpha();
      interactable = interactable && g->interactable();
      blocks = blocks && g->blocksRaycasts();
    }
  }
}

template <class Handler>
Handler* HandlerOn(GameObject* go) {
  if (!go) return nullptr;
  for (Handler* h : go->GetComponents<Handler>()) {
    // Handler is an interface and may sit on something that is not a Behaviour. Such a handler has
    // no enabled state and is accepted as it is.
    auto* b = dynamic_cast<Behaviour*>(h);
    if (!b || LiveAndEnabled(b)) return h;
  }
  return nullptr;
}

// The nearest object, from go up through its ancestors, with an enabled Handler.
template <class Handler>
GameObject* HandlerTarget(GameObject* go) {
  for (Transform* t = go ? go->transform() : nullptr; t; t = t->parent())
    if (HandlerOn<Handler>(t->gameObject())) return t->gameObject();
  return nullptr;
}

// Calls the enabled handlers on go itself and does not climb to its ancestors, so callers first
// pick the object with HandlerTarget.
template <class Handler, class Fn>
void Send(GameObject* go, Fn&& fn) {
  if (!go) return;
  Ref<GameObject> alive = go;
  for (Handler* h : go->GetComponents<Handler>()) {
    // A handler may destroy the object, after which the remaining pointers in this list would
    // refer to freed components.
    if (!alive) return;
    auto* b = dynamic_cast<Behaviour*>(h);
    if (b && !LiveAndEnabled(b)) continue;
    fn(*h);
  }
}

// A canvas object that has a plain Transform gets its RectTransform here, on its first layout.
RectTransform* EnsureRect(GameObject* go) {
  if (auto* rt = dynamic_cast<RectTransform*>(go->transform())) return rt;
  return go->AddComponent<RectTransform>();
}

// Parents come before children and siblings go in index order, which is also the order of drawing.
// An inactive object hides its whole subtree, while a disabled graphic hides just itself.
void CollectGraphics(const Transform* t, std::vector<Graphic*>& out) {
  const GameObject* go = t->gameObject();
  if (!go->activeSelf() || go->isDestroying()) return;
  for (Graphic* g : go->GetComponents<Graphic>())
    if (LiveAndEnabled(g)) out.push_back(g);
  for (int i = 0; i < t->childCount(); ++i) CollectGraphics(t->GetChild(i), out);
}

std::vector<Canvas*> RootCanvasesSorted() {
  std::vector<Canvas*> out;
  for (Canvas* c : Canvases())
    if (LiveAndEnabled(c) && c->isRootCanvas()) out.push_back(c);
  // A stable sort keeps canvases with equal sorting order in construction order, so their stacking
  // does not change from frame to frame.
  std::stable_sort(out.begin(), out.end(), [](Canvas* a, Canvas* b) { return a->sortingOrder() < b->sortingOrder(); });
  return out;
}

// Screen (target pixel) rectangle a graphic is clipped to by the masks above it; false when
// nothing clips it. `toPixels` maps world points to target pixels.
template <class ToPixels>
bool MaskClipFrom(const Transform* start, ToPixels&& toPixels, Rect& clip) {
  bool any = false;
  // Starts as an unbounded rectangle that each mask on the way up can only shrink.
  float x0 = -Mathf::Infinity, y0 = -Mathf::Infinity, x1 = Mathf::Infinity, y1 = Mathf::Infinity;
  for (const Transform* t = start; t; t = t->parent()) {
    const GameObject* go = t->gameObject();
    auto* rm = go->GetComponent<RectMask2D>();
    auto* m = go->GetComponent<Mask>();
    // Mask and RectMask2D are treated alike here: both clip to the rectangle of their object,
    // whatever picture the Mask's graphic shows.
    if (!(rm && LiveAndEnabled(rm)) && !(m && LiveAndEnabled(m))) continue;
    auto* rt = dynamic_cast<const RectTransform*>(t);
    if (!rt) continue;
    Vector3 corners[4];
    rt->GetWorldCorners(corners);
    float a0 = Mathf::Infinity, b0 = Mathf::Infinity, a1 = -Mathf::Infinity, b1 = -Mathf::Infinity;
    for (const Vector3& c : corners) {
      Vector2 p = toPixels(c);
      // Takes the axis-aligned bounds of the projected corners. A 100 by 100 mask turned by 45
      // degrees therefore clips to a square of about 141 pixels.
      a0 = std::min(a0, p.x), b0 = std::min(b0, p.y), a1 = std::max(a1, p.x), b1 = std::max(b1, p.y);
    }
    x0 = std::max(x0, a0), y0 = std::max(y0, b0), x1 = std::min(x1, a1), y1 = std::min(y1, b1);
    any = true;
  }
  // Masks that do not overlap give a zero-sized clip and still return true, which means nothing is
  // visible, as opposed to false for not clipped.
  if (any) clip = Rect(x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0));
  return any;
}

// Starts at the parent, so a mask does not clip the graphic on its own object.
template <class ToPixels>
bool MaskClip(const Graphic& g, ToPixels&& toPixels, Rect& clip) {
  return MaskClipFrom(g.transform()->parent(), std::forward<ToPixels>(toPixels), clip);
}

// Zero means not registered yet; InstallUIModule relies on that to tell a first call from a
// repeated one.
int g_overlayId = 0;
int g_inputHook = 0;

}  // namespace

// ---- Canvas ---------------------------------------------------------------------------------

Canvas::Canvas() { Canvases().push_back(this); }
Canvas::~Canvas() { std::erase(Canvases(), this); }
const std::vector<Canvas*>& Canvas::registered() { return Canvases(); }

float Canvas::scaleFactor() const {
  const GameObject* go = gameObject();
  auto* scaler = go ? go->GetComponent<CanvasScaler>() : nullptr;
  if (!scaler || !LiveAndEnabled(scaler)) return 1.0f;
  float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
  // A canvas tied to a camera scales by that camera's pixel rectangle, so one shown in half the
  // screen is fitted to that half.
  if (m_renderMode == RenderMode::ScreenSpaceCamera && m_worldCamera) {
    Rect pr = m_worldCamera->pixelRect();
    w = pr.width;
    h = pr.height;
  }
  return scaler->ComputeScale(w, h);
}

// Disabled canvases higher up are ignored, so switching off the outer Canvas component makes the
// nested canvas a root that is laid out and drawn by itself.
bool Canvas::isRootCanvas() const {
  for (const Transform* t = transform()->parent(); t; t = t->parent()) {
    for (Canvas* c : t->gameObject()->GetComponents<Canvas>())
      if (LiveAndEnabled(c)) return false;
  }
  return true;
}

// Null means that world units are screen pixels. That holds for overlay canvases and also for a
// camera canvas without a camera, which UpdateLayout places in pixels too. World-space canvases
// fall back to the main camera.
Camera* Canvas::eventCamera() const {
  if (m_renderMode == RenderMode::ScreenSpaceOverlay) return nullptr;
  if (m_renderMode == RenderMode::ScreenSpaceCamera) return m_worldCamera ? m_worldCamera.get() : nullptr;
  return m_worldCamera ? m_worldCamera.get() : Camera::main();
}

// Fits a root canvas to its screen or camera area, in canvas units. Nested canvases keep the place
// their parents give them, and world-space canvases keep the one they were authored with.
void Canvas::UpdateLayout() {
  if (!isRootCanvas() || m_renderMode == RenderMode::WorldSpace) return;
  RectTransform* rt = EnsureRect(gameObject());
  // The floor keeps the divisions below finite when the scale factor is zero.
  const float s = std::max(1e-4f, scaleFactor());
  Camera* cam = m_renderMode == RenderMode::ScreenSpaceCamera && m_worldCamera ? m_worldCamera.get() : nullptr;
  Vector2 size;
  Vector3 position, scale;
  Quaternion rotation = Quaternion::identity();
  if (cam) {
    Rect pr = cam->pixelRect();
    size = {pr.width / s, pr.height / s};
    // World size of one canvas unit. With a pixel height of 1080, an orthographic size of 5 and s
    // = 2, the canvas is 540 units high and world is 20 / 1080, so it spans 10 world units,
    // exactly the camera's view height.
    float world = pr.height > 0 ? 2.0f * cam->orthographicSize() * s / pr.height : 1.0f;
    scale = {world, world, world};
    position = cam->ViewportToWorldPoint({0.5f, 0.5f, m_planeDistance});
    rotation = cam->transform()->rotation();
  } else {
    float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
    size = {w / s, h / s};
    // Overlay layout makes one world unit one pixel. A 1920 by 1080 screen with s = 1.5 gives a
    // canvas of 1280 by 720 units, scaled by 1.5 and centred at (960, 540).
    scale = {s, s, s};
    position = {w * 0.5f, h * 0.5f, 0};
  }
  // The pivot must be central because the position computed above is the centre of the area.
  // Values are written just where they differ, so the repeated calls from drawing and raycasting
  // leave a settled canvas untouched.
  if (rt->pivot() != Vector2(0.5f, 0.5f)) rt->SetPivot({0.5f, 0.5f});
  if (rt->sizeDelta() != size) rt->SetSizeDelta(size);
  if (rt->localScale() != scale) rt->SetLocalScale(scale);
  if (rt->position() != position) rt->SetPosition(position);
  if (rt->rotation() != rotation) rt->SetRotation(rotation);
}

std::vector<Graphic*> Canvas::GraphicsInOrder() const {
  std::vector<Graphic*> out;
  if (gameObject()) CollectGraphics(transform(), out);
  return out;
}

void Canvas::VisitFields(FieldVisitor& v) {
  Behaviour::VisitFields(v);
  v.Field("renderMode", m_renderMode);
  v.Field("worldCamera", m_worldCamera);
  v.Field("sortingOrder", m_sortingOrder);
  v.Field("planeDistance", m_planeDistance);
}

float CanvasScaler::ComputeScale(float w, float h) const {
  if (m_mode == ScaleMode::ConstantPixelSize) return m_scale;
  // Guards the division and the logarithm below, which need positive sizes.
  if (m_reference.x <= 0 || m_reference.y <= 0 || w <= 0 || h <= 0) return 1.0f;
  // Blends the two ratios as powers of two, so doubling one axis and halving the other cancel out
  // at a match of 0.5. A reference of 800 by 600 on a 1600 by 600 area gives lw = 1 and lh = 0,
  // hence 2^0.5, about 1.41.
  float lw = std::log2(w / m_reference.x), lh = std::log2(h / m_reference.y);
  return std::pow(2.0f, Mathf::LerpUnclamped(lw, lh, Mathf::Clamp01(m_match)));
}

void CanvasScaler::VisitFields(FieldVisitor& v) {
  Behaviour::VisitFields(v);
  v.Field("uiScaleMode", m_mode);
  v.Field("referenceResolution", m_reference);
  v.Field("matchWidthOrHeight", m_match);
  v.Field("scaleFactor", m_scale);
}

void CanvasGroup::VisitFields(FieldVisitor& v) {
  Behaviour::VisitFields(v);
  v.Field("alpha", m_alpha);
  v.Field("interactable", m_interactable);
  v.Field("blocksRaycasts", m_blocksRaycasts);
}

// ---- Graphics -------------------------------------------------------------------------------

RectTransform* Graphic::rectTransform() const { return dynamic_cast<RectTransform*>(transform()); }

Canvas* Graphic::canvas() const {
  Canvas* found = nullptr;
  for (const Transform* t = transform(); t; t = t->parent())
    for (Canvas* c : t->gameObject()->GetComponents<Canvas>())
      if (LiveAndEnabled(c)) found = c;  // the outermost wins: it decides placement
  return found;
}

Color32 Graphic::EffectiveColor() const {
  float alpha;
  bool interactable, blocks;
  GroupState(gameObject(), alpha, interactable, blocks);
  Color c = m_color;
  // The tint comes from a selectable on the same object, and the first one with a ColorTint
  // transition decides. Graphics on child objects, such as a button's label, do not take the tint.
  for (Selectable* s : gameObject()->GetComponents<Selectable>())
    if (s->transition == Selectable::Transition::ColorTint && !s->isDestroying() && s->enabled()) {
      c = c * s->CurrentTint();
      break;
    }
  // The group alpha multiplies in last, so a tinted graphic still fades with its canvas groups.
  c.a *= alpha;
  return Color32(c);
}

// The colour's alpha plays no part here, so a fully transparent graphic still receives touches as
// long as it is a raycast target.
bool Graphic::Raycast(Vector2 screenPoint, Camera* eventCamera) const {
  if (!m_raycastTarget || !LiveAndEnabled(this)) return false;
  float alpha;
  bool interactable, blocks;
  GroupState(gameObject(), alpha, interactable, blocks);
  if (!blocks) return false;
  // Clipped away by a mask above it: not hit there.
  Rect clip;
  auto toScreen = [eventCamera](Vector3 w) { return RectTransformUtility::WorldToScreenPoint(eventCamera, w); };
  if (MaskClip(*this, toScreen, clip) && !(screenPoint.x >= clip.xMin() && screenPoint.x <= clip.xMax() &&
                                           screenPoint.y >= clip.yMin() && screenPoint.y <= clip.yMax()))
    return false;
  return RectTransformUtility::RectangleContainsScreenPoint(rectTransform(), screenPoint, eventCamera);
}

void Graphic::EmitTriangles(RenderContext* ctx, RenderDevice& device, const std::vector<Vector2>& localPoints,
                            const std::vector<Vector2>& uvs, const std::vector<uint32_t>& indices, const Texture* tex,
                            Color32 color) {
  // Points arrive in the rectangle's local space. With a context they become world vertices for
  // the camera to project; without one the world x and y are already pixels.
  Matrix4x4 m = transform()->localToWorldMatrix();
  if (ctx) {
    std::vector<WorldVertex> v(localPoints.size());
    for (size_t i = 0; i < v.size(); ++i)
      v[i] = {m.MultiplyPoint3x4({localPoints[i].x, localPoints[i].y, 0}), uvs[i], color};
    // Interface clipping is done with the viewport in DrawGraphics, so a mask test left over from
    // earlier sprite drawing must not apply here.
    ctx->mask = MaskTest::None;
    ctx->Draw(v.data(), v.size(), indices.data(), indices.size(), tex);
    return;
  }
  // Overlay canvases: world units are screen pixels.
  std::vector<RenderVertex> v(localPoints.size());
  for (size_t i = 0; i < v.size(); ++i) {
    Vector3 w = m.MultiplyPoint3x4({localPoints[i].x, localPoints[i].y, 0});
    v[i] = {{w.x, w.y}, uvs[i], color};
  }
  DrawState st;
  st.texture = tex;
  device.DrawTriangles(v.data(), v.size(), indices.data(), indices.size(), st);
}

void Graphic::EmitQuad(RenderContext* ctx, RenderDevice& device, Vector2 lo, Vector2 hi, Vector2 uvLo, Vector2 uvHi,
                       const Texture* tex, Color32 color) {
  // Corners run counter-clockwise from the lower left, and the two triangles share the diagonal
  // from corner 0 to corner 2.
  EmitTriangles(ctx, device, {{lo.x, lo.y}, {hi.x, lo.y}, {hi.x, hi.y}, {lo.x, hi.y}},
                {{uvLo.x, uvLo.y}, {uvHi.x, uvLo.y}, {uvHi.x, uvHi.y}, {uvLo.x, uvHi.y}}, {0, 1, 2, 0, 2, 3}, tex,
                color);
}

// The base graphic is a plain rectangle in the effective colour, without a texture; subclasses
// replace this.
void Graphic::Draw(RenderContext* ctx, RenderDevice& device) {
  RectTransform* rt = rectTransform();
  if (!rt) return;
  Rect r = rt->rect();
  EmitQuad(ctx, device, {r.xMin(), r.yMin()}, {r.xMax(), r.yMax()}, {0, 0}, {1, 1}, nullptr, EffectiveColor());
}

void Graphic::VisitFields(FieldVisitor& v) {
  Behaviour::VisitFields(v);
  v.Field("color", m_color);
  v.Field("raycastTarget", m_raycastTarget);
}

namespace {
// Texture coordinates of a sprite's rectangle.
void SpriteUV(const Sprite* s, Vector2& lo, Vector2& hi) {
  lo = {0, 0};
  hi = {1, 1};
  if (!s || !s->texture()) return;
  // A texture reporting a size of zero is treated as one pixel, which keeps the divisions below
  // finite.
  float tw = static_cast<float>(std::max(1, s->texture()->width()));
  float th = static_cast<float>(std::max(1, s->texture()->height()));
  const Rect& tr = s->textureRect();
  lo = {tr.x / tw, tr.y / th};
  hi = {(tr.x + tr.width) / tw, (tr.y + tr.height) / th};
}

// Where a ray from c in direction d leaves the box [lo, hi].
Vector2 ExitPoint(Vector2 c, Vector2 d, Vector2 lo, Vector2 hi) {
  // tx and ty are the distances along d to the vertical and horizontal walls, infinite when d runs
  // parallel to them. The smaller is the wall reached first: from (50, 50) along (1, 0.5) in a box
  // from 0 to 100, tx = 50 and ty = 100, so the exit is (100, 75).
  float tx = d.x > 1e-7f ? (hi.x - c.x) / d.x : d.x < -1e-7f ? (lo.x - c.x) / d.x : Mathf::Infinity;
  float ty = d.y > 1e-7f ? (hi.y - c.y) / d.y : d.y < -1e-7f ? (lo.y - c.y) / d.y : Mathf::Infinity;
  float t = std::min(tx, ty);
  // A zero direction reaches no wall, and the result is then c itself.
  if (!std::isfinite(t)) t = 0;
  return c + d * t;
}
}  // namespace

void Image::SetNativeSize() {
  RectTransform* rt = rectTransform();
  if (!rt || !m_sprite) return;
  // The sprite's width and height are used directly as canvas units; pixelsPerUnit has no
  // influence.
  rt->SetSizeDelta({m_sprite->rect().width, m_sprite->rect().height});
}

void Image::Draw(RenderContext* ctx, RenderDevice& device) {
  RectTransform* rt = rectTransform();
  if (!rt) return;
  Rect r = rt->rect();
  Vector2 lo{r.xMin(), r.yMin()}, hi{r.xMax(), r.yMax()};
  Vector2 uvLo, uvHi;
  SpriteUV(m_sprite.get(), uvLo, uvHi);
  if (!m_sprite && !m_missingSprite.empty()) {
    // A picture that is missing shows as a placeholder filling the rectangle.
    auto slash = m_missingSprite.find_last_of('/');
    std::string name = slash == std::string::npos ? m_missingSprite : m_missingSprite.substr(slash + 1);
    // Kept in m_sprite, so the placeholder is made once, at the size the rectangle has on this
    // first draw. The floor of 1 covers a collapsed rectangle.
    m_sprite = Sprite::CreatePlaceholder(name, {std::max(1.0f, r.width), std::max(1.0f, r.height)});
    SpriteUV(m_sprite.get(), uvLo, uvHi);
  }
  const Texture* tex = m_sprite ? m_sprite->texture().get() : nullptr;
  Color32 color = EffectiveColor();
  // A clear picture only takes touches (a carousel's whole band): nothing to draw.
  if (color.a == 0) return;
  if (m_preserveAspect && m_sprite && m_sprite->rect().height > 0 && r.height > 0) {
    // Shrinks the drawn box around its centre until it has the sprite's proportions. A square
    // sprite in a 200 by 100 rectangle has want = 1 and have = 2, so it is drawn 100 wide, with 50
    // units free on either side.
    float want = m_sprite->rect().width / m_sprite->rect().height, have = r.width / r.height;
    Vector2 c = r.center();
    if (have > want) {
      float w = r.height * want;
      lo.x = c.x - w / 2, hi.x = c.x + w / 2;
    } else {
      float h = r.width / want;
      lo.y = c.y - h / 2, hi.y = c.y + h / 2;
    }
  }
  if (m_type == Type::Sliced && m_sprite) {
    Vector4 b = m_sprite->border();
    // A sliced image without borders falls through to the plain quad below.
    if (b.x > 0 || b.y > 0 || b.z > 0 || b.w > 0) {
      // Borders in canvas units: 100 canvas units per sprite unit, as the reference.
      const float k = 100.0f / std::max(1e-3f, m_sprite->pixelsPerUnit());
      const Rect& sr = m_sprite->rect();
      // The same borders as distances in texture coordinates. A border of 10 on a sprite 100 wide
      // whose coordinates span 0.5 of the texture becomes 0.05.
      Vector4 bu{b.x / sr.width * (uvHi.x - uvLo.x), b.y / sr.height * (uvHi.y - uvLo.y),
                 b.z / sr.width * (uvHi.x - uvLo.x), b.w / sr.height * (uvHi.y - uvLo.y)};
      std::vector<Vector2> pts, uvs;
      std::vector<uint32_t> idx;
      SlicedQuads(lo, hi, {b.x * k, b.y * k, b.z * k, b.w * k}, uvLo, uvHi, bu, pts, uvs, idx);
      EmitTriangles(ctx, device, pts, uvs, idx, tex, color);
      return;
    }
  }
  if (m_type != Type::Filled) {
    EmitQuad(ctx, device, lo, hi, uvLo, uvHi, tex, color);
    return;
  }
  const float fill = Mathf::Clamp01(m_fillAmount);
  if (fill <= 0) return;
  // Maps a point of the full box to its texture coordinates, so a partial fill crops the picture
  // and does not squeeze it. A box without width or height maps to its low edge, which avoids
  // dividing by zero.
  auto uvAt = [&](Vector2 p) {
    float tx = hi.x != lo.x ? (p.x - lo.x) / (hi.x - lo.x) : 0, ty = hi.y != lo.y ? (p.y - lo.y) / (hi.y - lo.y) : 0;
    return Vector2{uvLo.x + (uvHi.x - uvLo.x) * tx, uvLo.y + (uvHi.y - uvLo.y) * ty};
  };
  if (m_fillMethod == FillMethod::Horizontal || m_fillMethod == FillMethod::Vertical) {
    Vector2 a = lo, b = hi;
    if (m_fillMethod == FillMethod::Horizontal) {
      // With a width of 200 and a fill of 0.25 the strip is 50 wide. It is anchored at the right
      // for origin 1 and at the left for other values.
      float w = (hi.x - lo.x) * fill;
      if (m_fillOrigin == 1) a.x = hi.x - w; else b.x = lo.x + w;
    } else {
      float h = (hi.y - lo.y) * fill;
      if (m_fillOrigin == 1) a.y = hi.y - h; else b.y = lo.y + h;
    }
    EmitQuad(ctx, device, a, b, uvAt(a), uvAt(b), tex, color);
    return;
  }
  // Radial fills: a fan from the centre (or a corner / edge middle) sweeping fill of its range.
  Vector2 centre = (lo + hi) * 0.5f;
  float range = 360, start = 0;
  // Wraps the origin into 0 to 3, negative values included: -1 becomes 3. The tables below are
  // indexed with it.
  const int o = ((m_fillOrigin % 4) + 4) % 4;
  // Angles grow counter-clockwise because y points up, so a clockwise fill steps through them
  // backwards.
  const float dir = m_fillClockwise ? -1.0f : 1.0f;
  if (m_fillMethod == FillMethod::Radial360) {
    range = 360;
    // Origins 0 to 3 start at the bottom, right, top and left, which are -90, 0, 90 and 180
    // degrees.
    start = -90.0f + 90.0f * o;
  } else if (m_fillMethod == FillMethod::Radial180) {
    range = 180;
    const Vector2 mids[4] = {{centre.x, lo.y}, {lo.x, centre.y}, {centre.x, hi.y}, {hi.x, centre.y}};
    const float inward[4] = {90, 0, -90, 180};
    centre = mids[o];
    // The fan sits in the middle of one edge and opens inwards, so it starts a quarter turn before
    // the inward direction. For origin 0 filled clockwise, inward is 90 and the start is 180, and
    // a full sweep passes 90 and ends at 0.
    start = inward[o] - dir * 90.0f;
  } else {
    range = 90;
    const Vector2 corners[4] = {{lo.x, lo.y}, {lo.x, hi.y}, {hi.x, hi.y}, {hi.x, lo.y}};
    centre = corners[o];
    // At a corner the two edges bound the sweep. From the lower left, a clockwise fill goes from
    // 90 down to 0 and a counter-clockwise one from 0 up to 90.
    start = m_fillClockwise ? 90.0f - 90.0f * o : -90.0f * o;
  }
  const float sweep = range * fill;
  std::vector<float> angles{0.0f};
  // The box corners as seen from the centre, so the fan's outline follows the edges exactly.
  for (Vector2 corner : {Vector2{lo.x, lo.y}, Vector2{hi.x, lo.y}, Vector2{hi.x, hi.y}, Vector2{lo.x, hi.y}}) {
    Vector2 d = corner - centre;
    // In Radial90 the centre is itself a corner, and it has no direction from there.
    if (d.sqrMagnitude() < 1e-10f) continue;
    float a = std::atan2(d.y, d.x) * Mathf::Rad2Deg;
    // Angle from the start, measured in the fill direction. Adding 720 keeps the argument of fmod
    // positive, because its result takes the argument's sign; the outcome lies from 0 up to 360.
    float rel = std::fmod((a - start) * dir + 720.0f, 360.0f);
    // Takes just the corners strictly inside the sweep, since the first and last angle are added
    // separately.
    if (rel > 0 && rel < sweep) angles.push_back(rel);
  }
  angles.push_back(sweep);
  std::sort(angles.begin(), angles.end());
  std::vector<Vector2> pts{centre}, uvs{uvAt(centre)};
  // On a square with Radial360, origin 2, clockwise and a fill of 0.25, the start is 90 and the
  // sweep 90. The upper right corner lies 45 along, so the angles are 0, 45 and 90 and the fan has
  // two triangles.
  for (float rel : angles) {
    float a = (start + dir * rel) * Mathf::Deg2Rad;
    Vector2 p = ExitPoint(centre, {std::cos(a), std::sin(a)}, lo, hi);
    pts.push_back(p);
    uvs.push_back(uvAt(p));
  }
  std::vector<uint32_t> idx;
  // Point 0 is the centre and is shared by the whole fan; n outline points give n - 1 triangles.
  for (uint32_t i = 1; i + 1 < pts.size(); ++i) idx.insert(idx.end(), {0, i, i + 1});
  EmitTriangles(ctx, device, pts, uvs, idx, tex, color);
}

void Image::VisitFields(FieldVisitor& v) {
  Graphic::VisitFields(v);
  // The field is given m_missingSprite as well as the sprite; Draw names its placeholder from that
  // string.
  renderdetail::AssetField<Sprite> sprite(m_sprite, &m_missingSprite);
  v.VisitAsset("sprite", sprite);
  v.Field("type", m_type);
  v.Field("fillMethod", m_fillMethod);
  v.Field("fillAmount", m_fillAmount);
  v.Field("fillOrigin", m_fillOrigin);
  v.Field("fillClockwise", m_fillClockwise);
  v.Field("preserveAspect", m_preserveAspect);
}

void RawImage::Draw(RenderContext* ctx, RenderDevice& device) {
  RectTransform* rt = rectTransform();
  if (!rt) return;
  Rect r = rt->rect();
  // Without a texture this draws a plain coloured rectangle, as Graphic::Draw does. The m_uvRect
  // selects which part of the texture is stretched over the rectangle.
  EmitQuad(ctx, device, {r.xMin(), r.yMin()}, {r.xMax(), r.yMax()}, {m_uvRect.x, m_uvRect.y},
           {m_uvRect.x + m_uvRect.width, m_uvRect.y + m_uvRect.height}, m_texture.get(), EffectiveColor());
}

namespace {
float CanvasPixelsPerUnit(const Graphic& g) {
  Canvas* c = g.canvas();
  // Callers divide by this value, hence the lower limit; text outside a canvas uses one pixel per
  // unit.
  return c ? std::max(0.05f, c->scaleFactor()) : 1.0f;
}
}  // namespace

// Renders the text at its real pixel size and keeps the texture until an input changes. A font
// size of 24 on a canvas scaled by 1.5 is rendered at 36 pixels, and Draw divides the texture size
// by the same factor, which keeps letters sharp.
std::shared_ptr<Texture2D> Text::Rendered() const {
  if (m_text.empty()) return nullptr;
  const float ppu = CanvasPixelsPerUnit(*this);
  const int px = std::max(1, static_cast<int>(std::lround(m_fontSize * ppu)));
  RectTransform* rt = rectTransform();
  // The wrap width is in pixels like the glyphs, and is 0 when there is no RectTransform.
  int wrap = rt ? std::max(0, static_cast<int>(rt->rect().width * ppu)) : 0;
  // The alignment counts row by row through a grid of three columns: value 5 gives column 2,
  // right, and in Draw row 1, the middle.
  int col = static_cast<int>(m_alignment) % 3;
  const std::string face = m_font ? m_font->file() : std::string(Font::kDefaultPath);
  const bool rich = m_richText && m_text.find('<') != std::string::npos;
  // The key must name whatever changes the texture, or a stale picture is shown. The graphic's
  // colour is left out because Draw applies it to the quad.
  std::string key = std::to_string(px) + "|" + std::to_string(wrap) + "|" + std::to_string(col) + "|" + face + "|" +
                    (rich ? "r|" : "p|") + m_text;
  // A null cache does not match, so a text that produced no texture is attempted again on the next
  // call.
  if (m_cache && key == m_cacheKey) return m_cache;
  const TextAlignment align = col == 0 ? TextAlignment::Left : col == 1 ? TextAlignment::Center : TextAlignment::Right;
  if (rich) {
    std::vector<TextRun> runs;
    for (const RichSpan& span : ParseRichText(m_text)) {
      TextRun run;
      run.text = span.text;
      if (span.color) run.color = Color32(*span.color);
      run.style = (span.bold ? FontStyleBold : 0) | (span.italic ? FontStyleItalic : 0);
      // Sizes from tags are in canvas units like m_fontSize and need the same scaling; spans
      // without one use the text's own size.
      run.pixelSize = span.size ? std::max(1, static_cast<int>(std::lround(*span.size * ppu))) : px;
      runs.push_back(std::move(run));
    }
    m_cache = runs.empty() ? nullptr : Font::RenderRuns(runs, face, wrap, align);
  } else {
    auto font = Font::Get(px, face);
    if (!font) return nullptr;
    // Rendered in white so that the quad colour passed by Draw gives the final colour, and a fade
    // or tint needs no new texture.
    m_cache = font->Render(m_text, {255, 255, 255, 255}, wrap, align);
  }
  m_cacheKey = key;
  return m_cache;
}

// Returns canvas units. The text wraps at the current width of the rectangle, so the height given
// here is right for that width alone.
Vector2 Text::preferredSize() const {
  auto tex = Rendered();
  if (!tex) return {0, 0};
  float ppu = CanvasPixelsPerUnit(*this);
  return {tex->width() / ppu, tex->height() / ppu};
}

void Text::Draw(RenderContext* ctx, RenderDevice& device) {
  RectTransform* rt = rectTransform();
  auto tex = Rendered();
  if (!rt || !tex) return;
  const float ppu = CanvasPixelsPerUnit(*this);
  Rect r = rt->rect();
  Vector2 size{tex->width() / ppu, tex->height() / ppu};
  int col = static_cast<int>(m_alignment) % 3, row = static_cast<int>(m_alignment) / 3;
  // The position comes from the texture size, so text larger than the rectangle is not cut off but
  // runs over: to both sides when centred, otherwise away from the aligned edge.
  float x = col == 0 ? r.xMin() : col == 1 ? r.center().x - size.x / 2 : r.xMax() - size.x;
  float y = row == 0 ? r.yMax() - size.y : row == 1 ? r.center().y - size.y / 2 : r.yMin();
  EmitQuad(ctx, device, {x, y}, {x + size.x, y + size.y}, {0, 0}, {1, 1}, tex.get(), EffectiveColor());
}

void Text::VisitFields(FieldVisitor& v) {
  Graphic::VisitFields(v);
  v.Field("text", m_text);
  v.Field("fontSize", m_fontSize);
  v.Field("alignment", m_alignment);
  renderdetail::AssetField<FontAsset> font(m_font);
  v.VisitAsset("font", font);
  v.Field("supportRichText", m_richText);
}

// ---- RectTransformUtility -------------------------------------------------------------------

Vector2 RectTransformUtility::WorldToScreenPoint(const Camera* cam, Vector3 worldPoint) {
  if (!cam) return {worldPoint.x, worldPoint.y};
  Vector3 s = cam->WorldToScreenPoint(worldPoint);
  return {s.x, s.y};
}

bool RectTransformUtility::ScreenPointToWorldPointInRectangle(const RectTransform* rect, Vector2 screenPoint,
                                                              const Camera* cam, Vector3& worldPoint) {
  if (!rect) return false;
  // Without a camera, world x and y are pixels, so the ray runs straight along z. For an unrotated
  // rectangle at z = 0, t is 1000 and the point keeps the screen's x and y.
  Vector3 origin{screenPoint.x, screenPoint.y, -1000.0f}, dir{0, 0, 1};
  if (cam) {
    Ray ray = cam->ScreenPointToRay({screenPoint.x, screenPoint.y, 0});
    origin = ray.origin;
    dir = ray.direction;
  }
  Vector3 normal = rect->rotation() * Vector3::forward();
  float denom = Vector3::Dot(dir, normal);
  // The ray runs parallel to the rectangle's plane and meets it nowhere; dividing by this value
  // would blow up.
  if (std::fabs(denom) < 1e-7f) return false;
  float t = Vector3::Dot(rect->position() - origin, normal) / denom;
  worldPoint = origin + dir * t;
  return true;
}

bool RectTransformUtility::ScreenPointToLocalPointInRectangle(const RectTransform* rect, Vector2 screenPoint,
                                                              const Camera* cam, Vector2& localPoint) {
  Vector3 world;
  if (!ScreenPointToWorldPointInRectangle(rect, screenPoint, cam, world)) return false;
  Vector3 local = rect->InverseTransformPoint(world);
  localPoint = {local.x, local.y};
  return true;
}

bool RectTransformUtility::RectangleContainsScreenPoint(const RectTransform* rect, Vector2 screenPoint,
                                                        const Camera* cam) {
  // A rectangle scaled to nothing (a panel shrunk away) covers no point; its inverse would
  // map every point into it.
  Vector3 c[4];
  rect->GetWorldCorners(c);
  if (Vector3::Cross(c[1] - c[0], c[3] - c[0]).sqrMagnitude() < 1e-12f) return false;
  Vector2 local;
  if (!ScreenPointToLocalPointInRectangle(rect, screenPoint, cam, local)) return false;
  Rect r = rect->rect();
  return local.x >= r.xMin() && local.x <= r.xMax() && local.y >= r.yMin() && local.y <= r.yMax();
}

// ---- Event system ---------------------------------------------------------------------------

EventSystem::EventSystem() { EventSystems().push_back(this); }
EventSystem::~EventSystem() { std::erase(EventSystems(), this); }

// The first enabled system in construction order wins, so a second one takes over when the first
// is disabled.
EventSystem* EventSystem::current() {
  for (EventSystem* e : EventSystems())
    if (LiveAndEnabled(e)) return e;
  return nullptr;
}

std::vector<RaycastResult> EventSystem::RaycastAll(Vector2 screenPoint) {
  std::vector<RaycastResult> hits;
  std::vector<Canvas*> roots = RootCanvasesSorted();
  // Overlay canvases are above everything the cameras draw; among themselves the higher
  // sorting order is on top, and within one canvas the later-drawn graphic.
  std::stable_sort(roots.begin(), roots.end(), [](Canvas* a, Canvas* b) {
    bool ao = a->renderMode() == RenderMode::ScreenSpaceOverlay, bo = b->renderMode() == RenderMode::ScreenSpaceOverlay;
    if (ao != bo) return ao;
    return a->sortingOrder() > b->sortingOrder();
  });
  for (Canvas* c : roots) {
    // Laying out here makes hit tests right before the canvas is first drawn and straight after a
    // change of screen size.
    c->UpdateLayout();
    Camera* cam = c->eventCamera();
    if (c->renderMode() != RenderMode::ScreenSpaceOverlay && !cam) continue;
    if (cam) {
      Vector3 vp = cam->ScreenToViewportPoint({screenPoint.x, screenPoint.y, 0});
      // A point outside the camera's viewport cannot touch what that camera shows.
      if (vp.x < 0 || vp.x > 1 || vp.y < 0 || vp.y > 1) continue;
    }
    std::vector<Graphic*> gs = c->GraphicsInOrder();
    // Goes backwards through the drawing order, so within a canvas the topmost graphic comes
    // first. The pointer methods use just the front entry of the list.
    for (auto it = gs.rbegin(); it != gs.rend(); ++it)
      if ((*it)->Raycast(screenPoint, cam)) hits.push_back({(*it)->gameObject(), *it, cam});
  }
  return hits;
}

// The pointer holds just until m_pointers changes, so it must be looked up again after handlers
// have run, as PointerMove does.
PointerEventData* EventSystem::Find(int id) {
  for (auto& [pid, data] : m_pointers)
    if (pid == id) return &data;
  return nullptr;
}

void EventSystem::PointerDown(int id, Vector2 position) {
  // A second press with an id that is still down first cancels the old one, so an id has at most
  // one entry.
  if (Find(id)) PointerUp(id, position, true);
  m_pointers.emplace_back(id, PointerEventData{});
  PointerEventData& d = m_pointers.back().second;
  d.pointerId = id;
  d.position = d.pressPosition = position;
  auto hits = RaycastAll(position);
  GameObject* hit = hits.empty() ? nullptr : hits.front().gameObject.get();
  d.pointerEnter = hit;
  d.rawPointerPress = hit;
  d.enterEventCamera = d.pressEventCamera = hits.empty() ? nullptr : hits.front().eventCamera;
  GameObject* press = HandlerTarget<IPointerDownHandler>(hit);
  // An object that handles clicks but not presses still becomes the press target, which PointerUp
  // needs for its click test.
  if (!press) press = HandlerTarget<IPointerClickHandler>(hit);
  d.pointerPress = press;
  d.eligibleForClick = true;
  d.clickCount = 1;
  // Found separately from the press target, so a finger put down on a button inside a ScrollRect
  // presses the button and can still drag the list.
  d.pointerDrag = HandlerTarget<IDragHandler>(hit);
  if (!d.pointerDrag) d.pointerDrag = HandlerTarget<IBeginDragHandler>(hit);
  // Handlers get a copy because they may add or remove pointers and so invalidate d. What they
  // change in the copy does not reach the stored state.
  PointerEventData copy = d;
  Send<IPointerDownHandler>(press, [&](IPointerDownHandler& h) { h.OnPointerDown(copy); });
}

void EventSystem::PointerMove(int id, Vector2 position) {
  PointerEventData* d = Find(id);
  if (!d) return;
  // The delta covers just this step, not the way since the press. With a threshold of 10 and two
  // steps of 6, the drag starts on the second step and reports 6, not 12.
  d->delta = position - d->position;
  d->position = position;
  auto hits = RaycastAll(position);
  d->pointerEnter = hits.empty() ? nullptr : hits.front().gameObject.get();
  d->enterEventCamera = hits.empty() ? nullptr : hits.front().eventCamera;
  if (d->pointerDrag && !d->dragging &&
      (position - d->pressPosition).magnitude() >= static_cast<float>(m_dragThreshold)) {
    d->dragging = true;
    // Once a press has become a drag, letting go no longer clicks, even back over the same object.
    d->eligibleForClick = false;
    PointerEventData copy = *d;
    Send<IBeginDragHandler>(d->pointerDrag.get(), [&](IBeginDragHandler& h) { h.OnBeginDrag(copy); });
    // The begin-drag handler may have released this pointer or pressed another, so the old address
    // cannot be trusted.
    d = Find(id);
    if (!d) return;
  }
  // A finger resting in place keeps its drag alive but sends no further drag events.
  if (d->dragging && d->delta.sqrMagnitude() > 0) {
    PointerEventData copy = *d;
    Send<IDragHandler>(d->pointerDrag.get(), [&](IDragHandler& h) { h.OnDrag(copy); });
  }
}

void EventSystem::PointerUp(int id, Vector2 position, bool canceled) {
  PointerEventData* d = Find(id);
  if (!d) return;
  d->delta = position - d->position;
  d->position = position;
  auto hits = RaycastAll(position);
  GameObject* hit = hits.empty() ? nullptr : hits.front().gameObject.get();
  d->pointerEnter = hit;
  PointerEventData copy = *d;
  copy.canceled = canceled;
  // Removed before the handlers run, so they see the pointer as released and may start a new press
  // with the same id. From here on the copy is used.
  std::erase_if(m_pointers, [id](const auto& p) { return p.first == id; });
  Send<IPointerUpHandler>(copy.pointerPress.get(), [&](IPointerUpHandler& h) { h.OnPointerUp(copy); });
  // A click needs the release to lead to the same click handler as the press. Sliding from a
  // button's label to its background still clicks; a press target without a click handler gets
  // none.
  if (!canceled && copy.eligibleForClick && copy.pointerPress &&
      HandlerTarget<IPointerClickHandler>(hit) == copy.pointerPress.get())
    Send<IPointerClickHandler>(copy.pointerPress.get(), [&](IPointerClickHandler& h) { h.OnPointerClick(copy); });
  // Sent after a cancelled pointer too, with canceled set, so a drag that began is closed.
  if (copy.dragging)
    Send<IEndDragHandler>(copy.pointerDrag.get(), [&](IEndDragHandler& h) { h.OnEndDrag(copy); });
}

void EventSystem::Process() {
  for (const Touch& t : Input::touches()) {
    switch (t.phase) {
      case TouchPhase::Began: PointerDown(t.fingerId, t.position); break;
      case TouchPhase::Moved:
      // Resting touches are processed as well, because the interface can move under a still finger
      // and pointerEnter must follow.
      case TouchPhase::Stationary: PointerMove(t.fingerId, t.position); break;
      case TouchPhase::Ended: PointerUp(t.fingerId, t.position); break;
      case TouchPhase::Canceled: PointerUp(t.fingerId, t.position, true); break;
    }
  }
}

bool EventSystem::IsPointerOverGameObject(int pointerId) const {
  // A negative id asks about the tracked pointers together and, if none is over an object, about
  // the mouse position.
  if (pointerId < 0) {
    for (const auto& [id, d] : m_pointers)
      if (d.pointerEnter) return true;
    Vector3 m = Input::mousePosition();
    return !RaycastAll({m.x, m.y}).empty();
  }
  for (const auto& [id, d] : m_pointers)
    if (id == pointerId) return static_cast<bool>(d.pointerEnter);
  // A touch that Process has not seen yet is tested directly at its position, so a query made
  // earlier in the frame is still answered.
  for (const Touch& t : Input::touches())
    if (t.fingerId == pointerId) return !RaycastAll(t.position).empty();
  return false;
}

bool EventSystem::IsPointerOverGameObjectStatic(int pointerId) {
  EventSystem* es = current();
  // With no event system running the answer is true, so callers that ignore covered touches will
  // ignore them.
  return es ? es->IsPointerOverGameObject(pointerId) : true;
}

void EventSystem::VisitFields(FieldVisitor& v) {
  Behaviour::VisitFields(v);
  v.Field("pixelDragThreshold", m_dragThreshold);
}

// ---- Selectables ----------------------------------------------------------------------------

bool Selectable::IsInteractable() const {
  if (!m_interactable || !LiveAndEnabled(this)) return false;
  float alpha;
  bool interactable, blocks;
  // Just the interactable result is used here; the alpha and blocksRaycasts of the groups do not
  // affect it.
  GroupState(gameObject(), alpha, interactable, blocks);
  return interactable;
}

Graphic* Selectable::targetGraphic() const { return GetComponent<Graphic>(); }

Color Selectable::CurrentTint() const {
  // The disabled colour goes first, so a selectable switched off while held down does not keep
  // showing its pressed colour.
  Color c = !IsInteractable() ? colors.disabledColor : m_pressed ? colors.pressedColor : colors.normalColor;
  return c * colors.colorMultiplier;
}

void Selectable::VisitFields(FieldVisitor& v) {
  Behaviour::VisitFields(v);
  v.Field("interactable", m_interactable);
  v.Field("transition", transition);
  v.Field("colors", colors);
}

void Button::PersistentCall::VisitFields(FieldVisitor& v) {
  v.Field("target", target);
  v.Field("method", method);
}

void Button::VisitFields(FieldVisitor& v) {
  Selectable::VisitFields(v);
  // The field named onClick stores persistentCalls; listeners added to the onClick member at run
  // time are not visited.
  v.Field("onClick", persistentCalls);
}

void Button::OnPointerClick(PointerEventData&) {
  // The interactable test is made here and not in Click, so a direct call to Click works on a
  // disabled button as well.
  if (IsInteractable()) Click();
}

void Button::Click() {
  // A call may leave the scene; the list is copied so that nothing it frees is walked.
  const std::vector<PersistentCall> calls = persistentCalls;
  for (const PersistentCall& call : calls) {
    // The target is looked up afresh for each call, because the call before it may have destroyed
    // that object.
    GameObject* target = call.target.get();
    bool done = false;
    if (target && !target->isDestroying()) {
      for (Component* c : target->GetComponents<Component>()) {
        // Components are tried in order, and the first that knows the method ends the search, so
        // later ones with the same method are not called.
        if (c && Registry::Default().InvokeMethod(*c, call.method)) {
          done = true;
          break;
        }
      }
    }
    if (!done) Log::Error("Button " + gameObject()->name() + ": no method \"" + call.method + "\" on its target");
  }
  // Run-time listeners follow the authored calls.
  onClick.Invoke();
}

Toggle::~Toggle() {
  if (m_group) std::erase_if(m_group->m_toggles, [this](const Ref<Toggle>& t) { return t.get() == this; });
}

void Toggle::SetGroup(ToggleGroup* g) {
  // Leaves the old group before joining the new one. A toggle that is already on then switches off
  // the others in its new group.
  if (m_group) std::erase_if(m_group->m_toggles, [this](const Ref<Toggle>& t) { return t.get() == this; });
  m_group = g;
  if (g) {
    g->m_toggles.emplace_back(this);
    if (m_isOn) g->NotifyOn(this);
  }
}

void Toggle::Set(bool on, bool notify) {
  // Setting the present value raises no event, which also ends the recursion between toggles and
  // their group.
  if (on == m_isOn) return;
  if (!on && m_group && !m_group->allowSwitchOff()) {
    // The last toggle on in a group that may not be empty stays on.
    bool other = false;
    for (auto& t : m_group->m_toggles)
      if (t && t.get() != this && t->isOn()) other = true;
    if (!other) return;
  }
  // Stored before the group is told, so the callbacks of toggles being switched off already see
  // this one on. They run before this toggle's own callback, and run even when notify is false,
  // because NotifyOn uses SetIsOn.
  m_isOn = on;
  if (m_graphic) m_graphic->SetEnabled(on);
  if (on && m_group) m_group->NotifyOn(this);
  if (notify) onValueChanged.Invoke(on);
}

void Toggle::SetIsOn(bool on) { Set(on, true); }
void Toggle::SetIsOnWithoutNotify(bool on) { Set(on, false); }

void Toggle::OnPointerClick(PointerEventData&) {
  if (IsInteractable()) SetIsOn(!m_isOn);
}

void Toggle::OnEnable() {
  // A group filled in through VisitFields has not gone through SetGroup, so the toggle joins it
  // here; the search avoids a second entry when it is enabled again.
  if (m_group && std::none_of(m_group->m_toggles.begin(), m_group->m_toggles.end(),
                              [this](const Ref<Toggle>& t) { return t.get() == this; }))
    m_group->m_toggles.emplace_back(this);
  if (m_graphic) m_graphic->SetEnabled(m_isOn);
}

void Toggle::VisitFields(FieldVisitor& v) {
  Selectable::VisitFields(v);
  v.Field("isOn", m_isOn);
  v.Field("group", m_group);
  v.Field("graphic", m_graphic);
}

bool ToggleGroup::AnyTogglesOn() const {
  return std::any_of(m_toggles.begin(), m_toggles.end(), [](const Ref<Toggle>& t) { return t && t->isOn(); });
}

void ToggleGroup::SetAllTogglesOff(bool sendCallback) {
  // Switching off is allowed for the moment, since Set would otherwise refuse to turn off the last
  // toggle. The former value is put back at the end.
  bool keep = m_allowSwitchOff;
  m_allowSwitchOff = true;
  // A copy is walked because the callbacks may add or remove toggles.
  auto toggles = m_toggles;
  for (auto& t : toggles)
    if (t) sendCallback ? t->SetIsOn(false) : t->SetIsOnWithoutNotify(false);
  m_allowSwitchOff = keep;
}

void ToggleGroup::NotifyOn(Toggle* on) {
  auto toggles = m_toggles;
  bool keep = m_allowSwitchOff;
  // Lets the others go off even when the group must keep one on; the toggle passed in stays on, so
  // the rule holds again afterwards.
  m_allowSwitchOff = true;
  for (auto& t : toggles)
    if (t && t.get() != on && t->isOn()) t->SetIsOn(false);
  m_allowSwitchOff = keep;
}

void ToggleGroup::VisitFields(FieldVisitor& v) {
  Behaviour::VisitFields(v);
  v.Field("allowSwitchOff", m_allowSwitchOff);
}

// ---- ScrollRect -----------------------------------------------------------------------------

RectTransform* ScrollRect::viewport() const {
  if (m_viewport) return m_viewport.get();
  // Without a separate viewport the scroll view's own rectangle serves as one.
  return dynamic_cast<RectTransform*>(transform());
}

Rect ScrollRect::ContentRectInViewport() const {
  RectTransform* c = content();
  RectTransform* vp = viewport();
  if (!c || !vp) return {};
  Vector3 corners[4];
  c->GetWorldCorners(corners);
  // Corners 0 and 2 lie opposite each other. The minimum and absolute values below keep the size
  // positive when a negative scale swaps them.
  Vector3 lo = vp->InverseTransformPoint(corners[0]), hi = vp->InverseTransformPoint(corners[2]);
  return Rect(std::min(lo.x, hi.x), std::min(lo.y, hi.y), std::fabs(hi.x - lo.x), std::fabs(hi.y - lo.y));
}

Vector2 ScrollRect::normalizedPosition() const {
  Rect c = ContentRectInViewport();
  Rect v = viewport() ? viewport()->rect() : Rect();
  // 0 shows the content's left or bottom end and 1 the opposite end. With a viewport from 0 to 100
  // and content 300 wide starting at -50, this is 50 / 200 = 0.25. Content that fits gives 0.
  float x = c.width > v.width ? (v.xMin() - c.xMin()) / (c.width - v.width) : 0;
  float y = c.height > v.height ? (v.yMin() - c.yMin()) / (c.height - v.height) : 0;
  return {Mathf::Clamp01(x), Mathf::Clamp01(y)};
}

void ScrollRect::SetNormalizedPosition(Vector2 p) {
  RectTransform* c = content();
  if (!c || !viewport()) return;
  Rect cr = ContentRectInViewport();
  Rect v = viewport()->rect();
  Vector2 shift{0, 0};
  // The inverse of normalizedPosition: in that example 0.25 asks for a left edge at 0 - 0.25 * 200
  // = -50, and the shift is the way there from the present edge. An axis on which the content fits
  // is left alone.
  if (cr.width > v.width) shift.x = (v.xMin() - Mathf::Clamp01(p.x) * (cr.width - v.width)) - cr.xMin();
  if (cr.height > v.height) shift.y = (v.yMin() - Mathf::Clamp01(p.y) * (cr.height - v.height)) - cr.yMin();
  if (shift.sqrMagnitude() == 0) return;
  // The shift is in viewport units and must become a world vector, with scale and rotation, before
  // it can be added to the position.
  Vector3 world = viewport()->TransformVector({shift.x, shift.y, 0});
  c->SetPosition(c->position() + world);
  onValueChanged.Invoke(normalizedPosition());
}

void ScrollRect::MoveContent(Vector2 screenDelta) {
  RectTransform* c = content();
  RectTransform* vp = viewport();
  if (!c || !vp) return;
  // Climbs to the outermost enabled canvas, as Graphic::canvas does, since that one determines the
  // event camera.
  Canvas* cv = nullptr;
  for (const Transform* t = transform(); t; t = t->parent())
    for (Canvas* k : t->gameObject()->GetComponents<Canvas>())
      if (LiveAndEnabled(k)) cv = k;
  Camera* cam = cv ? cv->eventCamera() : nullptr;
  // Maps two screen points into the viewport and subtracts them, which takes canvas scale and
  // camera into account. On an overlay canvas scaled by 2, a drag of 10 pixels becomes 5 units.
  Vector2 here = RectTransformUtility::WorldToScreenPoint(cam, vp->position());
  Vector2 a, b;
  if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(vp, here, cam, a) ||
      !RectTransformUtility::ScreenPointToLocalPointInRectangle(vp, here + screenDelta, cam, b))
    return;
  Vector2 d = b - a;
  if (!m_horizontal) d.x = 0;
  if (!m_vertical) d.y = 0;
  Rect cr = ContentRectInViewport();
  Rect v = vp->rect();
  // Clamped: a larger content keeps covering the viewport, a smaller one stays put.
  if (cr.width > v.width) d.x = Mathf::Clamp(d.x, v.xMax() - cr.xMax(), v.xMin() - cr.xMin()); else d.x = 0;
  // The limits are the moves that bring one end of the content to the viewport's edge. With a
  // viewport from 0 to 100 and content from -50 to 250, d.y is held between -150 and 50.
  if (cr.height > v.height) d.y = Mathf::Clamp(d.y, v.yMax() - cr.yMax(), v.yMin() - cr.yMin()); else d.y = 0;
  if (d.sqrMagnitude() == 0) return;
  Vector3 world = vp->TransformVector({d.x, d.y, 0});
  c->SetPosition(c->position() + world);
  onValueChanged.Invoke(normalizedPosition());
}

// There is nothing to record at the start, because OnDrag moves the content by the delta of each
// event.
void ScrollRect::OnBeginDrag(PointerEventData&) {}
void ScrollRect::OnDrag(PointerEventData& e) {
  if (LiveAndEnabled(this)) MoveContent(e.delta);
}
void ScrollRect::OnEndDrag(PointerEventData&) {}

void ScrollRect::VisitFields(FieldVisitor& v) {
  Behaviour::VisitFields(v);
  v.Field("content", m_content);
  v.Field("viewport", m_viewport);
  v.Field("horizontal", m_horizontal);
  v.Field("vertical", m_vertical);
}

// ---- ContentSizeFitter ----------------------------------------------------------------------

namespace {
// Inactive children and those without a RectTransform take no space in the layout.
std::vector<RectTransform*> LayoutChildren(const Transform* t) {
  std::vector<RectTransform*> out;
  for (int i = 0; i < t->childCount(); ++i)
    if (auto* c = dynamic_cast<RectTransform*>(t->GetChild(i)); c && c->gameObject()->activeSelf()) out.push_back(c);
  return out;
}
// The local scale counts, so a child 100 wide at scale 0.5 takes 50 units of the row.
Vector2 ScaledSize(const RectTransform* c) {
  Rect r = c->rect();
  return {r.width * c->localScale().x, r.height * c->localScale().y};
}
}  // namespace

// Adds sizes along the main axis and takes the largest across it. Three children 50 wide with a
// spacing of 10 and padding of 5 on both sides need 150 + 20 + 10 = 180.
Vector2 HorizontalOrVerticalLayoutGroup::preferredSize() const {
  float along = 0, across = 0;
  auto kids = LayoutChildren(transform());
  for (RectTransform* c : kids) {
    Vector2 sz = ScaledSize(c);
    along += m_horizontal ? sz.x : sz.y;
    across = std::max(across, m_horizontal ? sz.y : sz.x);
  }
  if (kids.size() > 1) along += spacing * static_cast<float>(kids.size() - 1);
  float padX = static_cast<float>(padding.left + padding.right), padY = static_cast<float>(padding.top + padding.bottom);
  return m_horizontal ? Vector2{along + padX, across + padY} : Vector2{across + padX, along + padY};
}

// Places the children one after another without changing their size; the writes at the end happen
// just where a value differs.
void HorizontalOrVerticalLayoutGroup::SetLayout() {
  auto* self = dynamic_cast<RectTransform*>(transform());
  if (!self || !LiveAndEnabled(this)) return;
  const Rect r = self->rect();
  const int col = static_cast<int>(childAlignment) % 3, row = static_cast<int>(childAlignment) / 3;
  const float innerW = r.width - padding.left - padding.right, innerH = r.height - padding.top - padding.bottom;
  // The space left over shifts the whole row. At a width of 300 with 180 needed, a centred row
  // with a left padding of 5 starts at 5 + 60 = 65.
  Vector2 need = preferredSize();
  // Start offset along the main axis follows the alignment too.
  float along = m_horizontal ? padding.left + (col == 0 ? 0 : (r.width - need.x) * (col == 1 ? 0.5f : 1.0f))
                             : padding.top + (row == 0 ? 0 : (r.height - need.y) * (row == 1 ? 0.5f : 1.0f));
  for (RectTransform* c : LayoutChildren(transform())) {
    Vector2 sz = ScaledSize(c);
    float x, y;  // offset of the child's top-left corner from the group's top-left, y down
    if (m_horizontal) {
      x = along;
      y = padding.top + (innerH - sz.y) * (row == 0 ? 0 : row == 1 ? 0.5f : 1.0f);
      along += sz.x + spacing;
    } else {
      y = along;
      x = padding.left + (innerW - sz.x) * (col == 0 ? 0 : col == 1 ? 0.5f : 1.0f);
      along += sz.y + spacing;
    }
    // With both anchors at the top left corner, the anchored position below is measured from there
    // whatever the group's size.
    if (c->anchorMin() != Vector2(0, 1)) c->SetAnchorMin({0, 1});
    if (c->anchorMax() != Vector2(0, 1)) c->SetAnchorMax({0, 1});
    Vector2 p = c->pivot();
    // Moves from the child's top left corner to its pivot and turns y upwards. A child of 50 by 20
    // with a central pivot at x = 65 and y = 5 gets (90, -15).
    Vector2 pos{x + sz.x * p.x, -(y + sz.y * (1 - p.y))};
    if (c->anchoredPosition() != pos) c->SetAnchoredPosition(pos);
  }
}

void HorizontalOrVerticalLayoutGroup::VisitFields(FieldVisitor& v) {
  Behaviour::VisitFields(v);
  v.Field("padding", padding);
  v.Field("spacing", spacing);
  v.Field("childAlignment", childAlignment);
}

namespace {
bool PreferredSizeOf(RectTransform* rt, Vector2& size) {
  // An enabled layout group decides first, then a text; otherwise the size is that of the box
  // around the active children.
  if (auto* group = rt->gameObject()->GetComponent<HorizontalOrVerticalLayoutGroup>(); group && LiveAndEnabled(group)) {
    size = group->preferredSize();
    return true;
  }
  if (auto* text = rt->gameObject()->GetComponent<Text>()) {
    size = text->preferredSize();
    return true;
  }
  bool any = false;
  float x0 = Mathf::Infinity, y0 = Mathf::Infinity, x1 = -Mathf::Infinity, y1 = -Mathf::Infinity;
  for (int i = 0; i < rt->childCount(); ++i) {
    auto* child = dynamic_cast<RectTransform*>(rt->GetChild(i));
    if (!child || !child->gameObject()->activeSelf()) continue;
    Vector3 corners[4];
    child->GetWorldCorners(corners);
    for (const Vector3& c : corners) {
      // The corners are brought into the parent's space, so the children's own scale and rotation
      // are included.
      Vector3 l = rt->InverseTransformPoint(c);
      x0 = std::min(x0, l.x), y0 = std::min(y0, l.y), x1 = std::max(x1, l.x), y1 = std::max(y1, l.y);
    }
    any = true;
  }
  // With no active child there is no size to fit, and the caller leaves the rectangle as it is.
  if (!any) return false;
  size = {x1 - x0, y1 - y0};
  return true;
}
}  // namespace

void ContentSizeFitter::SetLayoutHorizontal() {
  auto* rt = dynamic_cast<RectTransform*>(transform());
  Vector2 size;
  if (!rt || m_h == FitMode::Unconstrained || !PreferredSizeOf(rt, size)) return;
  // The tolerance stops rounding differences from resizing the rectangle again each frame. The
  // first argument picks the axis: 0 here for width, 1 below for height.
  if (std::fabs(rt->rect().width - size.x) > 1e-3f) rt->SetSizeWithCurrentAnchors(0, size.x);
}

void ContentSizeFitter::SetLayoutVertical() {
  auto* rt = dynamic_cast<RectTransform*>(transform());
  Vector2 size;
  if (!rt || m_v == FitMode::Unconstrained || !PreferredSizeOf(rt, size)) return;
  if (std::fabs(rt->rect().height - size.y) > 1e-3f) rt->SetSizeWithCurrentAnchors(1, size.y);
}

void ContentSizeFitter::LateUpdate() {
  // Width goes first, because the vertical step measures again and wrapped text has its height
  // from the new width.
  SetLayoutHorizontal();
  SetLayoutVertical();
  // Children placed against the old size are placed again.
  if (auto* group = GetComponent<HorizontalOrVerticalLayoutGroup>(); group && LiveAndEnabled(group)) group->SetLayout();
}

void ContentSizeFitter::VisitFields(FieldVisitor& v) {
  Behaviour::VisitFields(v);
  v.Field("horizontalFit", m_h);
  v.Field("verticalFit", m_v);
}

// ---- drawing and wiring ---------------------------------------------------------------------

void Mask::VisitFields(FieldVisitor& v) {
  Behaviour::VisitFields(v);
  v.Field("showMaskGraphic", m_show);
}

namespace {

// Such a mask still clips its children, but its own picture is not drawn.
bool HiddenMaskGraphic(const Graphic& g) {
  auto* m = g.gameObject()->GetComponent<Mask>();
  return m && LiveAndEnabled(m) && !m->showMaskGraphic();
}

RectInt ToRectInt(const Rect& r) {
  // Rounds the edges and not the size, so neighbouring rectangles meet without a gap. From 0.4 to
  // 10.6 gives 0 to 11, whereas rounding the width of 10.2 would end at 10.
  int x0 = static_cast<int>(std::lround(r.xMin())), y0 = static_cast<int>(std::lround(r.yMin()));
  int x1 = static_cast<int>(std::lround(r.xMax())), y1 = static_cast<int>(std::lround(r.yMax()));
  return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

RectInt Intersect(const RectInt& a, const RectInt& b) {
  int x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
  int x1 = std::min(a.x + a.width, b.x + b.width), y1 = std::min(a.y + a.height, b.y + b.height);
  // Rectangles that do not meet give a size of 0, which DrawGraphics takes as nothing to draw.
  return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

// One thing a canvas draws: a graphic, or the world renderers (sprites) placed at that point of
// its tree, which draw there in their own sorting order, clipped like a graphic would be.
struct CanvasDrawable {
  // When this is null the entry stands for renderers, and clipFrom tells where the search for
  // masks begins. Entries with a graphic leave clipFrom null, since MaskClip starts from the
  // graphic's parent.
  Graphic* graphic = nullptr;
  std::vector<Renderer*> renderers;
  const Transform* clipFrom = nullptr;
};

void CollectRenderers(const Transform* t, std::vector<Renderer*>& out) {
  const GameObject* go = t->gameObject();
  if (!go->activeSelf() || go->isDestroying()) return;
  for (Renderer* r : go->GetComponents<Renderer>()) out.push_back(r);
  for (int i = 0; i < t->childCount(); ++i) CollectRenderers(t->GetChild(i), out);
}

// The canvas's tree in drawing order: parents first, siblings in order. A child that is not a
// rectangle (a world object parked in the interface) is one drawable with all its renderers.
void CollectDrawables(const Transform* t, std::vector<CanvasDrawable>& out) {
  const GameObject* go = t->gameObject();
  if (!go->activeSelf() || go->isDestroying()) return;
  for (Graphic* g : go->GetComponents<Graphic>())
    if (LiveAndEnabled(g)) out.push_back({g, {}, nullptr});
  std::vector<Renderer*> own = go->GetComponents<Renderer>();
  // Renderers on a rectangle draw after its own graphics and before its children. The clip search
  // starts at the parent, so a mask on this object does not clip them.
  if (!own.empty()) out.push_back({nullptr, std::move(own), t->parent()});
  for (int i = 0; i < t->childCount(); ++i) {
    const Transform* child = t->GetChild(i);
    if (dynamic_cast<const RectTransform*>(child)) {
      CollectDrawables(child, out);
      continue;
    }
    // This child lies inside t, so t itself is included in the search for masks.
    CanvasDrawable d{nullptr, {}, t};
    CollectRenderers(child, d.renderers);
    if (!d.renderers.empty()) out.push_back(std::move(d));
  }
}

// The canvas that draws `r` itself: the root canvas above it when that canvas is drawn by a
// camera (the renderers need that camera's pass and masks). Overlay and world-space canvases
// leave their renderers to the cameras.
const Canvas* ClaimingCanvas(const Renderer& r) {
  // Overwritten on the way up, so the outermost enabled canvas remains. Renderers claimed here are
  // drawn through DrawGraphics, so the conditions must agree with the ones DrawCameraCanvases
  // uses.
  const Canvas* outer = nullptr;
  for (const Transform* t = r.transform(); t; t = t->parent())
    for (Canvas* c : Canvases())
      if (c->transform() == t && LiveAndEnabled(c)) outer = c;
  if (outer && outer->renderMode() == RenderMode::ScreenSpaceCamera && outer->worldCamera()) return outer;
  return nullptr;
}

// Draws a canvas with its mask clipping; `full` is the viewport to restore.
template <class ToPixels>
void DrawGraphics(Canvas* c, RenderContext* ctx, RenderDevice& device, const RectInt& full, ToPixels&& toPixels) {
  std::vector<CanvasDrawable> drawables;
  if (c->gameObject()) CollectDrawables(c->transform(), drawables);
  for (CanvasDrawable& d : drawables) {
    // Skips just this drawable; the graphics under the mask have entries of their own in the list.
    if (d.graphic && HiddenMaskGraphic(*d.graphic)) continue;
    if (!d.graphic && !ctx) continue;  // world renderers need a camera's pass
    auto draw = [&] {
      if (d.graphic) {
        d.graphic->Draw(ctx, device);
      } else {
        RenderSystem::DrawClaimed(d.renderers, *ctx);
      }
    };
    Rect clip;
    bool clipped = d.graphic ? MaskClip(*d.graphic, toPixels, clip) : MaskClipFrom(d.clipFrom, toPixels, clip);
    if (clipped) {
      // The viewport is narrowed for this one draw and restored after it. Unclipped drawables use
      // the viewport as they find it, so it has to equal full when this function is entered.
      RectInt vp = Intersect(full, ToRectInt(clip));
      if (vp.width <= 0 || vp.height <= 0) continue;
      device.SetViewport(vp);
      draw();
      device.SetViewport(full);
    } else {
      draw();
    }
  }
}

}  // namespace

namespace ui {

void DrawCameraCanvases(Camera& camera, RenderContext& ctx) {
  for (Canvas* c : RootCanvasesSorted()) {
    if (c->renderMode() == RenderMode::ScreenSpaceOverlay) continue;
    if (c->renderMode() == RenderMode::ScreenSpaceCamera) {
      // A camera canvas appears just in the pass of its own camera, even when other cameras are
      // drawing.
      if (c->worldCamera() != &camera) continue;
    } else {
      int layer = c->gameObject()->layer();
      // World-space canvases show in the cameras whose culling mask includes their layer. The
      // range test comes first because shifting by a negative count or by 32 is undefined.
      if (layer < 0 || layer >= 32 || !(camera.cullingMask() & (1 << layer))) continue;
    }
    c->UpdateLayout();
    Rect pr = camera.pixelRect();
    RectInt full = ToRectInt(pr);
    DrawGraphics(c, &ctx, ctx.device(), full, [&](Vector3 w) { return ctx.ToPixels(w); });
  }
}

void DrawOverlayCanvases(RenderDevice& device) {
  for (Canvas* c : RootCanvasesSorted()) {
    // A camera canvas that has no camera is drawn here as an overlay, which fits UpdateLayout
    // placing it in screen pixels in that case.
    bool overlay = c->renderMode() == RenderMode::ScreenSpaceOverlay ||
                   (c->renderMode() == RenderMode::ScreenSpaceCamera && !c->worldCamera());
    if (!overlay) continue;
    c->UpdateLayout();
    RectInt full{0, 0, device.width(), device.height()};
    // World units are already pixels here, so projecting a mask corner just drops z.
    DrawGraphics(c, nullptr, device, full, [](Vector3 w) { return Vector2{w.x, w.y}; });
  }
}

}  // namespace ui

// Shared bases such as Graphic, Selectable and HorizontalOrVerticalLayoutGroup are not listed; a
// new concrete component needs its own line here.
void RegisterUITypes(Registry& r) {
  r.Register<Canvas>("Canvas", {"UnityEngine.Canvas"});
  r.Register<CanvasScaler>("CanvasScaler", {"UnityEngine.UI.CanvasScaler"});
  r.Register<CanvasGroup>("CanvasGroup", {"UnityEngine.CanvasGroup"});
  r.Register<Image>("Image", {"UnityEngine.UI.Image"});
  r.Register<RawImage>("RawImage", {"UnityEngine.UI.RawImage"});
  r.Register<Text>("Text", {"UnityEngine.UI.Text"});
  r.Register<Button>("Button", {"UnityEngine.UI.Button"});
  r.Register<Toggle>("Toggle", {"UnityEngine.UI.Toggle"});
  r.Register<ToggleGroup>("ToggleGroup", {"UnityEngine.UI.ToggleGroup"});
  r.Register<ScrollRect>("ScrollRect", {"UnityEngine.UI.ScrollRect"});
  r.Register<ContentSizeFitter>("ContentSizeFitter", {"UnityEngine.UI.ContentSizeFitter"});
  r.Register<EventSystem>("EventSystem", {"UnityEngine.EventSystems.EventSystem"});
  r.Register<RectMask2D>("RectMask2D", {"UnityEngine.UI.RectMask2D"});
  r.Register<HorizontalLayoutGroup>("HorizontalLayoutGroup", {"UnityEngine.UI.HorizontalLayoutGroup"});
  r.Register<VerticalLayoutGroup>("VerticalLayoutGroup", {"UnityEngine.UI.VerticalLayoutGroup"});
  r.Register<Mask>("Mask", {"UnityEngine.UI.Mask"});
}

// May be called again: the overlay is added once, guarded by its id, while the input hook is
// removed and registered anew, so events are not processed twice per frame.
void InstallUIModule() {
  // An interface object's screen point goes through its root canvas's event camera (none for
  // an overlay canvas, whose world units are screen pixels), not through the main camera.
  InputScriptPlayer::SetObjectToScreen([](Transform* t, Vector3 world) -> std::optional<Vector2> {
    Canvas* root = nullptr;
    for (Transform* p = t; p; p = p->parent())
      if (Canvas* c = p->gameObject()->GetComponent<Canvas>(); c && LiveAndEnabled(c)) root = c;
    // An empty result says that the object is not part of the interface.
    if (!root) return std::nullopt;
    return RectTransformUtility::WorldToScreenPoint(root->eventCamera(), world);
  });
  if (!g_overlayId) g_overlayId = RenderSystem::AddOverlay([](RenderDevice& d) { ui::DrawOverlayCanvases(d); });
  RenderSystem::SetCameraCanvasHook([](Camera& cam, RenderContext& ctx) { ui::DrawCameraCanvases(cam, ctx); });
  RenderSystem::SetCanvasClaim([](const Renderer& r) { return ClaimingCanvas(r) != nullptr; });
  if (g_inputHook) FrameLoop::Unregister(g_inputHook);
  // After the input module's sample (priority 0), so this frame's touches are seen.
  g_inputHook = FrameLoop::Register(
      FramePhase::Input, 100,
      [] {
        // Looked up each frame, so changing the active event system needs no new registration.
        if (EventSystem* es = EventSystem::current()) es->Process();
      },
      "ui events");
}

}  // namespace engine
