#pragma once
// A photo camera over a rectangle of the world: TakePhoto reads that rectangle of the screen at
// the end of the frame, makes a photo room object of it through the clone factory and writes the
// picture into the data folder, named by the photo's instanceId (".jpg" for RGB24 captures,
// ".png" for any other format), which is where the photo reads it from after a restart.
//
// The game's flow builds no camera; whoever does sets `postion` and `cameraSize` (world units)
// and calls Init.
#include <functional>
#include <memory>

#include "Scripts/Core/NuboTrackable.h"
#include "engine/math/Math.h"
#include "engine/render/Texture.h"
#include "engine/routine/Coroutine.h"

namespace Rindle::Component {
class BaseComponent;
}
namespace Rindle::Core {
class IComponentItem;
}

namespace Rindle::Other {

class NuboCamera : public NuboTrackable {
 public:
  NuboCamera();
  ~NuboCamera() override;
  NuboCamera(const NuboCamera&) = delete;
  NuboCamera& operator=(const NuboCamera&) = delete;

  engine::Rect _viewportRect;
  engine::TextureFormat _renderModel = engine::TextureFormat::RGB24;
  engine::Vector2 postion{0, 0};
  engine::Vector2 cameraSize{0, 0};
  bool enable = false;
  std::shared_ptr<engine::Texture2D> renderTexture;
  bool disposedValue = false;

  virtual void Init();
  engine::TextureFormat RenderModel() const { return _renderModel; }
  void RenderModel(engine::TextureFormat format);
  engine::Rect ViewportRect();
  void CreateTexure(engine::TextureFormat format);
  void TakePhoto(Component::BaseComponent* parent, engine::Vector3 localPosition);
  engine::Vector2 WorldToScreen(engine::Vector3 worldPos) const;
  void DrawGizmo() {}
  virtual void Dispose(bool disposing);
  void Dispose() { Dispose(true); }

  // Where photos come from: the clone factory's photo item unless a test supplies another.
  using PhotoItemSource = std::function<std::shared_ptr<Core::IComponentItem>()>;
  static void SetPhotoItemSource(PhotoItemSource source);

 private:
  engine::Coroutine IEScreenShot(Component::BaseComponent* parent, engine::Vector3 localPosition);
  static inline PhotoItemSource s_photoSource;
};

}  // namespace Rindle::Other
