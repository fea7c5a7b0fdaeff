/*
 * Shows one fill-and-outline picture pair at a time and sends the coloured result to whoever
 * listens. LoadAssets fills two parallel lists, and Changed uses index to put one pair on the
 * renderers and reset the DrawAndShot. A touch runs capture, panel drag, then release, where
 * TouchUp broadcasts a PictureInfo; the frame that takes it calls Next once it has read the
 * drawing. Init must build the panel before LoadAssets can make the DrawAndShot, while the brush
 * may be announced before or after that.
 */
#include "Scripts/Component/ArtClassRoom/DrawingBoardComponent.h"

#include <algorithm>

#include "Scripts/Component/ObjectServices.h"
#include "Scripts/Core/GlobalEventSystem.h"
#include "Scripts/Core/NuboConsole.h"
#include "Scripts/Other/DrawAndShot.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Transform.h"
#include "engine/log/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"
#include "engine/tween/Shortcuts.h"

namespace Rindle::Component {

namespace {

engine::Transform* Child(engine::Transform* parent, const char* name) {
  if (engine::Transform* t = parent->Find(name)) return t;
  return engine::GameObject::Create(name, parent)->transform();
}

engine::SpriteRenderer* RendererOn(engine::Transform* t) {
  auto* sr = t->gameObject()->GetComponent<engine::SpriteRenderer>();
  return sr ? sr : t->gameObject()->AddComponent<engine::SpriteRenderer>();
}

// True only for a touch off the UI whose checked transform is this very object.
bool Mine(BaseComponent& self, Manager::VTouchInfo* info) {
  return info && !info->isClickUI && info->checkTf.get() == self.transform();
}

}  // namespace

DrawingBoardComponent::DrawingBoardComponent() = default;
DrawingBoardComponent::~DrawingBoardComponent() = default;

void DrawingBoardComponent::Awake() {
  BaseComponent::Awake();
  if (m_bound) return;
  Core::GlobalEventSystem::Bind(BrushEvent, Core::EventObjectHandler(this, &DrawingBoardComponent::ChoiceBrush));
  m_bound = true;
}

void DrawingBoardComponent::Unbind() {
  if (!m_bound) return;
  Core::GlobalEventSystem::UnBind(BrushEvent, Core::EventObjectHandler(this, &DrawingBoardComponent::ChoiceBrush));
  m_bound = false;
}

void DrawingBoardComponent::AddEvent() { BaseComponent::AddEvent(); }

void DrawingBoardComponent::RemoveEvent() {
  BaseComponent::RemoveEvent();
  Unbind();
}

void DrawingBoardComponent::GetData() {
  BaseComponent::GetData();
  // The number is taken as stored, with 0 when absent; Changed brings it into range before it is
  // used.
  index = Model::RecordJson::ReadInt(jObject, "drawindex", 0);
}

void DrawingBoardComponent::SaveData() {
  BaseComponent::SaveData();
  jObject["drawindex"] = index;
}

void DrawingBoardComponent::Init() {
  // These children have to exist before LoadAssets runs: with no areaPanel it stops short of
  // creating the DrawAndShot.
  engine::Transform* panel = Child(transform(), "Area");
  areaPanel = engine::Ref<engine::Transform>(panel);
  lineSR = engine::Ref<engine::SpriteRenderer>(RendererOn(Child(panel, "line")));
  fillSR = engine::Ref<engine::SpriteRenderer>(RendererOn(Child(panel, "fill")));
  lineSR->SetSortingOrder(3000);
  BaseComponent::Init();
  AddEvent();
}

void DrawingBoardComponent::LoadAssets() {
  if (loadedState == Loaded::Completed) return;
  loadedState = Loaded::Loading;
  lines.clear();
  fills.clear();
  for (int n = 8; n <= 19; ++n) {
    std::string path = PicturePrefix + std::to_string(n);
    auto sprite = engine::Resources::Load<engine::Sprite>(path);
    if (!sprite) engine::Log::Warning("DrawingBoard: missing picture " + path);
    (n % 2 == 0 ? fills : lines).push_back(std::move(sprite));
  }
  loadedState = Loaded::Completed;
  loadedCompleted.Invoke();
  // No DrawAndShot exists yet on a first load, so this only sets the sprites; the fill is handed
  // over again below.
  Changed();
  if (!engine::Application::isPlaying() || !areaPanel) return;
  drawshot = std::make_unique<Other::DrawAndShot>(areaPanel.get(), 0.5f,
                                                  areaPanel->gameObject()->GetComponent<engine::SpriteRenderer>());
  drawshot->SetTexture(fillSR.get());
  // A brush announced before loading was only remembered by ChoiceBrush, so it is passed on here
  // unless it is being destroyed.
  if (BaseComponent* b = brush.get(); b && !b->gameObject()->isDestroying()) drawshot->SetTarget(b);
}

void DrawingBoardComponent::Changed() {
  if (lines.empty() || fills.empty()) return;
  // A stored index from elsewhere (an older table, a hand-edited store) still names a picture.
  const int count = static_cast<int>(lines.size());
  // The second modulus repairs negatives: with six pictures -1 gives -1, then 5, and 13 gives 1.
  index = ((index % count) + count) % count;
  line = lines[static_cast<size_t>(index)];
  fill = fills[static_cast<size_t>(std::min(index, static_cast<int>(fills.size()) - 1))];
  if (lineSR) lineSR->SetSprite(line);
  if (fillSR) fillSR->SetSprite(fill);
  if (drawshot) {
    // Strokes belong to the picture just left, so they are wiped before the new fill goes in.
    drawshot->Clean();
    drawshot->SetTexture(fillSR.get());
  }
}

void DrawingBoardComponent::Next() {
  // Before loading the list is empty and the six pictures LoadAssets will bring are assumed;
  // Changed then does nothing and the new index waits for the load. After picture 5 comes 0.
  const int count = lines.empty() ? 6 : static_cast<int>(lines.size());
  index = (index + 1) % count;
  Changed();
}

std::string DrawingBoardComponent::LinePath() const { return PicturePrefix + std::to_string(2 * index + 9); }

void DrawingBoardComponent::ChoiceBrush(Core::BaseEvent& evt) {
  NuboConsole::Log(evt.eventName);
  BaseComponent* b = nullptr;
  if (auto* p = evt.ParameterAs<BaseComponent*>()) b = *p;
  // An event that carries no component leaves b null, which clears the remembered brush and the
  // painter's target alike.
  brush = engine::Ref<BaseComponent>(b);
  if (drawshot) drawshot->SetTarget(b);
}

// ---- touches --------------------------------------------------------------------------------------

void DrawingBoardComponent::TouchDown_Check(Manager::VTouchInfo* info) {
  const bool mine = Mine(*this, info);
  NuboConsole::Log(std::string("DrawingBoard touched ") + (mine ? "True" : "False"));
  if (mine && drawshot) drawshot->ScreenShot();
  DragDrop::Base_TouchDown_Check(*this, info);
}

void DrawingBoardComponent::TouchDown() {
  if (!data->canDrag) return;
  // Stops a slide home still running from the last release, which would pull against the finger.
  if (_moveTween) _moveTween.Kill();
}

void DrawingBoardComponent::TouchMove_Check(Manager::VTouchInfo* info) {
  if (!Mine(*this, info) || !data->canDrag) return;
  DragDrop::Base_TouchMove(*this);
  // This caps how far the panel may travel per call, so it trails a fast finger. Starting at 0.1
  // it takes 800 moves to reach 0.5.
  moveSpeed = std::clamp(moveSpeed + 0.0005f, 0.1f, 0.5f);
  engine::Transform* panel = areaPanel.get();
  if (panel && info->touch) {
    engine::Camera* cam = ObjectServices::Get().MainCamera();
    if (!cam) cam = engine::Camera::main();
    if (cam) {
      engine::Vector3 p = cam->ScreenToWorldPoint(info->touch->position);
      engine::Vector3 off = Offset();
      engine::Vector3 goal{p.x + off.x, p.y + off.y, off.z};
      panel->SetPosition(engine::Vector3::MoveTowards(panel->position(), goal, moveSpeed));
    }
  }
  DragDrop::onTouchMove(*this).Invoke(info);
}

void DrawingBoardComponent::TouchUp() {
  engine::Transform* panel = areaPanel.get();
  if (!panel) return;
  // Frames measure from the panel's position when the event reaches them, so the event follows in
  // this same call, before the slide has carried the panel off.
  SetMoveTween(engine::DOLocalMove(panel, {0, 0, 0}, 0.3f));
  PictureInfo info;
  info.transform = areaPanel;
  info.fill = fill;
  info.line = line;
  info.linePath = LinePath();
  Core::BaseEvent evt(PictureEvent, info);
  // The frame casts the sender back to exactly DrawingBoardComponent*; a base-class pointer stored
  // here would make it ignore the picture.
  evt.sender = this;
  Core::GlobalEventSystem::Invoke(evt);
}

// ---- end ------------------------------------------------------------------------------------------

void DrawingBoardComponent::Dispose(bool des) {
  DragDrop::Base_Dispose(*this, des);
  if (drawshot) drawshot->Dispose();
}

void DrawingBoardComponent::OnDestroy() {
  Unbind();
  // Dispose may already have done this and keeps the pointer, so DrawAndShot has to bear a second
  // call.
  if (drawshot) drawshot->Dispose();
  BaseComponent::OnDestroy();
}

}  // namespace Rindle::Component
