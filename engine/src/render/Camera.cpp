/*
 * Converts points between world, viewport (0 to 1 across the camera's rectangle) and screen pixels
 * for an orthographic view, and keeps the list of existing cameras. The conversions meet in
 * viewport space: the screen versions are chained from the viewport ones, and both directions use
 * the same half extents and the same unscaled transform, so they undo each other. Constructor and
 * destructor maintain the list that main and allCameras filter.
 */
#include "engine/render/Camera.h"

#include <algorithm>

#include "engine/core/Registry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/RenderSystem.h"

namespace engine {

namespace {
// The viewport as authored: {"x", "y", "width", "height"}.
struct RectRecord {
  Rect r;
  void VisitFields(FieldVisitor& v) {
    v.Field("x", r.x);
    v.Field("y", r.y);
    v.Field("width", r.width);
    v.Field("height", r.height);
  }
};

// Holds plain pointers in order of construction; the destructor must remove its own, or the list
// would dangle.
std::vector<Camera*>& Cameras() {
  static std::vector<Camera*> cameras;
  return cameras;
}
}  // namespace

Camera::Camera() { Cameras().push_back(this); }

Camera::~Camera() {
  auto& cams = Cameras();
  cams.erase(std::remove(cams.begin(), cams.end(), this), cams.end());
}

const std::vector<Camera*>& Camera::registered() { return Cameras(); }

// A target texture takes precedence over the screen, so pixel sizes and aspect follow whatever is
// drawn into.
void Camera::TargetSize(int& w, int& h) const {
  if (m_targetTexture) {
    w = m_targetTexture->width();
    h = m_targetTexture->height();
  } else {
    w = Screen::width();
    h = Screen::height();
  }
}

void Camera::SetRect(Rect r) {
  // Kept inside the target, as a viewport cannot leave it.
  float x = Mathf::Clamp01(r.x), y = Mathf::Clamp01(r.y);
  // The origin is clamped first because it limits the size: x 0.8 with width 0.5 leaves a width of
  // 0.2.
  float w = Mathf::Clamp(r.width, 0.0f, 1.0f - x), h = Mathf::Clamp(r.height, 0.0f, 1.0f - y);
  m_rect = Rect(x, y, w, h);
}

// Scales the normalised rectangle by the target size. On a 1920x1080 target, (0.5, 0, 0.5, 1)
// becomes (960, 0, 960, 1080).
Rect Camera::pixelRect() const {
  int w, h;
  TargetSize(w, h);
  return Rect(m_rect.x * w, m_rect.y * h, m_rect.width * w, m_rect.height * h);
}

void Camera::SetPixelRect(Rect pixels) {
  int w, h;
  TargetSize(w, h);
  // With no target area there is nothing to divide by, so the old rectangle stays.
  if (w <= 0 || h <= 0) return;
  SetRect(Rect(pixels.x / w, pixels.y / h, pixels.width / w, pixels.height / h));
}

int Camera::pixelWidth() const { return static_cast<int>(std::lround(pixelRect().width)); }
int Camera::pixelHeight() const { return static_cast<int>(std::lround(pixelRect().height)); }

float Camera::aspect() const {
  // A positive explicit aspect overrides the viewport's shape; otherwise it is derived, with 1 for
  // a viewport of no height.
  if (m_aspect > 0) return m_aspect;
  Rect pr = pixelRect();
  return pr.height > 0 ? pr.width / pr.height : 1.0f;
}

// Half the visible width and height in world units: size 5 at aspect 1.5 shows 7.5 to each side
// and 5 up and down.
Vector2 Camera::halfExtents() const { return {m_orthographicSize * aspect(), m_orthographicSize}; }

Matrix4x4 Camera::worldToCameraMatrix() const {
  Transform* t = transform();
  // Scale is fixed at one, so scaling the camera's object or its parents does not zoom the view.
  return Matrix4x4::TRS(t->position(), t->rotation(), Vector3::one()).inverse();
}

Vector3 Camera::WorldToViewportPoint(Vector3 world) const {
  Vector3 c = worldToCameraMatrix().MultiplyPoint3x4(world);
  Vector2 he = halfExtents();
  // Maps -he.x..he.x to 0..1: with half width 7.5, camera-space x 3.75 gives (0.5 + 1) * 0.5 =
  // 0.75. A view of no extent puts every point in the middle. z stays the distance along the
  // camera's axis.
  float vx = he.x != 0 ? (c.x / he.x + 1.0f) * 0.5f : 0.5f;
  float vy = he.y != 0 ? (c.y / he.y + 1.0f) * 0.5f : 0.5f;
  return {vx, vy, c.z};
}

Vector3 Camera::ViewportToWorldPoint(Vector3 v) const {
  Vector2 he = halfExtents();
  Vector3 c{(v.x * 2.0f - 1.0f) * he.x, (v.y * 2.0f - 1.0f) * he.y, v.z};
  Transform* t = transform();
  return Matrix4x4::TRS(t->position(), t->rotation(), Vector3::one()).MultiplyPoint3x4(c);
}

Vector3 Camera::ViewportToScreenPoint(Vector3 v) const {
  Rect pr = pixelRect();
  return {pr.x + v.x * pr.width, pr.y + v.y * pr.height, v.z};
}

Vector3 Camera::ScreenToViewportPoint(Vector3 s) const {
  Rect pr = pixelRect();
  // A collapsed viewport maps every point to its origin rather than to infinity.
  float vx = pr.width != 0 ? (s.x - pr.x) / pr.width : 0.0f;
  float vy = pr.height != 0 ? (s.y - pr.y) / pr.height : 0.0f;
  return {vx, vy, s.z};
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const { return ViewportToScreenPoint(WorldToViewportPoint(world)); }

Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const { return ViewportToWorldPoint(ScreenToViewportPoint(screen)); }

Ray Camera::ScreenPointToRay(Vector3 screen) const {
  // The view is orthographic, so rays are parallel: the pixel moves the origin on the near plane
  // and the direction is the camera's forward.
  Vector3 origin = ScreenToWorldPoint({screen.x, screen.y, m_near});
  return Ray(origin, transform()->forward());
}

Ray Camera::ViewportPointToRay(Vector3 viewport) const {
  Vector3 origin = ViewportToWorldPoint({viewport.x, viewport.y, m_near});
  return Ray(origin, transform()->forward());
}

Rect Camera::worldViewRect() const {
  Vector3 lo = ViewportToWorldPoint({0, 0, 0}), hi = ViewportToWorldPoint({1, 1, 0});
  // A camera turned by half a turn has its viewport's (1, 1) corner at the lower left, hence the
  // minimum and the absolute difference.
  return Rect(std::min(lo.x, hi.x), std::min(lo.y, hi.y), std::fabs(hi.x - lo.x), std::fabs(hi.y - lo.y));
}

void Camera::Render() { RenderSystem::RenderCamera(*this); }

Camera* Camera::main() {
  // The first match in construction order wins when several cameras carry the tag.
  for (Camera* c : Cameras())
    if (c->isActiveAndEnabled() && !c->isDestroying() && c->CompareTag("MainCamera")) return c;
  return nullptr;
}

std::vector<Camera*> Camera::allCameras() {
  std::vector<Camera*> out;
  for (Camera* c : Cameras())
    if (c->isActiveAndEnabled() && !c->isDestroying()) out.push_back(c);
  // Lower depth comes first; the stable sort keeps cameras of equal depth in construction order.
  std::stable_sort(out.begin(), out.end(), [](Camera* a, Camera* b) { return a->depth() < b->depth(); });
  return out;
}

void Camera::VisitFields(FieldVisitor& v) {
  Behaviour::VisitFields(v);
  v.Field("orthographicSize", m_orthographicSize);
  v.Field("orthographic", m_orthographic);
  v.Field("depth", m_depth);
  v.Field("cullingMask", m_cullingMask);
  v.Field("backgroundColor", m_backgroundColor);
  RectRecord r{m_rect};
  v.Field("rect", r);
  // The visitor may have written into the copy. Only a changed rectangle goes through SetRect,
  // which clamps what was read.
  if (!(r.r == m_rect)) SetRect(r.r);
  int clear = static_cast<int>(m_clearFlags);
  v.Field("clearFlags", clear);
  // Values outside 1 to 4 are ignored, so the flags keep what they had.
  if (clear >= 1 && clear <= 4) m_clearFlags = static_cast<CameraClearFlags>(clear);
  v.Field("nearClipPlane", m_near);
  v.Field("farClipPlane", m_far);
}

}  // namespace engine
