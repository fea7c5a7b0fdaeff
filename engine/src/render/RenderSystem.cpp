/*
 * Draws a frame: each camera culls the registered renderers, draws its masks, then sorts and draws
 * the rest; overlays follow on the full screen, and visibility changes are reported once the frame
 * has ended. Renderers taken by s_claim are left out of the camera's own pass and can be drawn
 * from the camera hook through DrawClaimed, with the same sorting and masks. The flag
 * m_seenThisFrame ties these steps together: it is cleared before the first camera, set along the
 * way and read at the end.
 */
#include "engine/render/RenderSystem.h"

#include <algorithm>
#include <map>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/log/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"

namespace engine {

namespace {

// Built on first use, so it is ready whenever the first overlay is added. The map is ordered by
// id, and ids only grow, so overlays run in the order they were added.
std::map<int, RenderSystem::Overlay>& Overlays() {
  static std::map<int, RenderSystem::Overlay> overlays;
  return overlays;
}
int g_nextOverlay = 1;

// One level of a renderer's sort path: the renderer itself, or a sorting group above it.
struct SortLevel {
  int layerValue;
  int order;
  float distance;
  uint64_t tie;  // creation order of the renderer, or the group's instance
};

struct DrawItem {
  Renderer* renderer;
  std::vector<SortLevel> path;  // outermost group first, the renderer last
};

// Layer outweighs order, and order outweighs distance: within one layer, order 0 at distance 5 is
// drawn before order 1 at distance 10.
bool LevelLess(const SortLevel& a, const SortLevel& b) {
  if (a.layerValue != b.layerValue) return a.layerValue < b.layerValue;
  if (a.order != b.order) return a.order < b.order;
  // Farther from the camera first, so nearer things cover them.
  if (a.distance != b.distance) return a.distance > b.distance;
  return a.tie < b.tie;
}

// The first differing level decides, which keeps a sorting group together. With equal layers, a
// child of order 9 in a group of order 2 is drawn before a lone renderer of order 3, because 2 is
// compared with 3 and the 9 is not reached.
bool PathLess(const DrawItem& a, const DrawItem& b) {
  size_t n = std::min(a.path.size(), b.path.size());
  for (size_t i = 0; i < n; ++i) {
    const SortLevel &x = a.path[i], &y = b.path[i];
    if (x.layerValue != y.layerValue || x.order != y.order || x.distance != y.distance || x.tie != y.tie)
      return LevelLess(x, y);
  }
  return a.path.size() < b.path.size();
}

// Moves the eight corners of the bounds into camera space and tests the box around them against
// the orthographic view. Size 5 with aspect 2 gives half extents of 10 by 5. A rotated object may
// pass while just outside, and touching an edge counts as in view.
bool InView(const Camera& cam, const Matrix4x4& worldToCamera, const Bounds& b) {
  Vector2 he{cam.orthographicSize() * cam.aspect(), cam.orthographicSize()};
  Vector3 lo = b.min(), hi = b.max();
  float minX = Mathf::Infinity, minY = Mathf::Infinity, minZ = Mathf::Infinity;
  float maxX = -Mathf::Infinity, maxY = -Mathf::Infinity, maxZ = -Mathf::Infinity;
  for (int i = 0; i < 8; ++i) {
    // The bits of i pick the corner: 5 is binary 101, so high x, low y, high z.
    Vector3 p{(i & 1) ? hi.x : lo.x, (i & 2) ? hi.y : lo.y, (i & 4) ? hi.z : lo.z};
    Vector3 c = worldToCamera.MultiplyPoint3x4(p);
    minX = std::min(minX, c.x), maxX = std::max(maxX, c.x);
    minY = std::min(minY, c.y), maxY = std::max(maxY, c.y);
    minZ = std::min(minZ, c.z), maxZ = std::max(maxZ, c.z);
  }
  return maxX >= -he.x && minX <= he.x && maxY >= -he.y && minY <= he.y && maxZ >= cam.nearClipPlane() &&
         minZ <= cam.farClipPlane();
}

// The sprite masks of the camera being drawn, for renderers drawn later in its canvas hook.
std::vector<SpriteMask*> g_cameraMasks;

using GroupCache = std::map<const GameObject*, const SortingGroup*>;

// Walks from the renderer's own object up to the root, adding a level for each active sorting
// group. With groups on A and on its child B, a renderer below B gets the path A, B, renderer.
DrawItem MakeItem(Renderer* r, uint64_t sequence, const Camera& cam, const Matrix4x4& w2c, GroupCache& cache) {
  auto groupOf = [&](const GameObject* go) -> const SortingGroup* {
    auto it = cache.find(go);
    if (it != cache.end()) return it->second;
    const SortingGroup* g = go->GetComponent<SortingGroup>();
    // A group that is disabled or being destroyed counts as absent. The null is cached as well, so
    // each object is looked up once per cache.
    if (g && !(g->isActiveAndEnabled() && !g->isDestroying())) g = nullptr;
    cache[go] = g;
    return g;
  };
  const bool alongAxis = cam.transparencySortMode() == TransparencySortMode::CustomAxis;
  const Vector3 axis = cam.transparencySortAxis();
  auto distanceOf = [&](const Transform* t) {
    return alongAxis ? Vector3::Dot(t->position(), axis) : w2c.MultiplyPoint3x4(t->position()).z;
  };
  DrawItem item{r, {}};
  for (const Transform* t = r->transform(); t; t = t->parent()) {
    if (const SortingGroup* g = groupOf(t->gameObject()))
      item.path.push_back({SortingLayer::GetLayerValueFromID(g->sortingLayerID()), g->sortingOrder(), distanceOf(t),
                           static_cast<uint64_t>(g->GetInstanceID())});
  }
  // Groups were collected from the inside out, so they are reversed before the renderer's own
  // level is added at the end.
  std::reverse(item.path.begin(), item.path.end());
  item.path.push_back({SortingLayer::GetLayerValueFromID(r->sortingLayerID()), r->sortingOrder(),
                       distanceOf(r->transform()), sequence});
  return item;
}

bool LayerVisible(const Camera& cam, const GameObject* go) {
  int layer = go->layer();
  // The range check comes first because shifting by a negative or too large count is undefined.
  // Layer 3 tests the mask value 8.
  return layer >= 0 && layer < 32 && (cam.cullingMask() & (1 << layer)) != 0;
}

}  // namespace

int RenderSystem::AddOverlay(Overlay overlay) {
  int id = g_nextOverlay++;
  Overlays()[id] = std::move(overlay);
  return id;
}

void RenderSystem::RemoveOverlay(int id) { Overlays().erase(id); }

void RenderSystem::RenderCamera(Camera& cam) {
  RenderDevice& dev = Graphics::device();
  RenderTexture* target = cam.targetTexture().get();
  dev.SetTarget(target);
  int tw = target ? target->width() : dev.width();
  int th = target ? target->height() : dev.height();
  Rect pr = cam.pixelRect();
  // Rounds the edges and subtracts, instead of rounding the width, so adjoining viewports leave no
  // gap. From 10.4 with width 10.4 the edges become 10 and 21, and a neighbour starting at 20.8
  // also begins at 21.
  RectInt vp{static_cast<int>(std::lround(pr.x)), static_cast<int>(std::lround(pr.y)),
             static_cast<int>(std::lround(pr.x + pr.width)) - static_cast<int>(std::lround(pr.x)),
             static_cast<int>(std::lround(pr.y + pr.height)) - static_cast<int>(std::lround(pr.y))};
  if (vp.width <= 0 || vp.height <= 0 || tw <= 0 || th <= 0) return;
  dev.SetViewport(vp);
  if (cam.clearFlags() == CameraClearFlags::SolidColor || cam.clearFlags() == CameraClearFlags::Skybox) {
    Color bg = cam.backgroundColor();
    // The screen has no transparency; a render texture keeps the authored alpha.
    if (!target) bg.a = 1;
    dev.Clear(Color32(bg));
  }
  // Keeps the mask bits of an earlier camera from affecting this one.
  dev.ClearMask();

  const Matrix4x4 w2c = cam.worldToCameraMatrix();
  RenderContext ctx(dev, cam, tw, th);

  std::vector<SpriteMask*> masks;
  std::vector<DrawItem> items;
  GroupCache groupCache;

  for (Renderer* r : Renderer::registered()) {
    if (!r->ShouldDraw()) continue;
    auto* mask = dynamic_cast<SpriteMask*>(r);
    // Masks are not offered to the claim. A claimed renderer is not marked as seen here;
    // DrawClaimed does that.
    if (!mask && s_claim && s_claim(*r)) continue;
    if (!LayerVisible(cam, r->gameObject())) continue;
    if (!r->alwaysDraw() && !InView(cam, w2c, r->bounds())) continue;
    // Being seen by one camera is enough, as the flag is not cleared between cameras.
    r->m_seenThisFrame = true;
    if (mask) {
      masks.push_back(mask);
      continue;
    }
    items.push_back(MakeItem(r, r->m_sequence, cam, w2c, groupCache));
  }

  // Each mask gets its own bit so a sprite can be tested against just the masks that apply
  // to it; beyond eight masks the last bit is shared.
  for (size_t i = 0; i < masks.size(); ++i) masks[i]->DrawMask(ctx, static_cast<uint8_t>(1u << std::min<size_t>(i, 7)));

  std::stable_sort(items.begin(), items.end(), PathLess);
  for (const DrawItem& item : items) DrawSorted(item.renderer, masks, ctx);
  if (s_cameraHook) {
    // DrawClaimed has no mask parameter, so the list is published for the length of the hook and
    // then cleared, leaving no old pointers behind.
    g_cameraMasks = masks;
    s_cameraHook(cam, ctx);
    g_cameraMasks.clear();
  }
  dev.SetTarget(nullptr);
}

// The context is shared by all draws, so the mask test and bits are set anew for each renderer.
// The bits follow the positions in masks and must match those given to DrawMask: masks 0 and 2
// applying gives 1 + 4 = 5.
void RenderSystem::DrawSorted(Renderer* r, const std::vector<SpriteMask*>& masks, RenderContext& ctx) {
  SpriteMaskInteraction mi = r->maskInteraction();
  ctx.mask = mi == SpriteMaskInteraction::VisibleInsideMask    ? MaskTest::Inside
             : mi == SpriteMaskInteraction::VisibleOutsideMask ? MaskTest::Outside
                                                               : MaskTest::None;
  ctx.maskBits = 0;
  if (ctx.mask != MaskTest::None)
    for (size_t i = 0; i < masks.size(); ++i)
      if (masks[i]->Affects(*r)) ctx.maskBits |= static_cast<uint8_t>(1u << std::min<size_t>(i, 7));
  r->Draw(ctx);
}

// Applies no layer or view test, so that choice is the caller's. It belongs inside the camera
// hook, because outside it g_cameraMasks is empty. Null entries and masks are skipped.
void RenderSystem::DrawClaimed(const std::vector<Renderer*>& renderers, RenderContext& ctx) {
  const Matrix4x4 w2c = ctx.camera().worldToCameraMatrix();
  GroupCache cache;
  std::vector<DrawItem> items;
  items.reserve(renderers.size());
  for (Renderer* r : renderers) {
    if (!r || !r->ShouldDraw() || dynamic_cast<SpriteMask*>(r)) continue;
    r->m_seenThisFrame = true;
    items.push_back(MakeItem(r, r->m_sequence, ctx.camera(), w2c, cache));
  }
  std::stable_sort(items.begin(), items.end(), PathLess);
  for (const DrawItem& item : items) DrawSorted(item.renderer, g_cameraMasks, ctx);
}

void RenderSystem::RenderFrame() {
  RenderDevice& dev = Graphics::device();
  dev.BeginFrame();
  for (Renderer* r : Renderer::registered()) r->m_seenThisFrame = false;
  for (Camera* cam : Camera::allCameras()) RenderCamera(*cam);
  dev.SetTarget(nullptr);
  // Cameras leave their own viewport behind, so the full screen is restored for the overlays.
  dev.SetViewport({0, 0, dev.width(), dev.height()});
  // Overlays may add or remove overlays; run over a copy.
  auto overlays = Overlays();
  for (auto& [id, overlay] : overlays) overlay(dev);
  dev.EndFrame();
  DeliverVisibility();
}

// Works in two passes, because callbacks may change the registered list while it is being walked.
// All m_visible flags are up to date before the first receiver is called.
void RenderSystem::DeliverVisibility() {
  std::vector<std::pair<Ref<Renderer>, bool>> changes;
  for (Renderer* r : Renderer::registered()) {
    if (r->m_seenThisFrame == r->m_visible) continue;
    r->m_visible = r->m_seenThisFrame;
    changes.emplace_back(r, r->m_visible);
  }
  // Receivers may destroy or create renderers; the handles tell which are still there.
  for (auto& [ref, visible] : changes) {
    if (!ref) continue;
    for (IBecameVisible* receiver : ref->GetComponents<IBecameVisible>()) {
      if (visible)
        receiver->OnBecameVisible();
      else
        receiver->OnBecameInvisible();
      // A receiver may have destroyed this renderer, in which case the remaining receivers are not
      // called.
      if (!ref) break;
    }
  }
}

bool RenderSystem::WritePendingScreenshot() {
  // No pending path counts as success, so false always means that a write failed.
  if (s_screenshotPath.empty()) return true;
  bool ok = WriteScreenshot(s_screenshotPath);
  if (ok) Log::Info("Screenshot written to " + s_screenshotPath);
  return ok;
}

}  // namespace engine
