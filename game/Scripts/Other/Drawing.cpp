/*
 * Draws strokes by frame rather than by touch event. The touch methods follow a single finger and
 * only record its state and position; the Update routine calls Step each frame, which turns the
 * last position into a point of the current line. Create opens a line, and cantCreator tells Step
 * whether one is open inside the area. The prefab, isload and lineorder are static and so shared
 * between drawers, while touches and strokes belong to one drawer.
 */
#include "Scripts/Other/Drawing.h"

#include <algorithm>
#include <cmath>

#include "Scripts/Component/ObjectServices.h"
#include "Scripts/Core/Const/Const.h"
#include "Scripts/Core/GlobalEventSystem.h"
#include "Scripts/Manager/SoundItem.h"
#include "Scripts/Manager/TouchManager.h"
#include "Scripts/Model/RoomServices.h"
#include "Scripts/Other/FingerDraw.h"
#include "Scripts/Tools/Expand/MyTools.h"
#include "Scripts/Tools/IEnumeratorCenter.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Transform.h"
#include "engine/physics/Physics.h"
#include "engine/platform/Random.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/time/Time.h"

namespace Rindle::Other {

using Manager::VTouchInfo;
using ToolsByTovik::IEnumeratorCenter;
using ToolsByTovik::MyTools;

namespace {

engine::Camera* WorldCamera() {
  if (auto* cam = Component::ObjectServices::Get().MainCamera()) return cam;
  return engine::Camera::main();
}

}  // namespace

// The name completes the path of the material that the constructor loads, so DrawingType::Brush
// needs "Material/Brush"; a changed name here loads another asset.
const char* DrawingTypeName(DrawingType type) {
  switch (type) {
    case DrawingType::PaintCup: return "PaintCup";
    case DrawingType::Brush: return "Brush";
    case DrawingType::Pen: return "Pen";
    case DrawingType::PaintBold: return "PaintBold";
    case DrawingType::Pen2: return "Pen2";
  }
  return "Pen";
}

// ---- Drawing ------------------------------------------------------------------------------------

Drawing::Drawing(engine::Transform* tf, DrawingType type, float width, engine::SpriteRenderer* drawArea)
    : transform(tf), drawingType(type), lineWidth(width), drawarea(drawArea) {
  // Takes over the prefab another drawer still holds; when none does, the weak pointer is empty
  // and it is loaded again.
  m_prefab = prefab.lock();
  if (!isload || !m_prefab) {
    isload = true;
    auto life = LifeToken();
    Seam::RoomServices::Get().LoadPrefab(DrawLine::LinePath, [this, life](std::shared_ptr<engine::GameObject> go) {
      if (life.expired() || disposedValue || !go) return;
      m_prefab = go;
      prefab = go;
    });
  }
  material = engine::Resources::Load<engine::Material>(std::string("Material/") + DrawingTypeName(type));
  // Without a material the routine never starts: touches are still followed, but no frame calls
  // Step.
  if (material) update = IEnumeratorCenter::StartCoroutineTask(Update());
  if (auto* tm = Manager::TouchManager::Instance()) {
    // Kept so that Dispose removes the listeners from the very manager they were added to.
    m_touches = engine::Ref<Manager::TouchManager>(tm);
    tm->onTouchDownCheck->AddListener(NuboAction<VTouchInfo*>(this, "Drawing.TouchDown", [this](VTouchInfo* i) { TouchDown(i); }));
    tm->onTouchMoveCheck->AddListener(NuboAction<VTouchInfo*>(this, "Drawing.TouchMove", [this](VTouchInfo* i) { TouchMove(i); }));
    tm->onTouchUpCheck->AddListener(NuboAction<VTouchInfo*>(this, "Drawing.TouchUp", [this](VTouchInfo* i) { TouchUp(i); }));
  }
  Core::GlobalEventSystem::Bind(CleanEvent, Core::EventObjectHandler(this, "Drawing.CleanUp", [this](Core::BaseEvent&) { CleanUp(); }));
}

Drawing::~Drawing() { Dispose(); }

void Drawing::TouchDown(VTouchInfo* info) {
  // The first finger claims the drawer, even if it misses the target, and others are ignored until
  // it lifts.
  if (!info || touchId != -1) return;
  touchId = info->fingerId;
  if (randomColor)
    color = MyTools::TryParseHtmlString(std::string(Const::HTMLCOLORS[static_cast<size_t>(engine::Random::Range(0, 7))]));
  // Decided once at touch-down: a finger that slides onto the target later doesn't draw. With no
  // target set nothing is drawn.
  isdrawing = target && info->checkTf.get() == target.get();
  if (info->touch) touchPos = info->touch->position;
  if (isdrawing) {
    sound = Component::ObjectServices::Get().PlaySoundItem("2喷颜色");
    if (sound) sound->SetLoop(true);
  }
}

void Drawing::TouchMove(VTouchInfo* info) {
  if (!info || info->fingerId != touchId || !info->touch) return;
  touchPos = info->touch->position;
}

void Drawing::TouchUp(VTouchInfo* info) {
  if (!info || info->fingerId != touchId) return;
  if (isdrawing) {
    Component::ObjectServices::Get().StopSound(sound);
    sound.reset();
  }
  isdrawing = false;
  // The next touch must open its own stroke; left true, Step would join it to the end of this one.
  cantCreator = false;
  touchId = -1;
}

void Drawing::CleanUp() {
  // The list is not emptied, so the null test passes over strokes that an earlier clean-up
  // destroyed.
  for (auto& l : lines)
    if (engine::GameObject* go = l.get()) engine::Object::Destroy(go);
}

void Drawing::ChangeBounds() {
  const std::string name = target ? target->gameObject()->name() : std::string();
  float k = 0.98f;
  if (name.find("颜料桶_黑") != std::string::npos || name.find("黑板擦") != std::string::npos) {
    k = 0.85f;
  } else if (name.find("喷漆罐") != std::string::npos) {
    k = 0.9f;
  }
  // Both corners are scaled from the origin: a box from -4 to 4 becomes -3.6 to 3.6 at 0.9. The
  // bounds shrink again with each call.
  bounds.SetMinMax(bounds.min() * k, bounds.max() * k);
}

engine::Coroutine Drawing::Update() {
  // Taken before the first wait, so that after each frame the routine can tell whether the drawer
  // still exists before it reads a member.
  auto life = LifeToken();
  while (true) {
    co_await engine::NextFrame{};
    if (life.expired() || disposedValue) co_return;
    Step(engine::Time::deltaTime());
  }
}

void Drawing::Step(float deltaTime) {
  if (!isdrawing) return;
  engine::Vector3 p = touchPos;
  if (auto* cam = WorldCamera()) p = cam->ScreenToWorldPoint(p);
  // Added after the conversion, so this offset is in world units.
  p = p + offset;
  p.z = 0;
  bool inside = false;
  if (auto* area = drawarea.get()) {
    engine::Bounds b = area->bounds();
    // The area's own depth replaces the point's z of 0, so only x and y decide whether the finger
    // is inside.
    inside = b.Contains({p.x, p.y, b.center.z});
  }
  // A finger that leaves the area ends its stroke, so its return starts a new one rather than a
  // line across the gap.
  if (!inside) cantCreator = false;
  if ((inside && !cantCreator) || !curLine) {
    Create(p);
    cantCreator = true;
  }
  engine::LineRenderer* lr = curLine.get();
  if (!inside || !lr) return;
  pointindex += 1;
  // Create leaves two points at the start, so the first step only moves point 1; the second step
  // has index 2 and grows the line to three. A resting finger adds a point each frame too.
  if (pointindex > 1) lr->SetPositionCount(pointindex + 1);
  lr->SetPosition(pointindex, {p.x, p.y, 12});
  // Only frames inside the area count, and lifting the finger doesn't reset the sum. With frames
  // of 0.25 s the fourth brings it to 1.0 and sends the event, then it restarts at 0. The colour
  // goes along because CleanUpStain::Show does nothing without one.
  m_Timer += deltaTime;
  if (m_Timer >= 0.8f) {
    Core::GlobalEventSystem::Invoke(Core::BaseEvent(StainEvent, color));
    m_Timer = 0;
  }
}

void Drawing::Create(engine::Vector3 p) {
  engine::Transform* parent = transform.get();
  if (!parent) return;
  engine::GameObject* go = m_prefab ? engine::Instantiate(m_prefab.get(), parent, false) : engine::GameObject::Create("line", parent);
  go->transform()->SetLocalPosition({0, 0, 0});
  auto* lr = go->GetComponent<engine::LineRenderer>();
  // The prefab may already have a line renderer; the plain object made without a prefab gets one
  // here.
  if (!lr) lr = go->AddComponent<engine::LineRenderer>();
  curLine = engine::Ref<engine::LineRenderer>(lr);
  lr->SetStartWidth(lineWidth);
  lr->SetEndWidth(lineWidth);
  if (material) lr->SetSharedMaterial(material);
  lr->SetStartColor(color);
  lr->SetEndColor(color);
  // The counter is shared by all drawers, so a newer stroke gets a higher order than older ones,
  // whichever drawer made them.
  lr->SetSortingOrder(lineorder++);
  lr->SetPositionCount(2);
  lr->SetPosition(0, {p.x, p.y, 12});
  lr->SetPosition(1, {p.x, p.y, 12});
  lines.emplace_back(go);
  pointindex = 0;
}

void Drawing::Dispose() {
  // An owner may call this before the destructor does; the second call then does nothing.
  if (disposedValue) return;
  disposedValue = true;
  if (isload) {
    // Shared by all drawers, so the next one made loads the prefab anew.
    isload = false;
    isdrawing = false;
  }
  IEnumeratorCenter::StopCoroutineTask(update);
  if (auto* tm = m_touches.get()) {
    tm->onTouchDownCheck->RemoveListener(NuboAction<VTouchInfo*>(this, "Drawing.TouchDown", [](VTouchInfo*) {}));
    tm->onTouchMoveCheck->RemoveListener(NuboAction<VTouchInfo*>(this, "Drawing.TouchMove", [](VTouchInfo*) {}));
    tm->onTouchUpCheck->RemoveListener(NuboAction<VTouchInfo*>(this, "Drawing.TouchUp", [](VTouchInfo*) {}));
  }
  Core::GlobalEventSystem::UnBind(CleanEvent, Core::EventObjectHandler(this, "Drawing.CleanUp", [](Core::BaseEvent&) {}));
  Component::ObjectServices::Get().StopSound(sound);
  sound.reset();
  // Gives up this drawer's share only; the static weak pointer stays usable while another drawer
  // holds the prefab. Strokes already drawn are left in place.
  m_prefab.reset();
}

}  // namespace Rindle::Other
