/*
 * Turns a world rectangle into a picture, a photo object and a file. TakePhoto only starts a
 * coroutine; the capture happens at the end of the frame, using the rectangle and format set by
 * then. The photo object is built before the file is written, because the file name comes from its
 * instanceId. A failure on the way ends the coroutine, so a photo object can exist without its
 * file.
 */
#include "Scripts/Other/NuboCamera.h"

#include <any>
#include <cmath>
#include <string>
#include <vector>

#include "Scripts/Component/BaseComponent.h"
#include "Scripts/Component/ObjectServices.h"
#include "Scripts/Component/PhotoComponent.h"
#include "Scripts/Core/ComponentFactory.h"
#include "Scripts/Core/NuboConsole.h"
#include "Scripts/Tools/IEnumeratorCenter.h"
#include "engine/io/Files.h"
#include "engine/log/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/Sprite.h"

namespace Rindle::Other {

namespace {

// The camera from the object services goes first; the engine's main camera is the fallback, and
// the result can still be null.
engine::Camera* WorldCamera() {
  if (auto* cam = Component::ObjectServices::Get().MainCamera()) return cam;
  return engine::Camera::main();
}

}  // namespace

NuboCamera::NuboCamera() = default;

NuboCamera::~NuboCamera() { Dispose(); }

void NuboCamera::Init() { CreateTexure(engine::TextureFormat::RGB24); }

void NuboCamera::RenderModel(engine::TextureFormat format) {
  _renderModel = format;
  CreateTexure(format);
}

// `postion` is the centre, so the corner is half a size away: centre (1, 2) with size (4, 2) gives
// x = -1, y = 1, width 4, height 2.
engine::Rect NuboCamera::ViewportRect() {
  _viewportRect = engine::Rect(postion.x - cameraSize.x / 2, postion.y - cameraSize.y / 2, cameraSize.x, cameraSize.y);
  return _viewportRect;
}

// Uses 100 pixels per world unit, so a size of 3 by 2 gives 300 by 200; a capture later replaces
// this texture with one sized from the screen.
void NuboCamera::CreateTexure(engine::TextureFormat format) {
  const int w = static_cast<int>(cameraSize.x) * 100, h = static_cast<int>(cameraSize.y) * 100;
  renderTexture = std::make_shared<engine::Texture2D>(w, h, format, false);
}

void NuboCamera::TakePhoto(Component::BaseComponent* parent, engine::Vector3 localPosition) {
  ToolsByTovik::IEnumeratorCenter::StartCoroutineTask(IEScreenShot(parent, localPosition));
}

engine::Vector2 NuboCamera::WorldToScreen(engine::Vector3 worldPos) const {
  if (auto* cam = WorldCamera()) {
    const engine::Vector3 s = cam->WorldToScreenPoint(worldPos);
    return {s.x, s.y};
  }
  return {worldPos.x, worldPos.y};
}

void NuboCamera::SetPhotoItemSource(PhotoItemSource source) { s_photoSource = std::move(source); }

// Both the camera and the parent can go away during the wait, so the coroutine takes a life token
// and a Ref before suspending and checks them afterwards. A null parent argument is allowed and
// means a photo without a parent.
engine::Coroutine NuboCamera::IEScreenShot(Component::BaseComponent* parentArg, engine::Vector3 localPosition) {
  auto life = LifeToken();
  engine::Ref<Component::BaseComponent> parentRef(parentArg);
  co_await engine::WaitForEndOfFrame{};
  if (life.expired()) co_return;
  // A parent that went away during the frame gets no photo put under it.
  Component::BaseComponent* parent = parentRef.get();
  if (parentArg && !parent) co_return;

  const engine::Rect view = ViewportRect();
  const engine::Vector2 lo = WorldToScreen({view.xMin(), view.yMin(), 0});
  const engine::Vector2 hi = WorldToScreen({view.xMax(), view.yMax(), 0});
  const float w = std::fabs(hi.x - lo.x), h = std::fabs(hi.y - lo.y);
  // Less than one pixel either way would become a texture side of 0 after the cast.
  if (w < 1 || h < 1) {
    NuboConsole::LogError("NuboCamera: the capture rectangle covers no pixel; no photo");
    co_return;
  }
  // Each capture gets a texture of its own: the photo made from the last one keeps showing its
  // picture when the next one is taken.
  auto texture = std::make_shared<engine::Texture2D>(static_cast<int>(w), static_cast<int>(h), _renderModel, false);
  renderTexture = texture;
  // Adding 0.5 before the cast rounds a non-negative corner to the nearest pixel: 10.6 becomes 11
  // and 10.4 becomes 10.
  const engine::Rect source(static_cast<float>(static_cast<int>(lo.x + 0.5f)), static_cast<float>(static_cast<int>(lo.y + 0.5f)),
                            w, h);
  texture->ReadPixels(source, 0, 0);
  texture->Apply();
  auto sprite = engine::Sprite::Create(
      texture, engine::Rect(0, 0, static_cast<float>(texture->width()), static_cast<float>(texture->height())), {0.5f, 0.5f});
  const std::string ext = _renderModel == engine::TextureFormat::RGB24 ? ".jpg" : ".png";

  std::shared_ptr<Core::IComponentItem> item =
      s_photoSource ? s_photoSource() : Core::ComponentFactory::Instance()->BuildComponent(Core::CloneType::Photo);
  if (!item) {
    NuboConsole::LogError("NuboCamera: no photo item; no photo");
    co_return;
  }
  // The arguments go by position and as std::any, so their order and exact types are a contract
  // with the photo item; `parent` may be a null pointer here.
  item->BuildComponent(Core::Parms{std::any(parent), std::any(localPosition), std::any(sprite), std::any(ext)});
  Component::BaseComponent* photo = item->CptClone();
  if (!photo || !photo->data) {
    engine::Log::Warning("NuboCamera: the photo item made no object; the picture is not written");
    co_return;
  }
  const auto file = Component::PhotoComponent::FileName(photo->data->instanceId, ext);
  if (!file) co_return;
  // The encoder follows the extension, so the file's content matches its name.
  const std::vector<uint8_t> bytes = ext == ".jpg" ? texture->EncodeToJPG() : texture->EncodeToPNG();
  if (bytes.empty() || !engine::Files::WriteBytes(*file, bytes))
    engine::Log::Error("NuboCamera: could not write the photo " + *file);
}

void NuboCamera::Dispose(bool) {
  if (disposedValue) return;
  disposedValue = true;
}

}  // namespace Rindle::Other
