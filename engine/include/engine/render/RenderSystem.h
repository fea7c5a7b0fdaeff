#pragma once
// Draws a frame: every enabled camera in ascending depth into its target (screen or render
// texture), then the overlays (screen-space UI), then presents; afterwards the visibility
// notices (IBecameVisible) are delivered. The frame loop's render phase calls RenderFrame.
#include <functional>
#include <string>
#include <vector>

#include "engine/render/RenderDevice.h"

namespace engine {

class Camera;
class RenderContext;
class Renderer;
class SpriteMask;

class RenderSystem {
 public:
  static void RenderFrame();
  // Draws one camera into its target without starting or presenting a frame.
  static void RenderCamera(Camera& camera);

  // Drawn after the cameras, in the order added (the UI toolkit's screen-space canvases).
  using Overlay = std::function<void(RenderDevice&)>;
  static int AddOverlay(Overlay overlay);
  static void RemoveOverlay(int id);
  // Called after each camera's renderers with that camera's context (the UI toolkit draws
  // camera and world-space canvases there).
  using CameraHook = std::function<void(Camera&, RenderContext&)>;
  static void SetCameraCanvasHook(CameraHook hook) { s_cameraHook = std::move(hook); }

  // Renderers that a canvas draws itself, in its own order (sprites placed inside a screen-space
  // canvas, such as characters parked in a drawer, show with the interface around them rather
  // than under it). A camera's pass leaves out every renderer the query claims; the canvas
  // draws them from its hook with DrawClaimed. Sprite masks are never claimed.
  using ClaimQuery = std::function<bool(const Renderer&)>;
  static void SetCanvasClaim(ClaimQuery query) { s_claim = std::move(query); }
  // Draws `renderers` with the camera pass's sorting rules (sorting groups, layer, order,
  // distance) and its sprite masks. Only valid inside the camera canvas hook.
  static void DrawClaimed(const std::vector<Renderer*>& renderers, RenderContext& ctx);

  // Screenshot of the last frame at the end of the run, for `--screenshot OUT.png`.
  static void SetScreenshotPath(std::string path) { s_screenshotPath = std::move(path); }
  static const std::string& screenshotPath() { return s_screenshotPath; }
  // Writes the screenshot when a path is set; false when set and the write failed.
  static bool WritePendingScreenshot();

 private:
  static void DeliverVisibility();
  static void DrawSorted(Renderer* r, const std::vector<SpriteMask*>& masks, RenderContext& ctx);
  static inline std::string s_screenshotPath;
  static inline CameraHook s_cameraHook;
  static inline ClaimQuery s_claim;
};

}  // namespace engine
