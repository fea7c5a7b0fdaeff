#pragma once
// Orthographic cameras.
//
// A camera looks along its transform's forward axis (+z unrotated) and shows a box of
// 2*orthographicSize world units high and aspect times that wide, centred on its position.
// Its viewport rect is a fraction of the target (the screen, or its target texture) with the
// origin at the lower-left corner. Screen points are pixels from the lower-left corner of the
// screen; their z is the distance along the camera's forward axis in world units.
//
// Cameras draw in ascending depth (ties in creation order) during the frame loop's render
// phase; Camera::main() is the first enabled camera tagged "MainCamera".
#include <memory>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/math/Math.h"
#include "engine/render/Ray.h"
#include "engine/render/Texture.h"

namespace engine {

enum class CameraClearFlags { Skybox = 1, SolidColor = 2, Depth = 3, Nothing = 4 };

// How renderers of equal sorting layer and order are ordered: by depth from the camera
// (Default, Perspective and Orthographic all do so for these orthographic cameras), or by the
// position along an axis (CustomAxis: the greater the dot product with the axis, the farther, so
// drawn first; the axis (0, 1, 0) puts what stands lower on the screen in front).
enum class TransparencySortMode { Default = 0, Perspective = 1, Orthographic = 2, CustomAxis = 3 };

class Camera : public Behaviour {
 public:
  Camera();
  ~Camera() override;

  float orthographicSize() const { return m_orthographicSize; }
  void SetOrthographicSize(float size) { m_orthographicSize = size; }
  // Only orthographic projection is drawn; a perspective request is kept but drawn
  // orthographically.
  bool orthographic() const { return m_orthographic; }
  void SetOrthographic(bool v) { m_orthographic = v; }
  // Width / height of the view. Follows the viewport's pixel size until set explicitly.
  float aspect() const;
  void SetAspect(float aspect) { m_aspect = aspect; }
  void ResetAspect() { m_aspect = 0; }

  // Viewport as fractions of the target, origin lower left; clamped to 0..1 when set.
  Rect rect() const { return m_rect; }
  void SetRect(Rect r);
  // The viewport in target pixels.
  Rect pixelRect() const;
  int pixelWidth() const;
  int pixelHeight() const;
  void SetPixelRect(Rect pixels);

  float depth() const { return m_depth; }
  void SetDepth(float d) { m_depth = d; }
  int cullingMask() const { return m_cullingMask; }
  void SetCullingMask(int mask) { m_cullingMask = mask; }
  Color backgroundColor() const { return m_backgroundColor; }
  void SetBackgroundColor(Color c) { m_backgroundColor = c; }
  CameraClearFlags clearFlags() const { return m_clearFlags; }
  void SetClearFlags(CameraClearFlags f) { m_clearFlags = f; }
  TransparencySortMode transparencySortMode() const { return m_sortMode; }
  void SetTransparencySortMode(TransparencySortMode mode) { m_sortMode = mode; }
  Vector3 transparencySortAxis() const { return m_sortAxis; }
  void SetTransparencySortAxis(Vector3 axis) { m_sortAxis = axis; }
  float nearClipPlane() const { return m_near; }
  void SetNearClipPlane(float v) { m_near = v; }
  float farClipPlane() const { return m_far; }
  void SetFarClipPlane(float v) { m_far = v; }
  // Draw into a texture instead of the screen; null for the screen.
  const std::shared_ptr<RenderTexture>& targetTexture() const { return m_targetTexture; }
  void SetTargetTexture(std::shared_ptr<RenderTexture> rt) { m_targetTexture = std::move(rt); }

  // Conversions.
  Vector3 WorldToScreenPoint(Vector3 world) const;
  Vector3 ScreenToWorldPoint(Vector3 screen) const;
  Vector3 WorldToViewportPoint(Vector3 world) const;
  Vector3 ViewportToWorldPoint(Vector3 viewport) const;
  Vector3 ScreenToViewportPoint(Vector3 screen) const;
  Vector3 ViewportToScreenPoint(Vector3 viewport) const;
  // Starts on the near plane under the point and runs along the camera's forward axis.
  Ray ScreenPointToRay(Vector3 screen) const;
  Ray ViewportPointToRay(Vector3 viewport) const;

  // The world rectangle the camera shows (in its own plane, for an unrotated camera).
  Rect worldViewRect() const;
  // World -> camera space (x right, y up, z forward), without scale.
  Matrix4x4 worldToCameraMatrix() const;

  // Draws this camera now into its target.
  void Render();

  static Camera* main();
  static std::vector<Camera*> allCameras();  // enabled and active, ascending depth
  static int allCamerasCount() { return static_cast<int>(allCameras().size()); }
  // Every camera object alive, enabled or not, in creation order (for the render system).
  static const std::vector<Camera*>& registered();

  void VisitFields(FieldVisitor& visitor) override;

 private:
  // Target size in pixels (screen or target texture).
  void TargetSize(int& w, int& h) const;
  Vector2 halfExtents() const;

  TransparencySortMode m_sortMode = TransparencySortMode::Default;
  Vector3 m_sortAxis{0, 0, 1};
  float m_orthographicSize = 5.0f;
  bool m_orthographic = true;
  float m_aspect = 0;  // 0 = from the viewport
  Rect m_rect{0, 0, 1, 1};
  float m_depth = -1;
  int m_cullingMask = -1;
  Color m_backgroundColor{0.19215687f, 0.3019608f, 0.4745098f, 0};
  CameraClearFlags m_clearFlags = CameraClearFlags::SolidColor;
  float m_near = 0.3f;
  float m_far = 1000.0f;
  std::shared_ptr<RenderTexture> m_targetTexture;
};

}  // namespace engine
