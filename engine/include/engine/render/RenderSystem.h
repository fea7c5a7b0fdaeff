#pragma once
// Draws a frame: every enabled camera in ascending depth into its target (screen or render
// texture), then the overlays (screen-space UI), then presents; afterwards the visibility
// notices (IBecameVisible) are delivered. The frame loop's render phase calls RenderFrame.
#include <functional>
#include <string>

#include "engine/render/RenderDevice.h"

namespace engine {

class Camera;
class RenderContext;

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

  // Screenshot of the last frame at the end of the run, for `--screenshot OUT.png`.
  static void SetScreenshotPath(std::string path) { s_screenshotPath = std::move(path); }
  static const std::string& screenshotPath() { return s_screenshotPath; }
  // Writes the screenshot when a path is set; false when set and the write failed.
  static bool WritePendingScreenshot();

 private:
  static void DeliverVisibility();
  static inline std::string s_screenshotPath;
  static inline CameraHook s_cameraHook;
};

}  // namespace engine
