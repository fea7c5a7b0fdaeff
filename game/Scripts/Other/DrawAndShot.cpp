/*
 * Turns brush drags into line objects under a picture panel and copies the panel's screen area
 * into a texture. SetTarget ties the three touch methods to a brush: TouchDown starts the sound
 * and may pick a colour, TouchMove opens a stroke through Created and adds points to it, TouchUp
 * ends the sound. The open stroke is shared state: curLine, its last point in pointindex, and
 * cantCreator, which is true while points may be added. ScreenShot waits for the end of the frame
 * before Capture reads the pixels.
 */
#include "Scripts/Other/DrawAndShot.h"

#include <cmath>

#include "Scripts/Component/BaseComponent.h"
#include "Scripts/Component/DragDrop.h"
#include "Scripts/Component/ObjectServices.h"
#include "Scripts/Core/Const/Const.h"
#include "Scripts/Core/GlobalEventSystem.h"
#include "Scripts/Core/NuboConsole.h"
#include "Scripts/Manager/SoundItem.h"
#include "Scripts/Model/RoomServices.h"
#include "Scripts/Other/FingerDraw.h"
#include "Scripts/Tools/Expand/MyTools.h"
#include "Scripts/Tools/IEnumeratorCenter.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Transform.h"
#include "engine/platform/Random.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"

namespace Rindle::Other {

using Manager::VTouchInfo;

namespace {

// Prefers the camera of the object services and falls back to the engine's main one; the result
// can still be null, so both conversions below test it.
engine::Camera* WorldCamera() {
  if (auto* cam = Component::ObjectServices::Get().MainCamera()) return cam;
  return engine::Camera::main();
}

}  // namespace

DrawAndShot::DrawAndShot(engine::Transform* panel, float width, engine::SpriteRenderer* sr)
    : transform(panel), lineWidth(width) {
  if (sr) bounds = sr->bounds();
  auto life = LifeToken();
  Seam::RoomServices::Get().LoadPrefab(DrawLine::LinePath, [this, life](std::shared_ptr<engine::GameObject> go) {
    // The load may finish after this object is gone, so the token is tested before a member is
    // touched. Until the prefab arrives, Created uses a plain new object.
    if (life.expired()) return;
    line = std::move(go);
    NuboConsole::Log(std::string("line ") + (line ? line->name() : "null"));
  });
  material = engine::Resources::Load<engine::Material>("Material/Pen");
  Core::GlobalEventSystem::Bind(ColorEvent, Core::EventObjectHandler(this, &DrawAndShot::SetColor));
  m_bound = true;
  engine::Vector3 lo = bounds.min(), size = bounds.size();
  // The panel is narrowed by half a line width on each side, so a stroke whose middle runs along
  // the edge still stays within the picture. A panel from -4 to 4 with width 0.5 accepts -3.75 up
  // to 3.75.
  rect = engine::Rect(lo.x + lineWidth / 2, lo.y + lineWidth / 2, size.x - lineWidth, size.y - lineWidth);
  if (sr && sr->sprite() && sr->sprite()->texture()) {
    const auto& tex = sr->sprite()->texture();
    // The texture size less 4, but at least 1: 1024 by 768 gives 1020 by 764, and a width of 3
    // gives 1. This is only the first size, as Capture resizes the texture to the screen area.
    drawRect = {0, 0, std::max(1, tex->width() - 4), std::max(1, tex->height() - 4)};
  } else {
    drawRect = {0, 0, 1, 1};
  }
  Sr = engine::Ref<engine::SpriteRenderer>(sr);
  std::string stored = engine::PlayerPrefs::GetString(PrefsKey, "");
  color = ToolsByTovik::MyTools::TryParseHtmlString(ToolsByTovik::MyTools::IsNull(stored) ? std::string(DefaultColor) : stored);
}

// Called here because a virtual call from the base destructor would no longer reach this class's
// OnDestroy, and the members it uses would be gone.
DrawAndShot::~DrawAndShot() { Dispose(); }

void DrawAndShot::SetColor(Core::BaseEvent& evt) {
  if (const auto* c = evt.ParameterAs<engine::Color>()) {
    color = *c;
    randomColor = false;
  } else {
    randomColor = true;
  }
  // Stored in both cases: when switching to random, the colour held at that moment is saved, and
  // the next board starts from it.
  engine::PlayerPrefs::SetString(PrefsKey, "#" + DrawLine::ToRGBA(color));
}

void DrawAndShot::SetTexture(engine::SpriteRenderer*) {
  colorintTex = std::make_shared<engine::Texture2D>(drawRect.width, drawRect.height, engine::TextureFormat::RGBA32, false);
}

// Finds the listeners by the same owner and names that SetTarget registers, so the two lists of
// names must stay equal.
void DrawAndShot::Unhook() {
  Component::BaseComponent* old = target.get();
  if (!old) return;
  Component::DragDrop::onTouchDown(*old).RemoveListener(NuboAction<VTouchInfo*>(this, "DrawAndShot.TouchDown", [](VTouchInfo*) {}));
  Component::DragDrop::onTouchMove(*old).RemoveListener(NuboAction<VTouchInfo*>(this, "DrawAndShot.TouchMove", [](VTouchInfo*) {}));
  Component::DragDrop::onTouchUp(*old).RemoveListener(NuboAction<VTouchInfo*>(this, "DrawAndShot.TouchUp", [](VTouchInfo*) {}));
}

void DrawAndShot::SetTarget(Component::BaseComponent* newTarget) {
  // Must run before target is replaced, since it takes the listeners off the brush that target
  // still names. A null newTarget just leaves the board without a brush.
  Unhook();
  target = engine::Ref<Component::BaseComponent>(newTarget);
  if (!newTarget) return;
  Component::DragDrop::onTouchDown(*newTarget).AddListener(
      NuboAction<VTouchInfo*>(this, "DrawAndShot.TouchDown", [this](VTouchInfo* i) { TouchDown(i); }));
  Component::DragDrop::onTouchMove(*newTarget).AddListener(
      NuboAction<VTouchInfo*>(this, "DrawAndShot.TouchMove", [this](VTouchInfo* i) { TouchMove(i); }));
  Component::DragDrop::onTouchUp(*newTarget).AddListener(
      NuboAction<VTouchInfo*>(this, "DrawAndShot.TouchUp", [this](VTouchInfo* i) { TouchUp(i); }));
}

engine::Vector3 DrawAndShot::ScreemToWorld(engine::Vector3 touchPos) const {
  // The offset is added before the conversion and so is in screen pixels, not world units.
  engine::Vector3 p = touchPos + m_offset;
  if (auto* cam = WorldCamera()) p = cam->ScreenToWorldPoint(p);
  p.z = 0;
  return p;
}

engine::Vector2 DrawAndShot::WorldToScreen(engine::Vector3 worldPos) const {
  if (auto* cam = WorldCamera()) {
    engine::Vector3 s = cam->WorldToScreenPoint(worldPos);
    return {s.x, s.y};
  }
  return {worldPos.x, worldPos.y};
}

void DrawAndShot::TouchDown(VTouchInfo*) {
  auto& services = Component::ObjectServices::Get();
  // Stops a sound still held from an earlier touch; otherwise its loop would play on once the
  // pointer is overwritten.
  services.StopSound(sound);
  sound = services.PlaySoundItem("7给画涂色");
  if (sound) sound->SetLoop(true);
  if (randomColor)
    color = ToolsByTovik::MyTools::TryParseHtmlString(std::string(Const::HTMLCOLORS[static_cast<size_t>(
        engine::Random::Range(0, static_cast<int>(Const::HTMLCOLORS.size())))]));
}

void DrawAndShot::TouchMove(VTouchInfo* info) {
  if (!info || !info->touch) return;
  engine::Vector3 p = ScreemToWorld(info->touch->position);
  const bool inside = rect.x <= p.x && p.x < rect.x + rect.width && rect.y <= p.y && p.y < rect.y + rect.height;
  if (!inside) {
    // Leaving the panel closes the stroke, so coming back in starts a new one and no line crosses
    // the gap.
    cantCreator = false;
    return;
  }
  if (!cantCreator || !curLine) {
    Created(p);
    cantCreator = true;
  }
  engine::LineRenderer* lr = curLine.get();
  engine::Transform* panel = transform.get();
  if (!lr || !panel) return;
  pointindex += 1;
  // Created resets pointindex to 0, so the first move writes point 1 and the next one grows the
  // line to three points for index 2. A new stroke must therefore already have points 0 and 1.
  if (pointindex > 1) lr->SetPositionCount(pointindex + 1);
  // Points are stored in the panel's own space, like the starting point in Created.
  lr->SetPosition(pointindex, panel->InverseTransformPoint(p));
}

void DrawAndShot::Created(engine::Vector3 touchPos) {
  engine::Transform* panel = transform.get();
  if (!panel) return;
  engine::GameObject* go = nullptr;
  if (line) {
    go = engine::Instantiate(line.get(), panel, false);
  } else {
    go = engine::GameObject::Create("line", panel);
  }
  if (!go) return;
  curLine = engine::Ref<engine::LineRenderer>(
      DrawLine::StartStroke(go, lineWidth, material, color, lineorder, panel->InverseTransformPoint(touchPos)));
  // The number rises with each stroke and Clean does not reset it.
  lineorder += 1;
  pointindex = 0;
  lines.emplace_back(go);
}

void DrawAndShot::TouchUp(VTouchInfo*) {
  Component::ObjectServices::Get().StopSound(sound);
  sound.reset();
}

void DrawAndShot::ScreenShot() { ToolsByTovik::IEnumeratorCenter::StartCoroutineTask(IEScreenShot()); }

engine::Coroutine DrawAndShot::IEScreenShot() {
  auto life = LifeToken();
  co_await engine::WaitForEndOfFrame{};
  // The token comes first: disposedValue is a member and may only be read while the object still
  // exists.
  if (life.expired() || disposedValue) co_return;
  Capture();
}

void DrawAndShot::Capture() {
  engine::SpriteRenderer* sr = Sr.get();
  if (!sr) return;
  engine::Bounds b = sr->bounds();
  engine::Vector2 lo = WorldToScreen(b.min()), hi = WorldToScreen(b.max());
  const float w = std::fabs(hi.x - lo.x), h = std::fabs(hi.y - lo.y);
  // An area under one pixel would become a texture side of 0 after the cut to whole numbers.
  if (w < 1 || h < 1) return;
  if (!colorintTex) SetTexture(sr);
  // The same texture is resized and refilled, so whoever holds the result of GetTexture sees the
  // next capture replace its picture.
  colorintTex->Reinitialize(static_cast<int>(w), static_cast<int>(h));
  // Adding 0.5 before the cut rounds the corner to the nearest pixel: 100.4 becomes 100 and 100.6
  // becomes 101.
  engine::Rect source(static_cast<float>(static_cast<int>(lo.x + 0.5f)), static_cast<float>(static_cast<int>(lo.y + 0.5f)), w, h);
  colorintTex->ReadPixels(source, 0, 0);
  colorintTex->Apply();
  NuboConsole::Log("ScreenShot rect " + NuboConsole::ToText(source.x) + ", " + NuboConsole::ToText(source.y) + ", " +
                   NuboConsole::ToText(source.width) + ", " + NuboConsole::ToText(source.height));
}

void DrawAndShot::Clean() {
  for (auto& l : lines)
    if (engine::GameObject* go = l.get()) engine::Object::Destroy(go);
  lines.clear();
  // With no current line and cantCreator false, the next move inside the panel opens a fresh
  // stroke instead of writing to a destroyed one.
  curLine = {};
  cantCreator = false;
}

void DrawAndShot::OnDestroy() {
  if (m_bound) Core::GlobalEventSystem::UnBind(ColorEvent, Core::EventObjectHandler(this, &DrawAndShot::SetColor));
  // Keeps a second call from unbinding again.
  m_bound = false;
  Unhook();
  target = {};
  Component::ObjectServices::Get().StopSound(sound);
  sound.reset();
}

}  // namespace Rindle::Other
