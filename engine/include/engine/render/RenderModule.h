#pragma once
// Wiring of the render module into the engine. main and the tests call both:
//
//   RegisterRenderTypes(Registry::Default());   // component types by name
//   InstallRenderModule();                      // loaders, frame hook, device, screenshot
//
// InstallRenderModule registers
//  - resource loaders: Texture2D (.png/.jpg), Sprite (.png/.jpg with an optional sidecar
//    "<name>.sprite.json", or the sidecar alone, which gives a placeholder of its size),
//    Material (JSON: "shader", "color", "texture");
//  - the render phase hook (RenderSystem::RenderFrame);
//  - an init hook creating the device from the options: software when headless, else the
//    SDL window (falling back to software without a display), at --size;
//  - the --screenshot writer (the last frame as PNG);
//  - with SCHOOLTOWN_FRAME_CAPTURE=FILE in the environment, a recording of the frames whose
//    last one is written to FILE at exit (FrameCapture.h).
// Calling it again replaces its frame hook rather than adding a second one.
#include "engine/core/Registry.h"

namespace engine {

void RegisterRenderTypes(Registry& registry);
void InstallRenderModule();

// Sidecar keys of a sprite: "pivot" [x, y] (normalised, default centre), "pixelsPerUnit"
// (default 100), "rect" [x, y, w, h] in texture pixels (default the whole picture), "size"
// [w, h] (authored size; used when the picture is missing), "border" [l, b, r, t] (pixels).
struct SpriteSettings {
  Vector2 pivot{0.5f, 0.5f};
  float pixelsPerUnit = 100.0f;
  bool hasRect = false;
  Rect rect;
  Vector2 size{100, 100};
  Vector4 border;  // "border" [left, bottom, right, top] in pixels, for sliced drawing
  bool noMirror = false;  // "noMirror": a picture with writing, never drawn mirrored
};

}  // namespace engine
