/*
 * Keeps a room object's live scene state and its record in step: the setters write both, so the
 * record follows moves, scaling, turning and reordering. GetData fills the record from JSON and
 * pushes it through those setters; Init then subscribes to touches, applies layer, order and
 * flips, and starts the sprite loads. The last sprite to answer fits the collider, and the sizes
 * and place point used for placing come from that fit or are measured on demand. Sorting, disposal
 * and record removal are handed to DragDrop.
 */
#include "Scripts/Component/BaseComponent.h"

#include <algorithm>
#include <cmath>

#include "Scripts/Component/DragDrop.h"
#include "Scripts/Core/NuboConsole.h"
#include "Scripts/Model/RoomServices.h"
#include "Scripts/Tools/Expand/OtherExpand.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/log/Log.h"
#include "engine/physics/Physics.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"

namespace Rindle::Component {

using Model::ComponentType;

Model::SceneModel* (*BaseComponent::CurrentSceneModel)() = nullptr;

BaseComponent::BaseComponent() : data(std::make_shared<Model::BaseData>()) {}
BaseComponent::~BaseComponent() = default;

void BaseComponent::Awake() {
  NuboWorldBehaviour::Awake();
  children.clear();
  boxCollider = engine::Ref<engine::BoxCollider>(GetComponent<engine::BoxCollider>());
  FindSortingPoint();
}

// The one destruction hook of every kind: unsubscribe, tell the listeners once, forget them.
void BaseComponent::OnDestroy() {
  // The flag is set before the listeners run, so a listener that ends up here again cannot raise
  // the event a second time.
  if (m_destroyRaised) return;
  m_destroyRaised = true;
  RemoveEvent();
  onDestory.Invoke();
  onDestory.RemoveAllListeners();
}

void BaseComponent::AddEvent() {
  DragDrop::Install();
  m_listening = true;
}

// Virtual, and called from OnDestroy before onDestory is raised, so a kind's own subscriptions are
// gone by the time its listeners hear of the end.
void BaseComponent::RemoveEvent() {
  m_listening = false;
  DragDrop::RemoveEvent(*this);
}

void BaseComponent::Reset() {
  if (!boxCollider) boxCollider = engine::Ref<engine::BoxCollider>(GetComponent<engine::BoxCollider>());
  FindSortingPoint();
}

void BaseComponent::FindSortingPoint() {
  placePointTf = engine::Ref<engine::Transform>(transform()->Find("PlacePoint"));
  sortPointTf = engine::Ref<engine::Transform>(transform()->Find("SortingPoint"));
}

// ---- properties -------------------------------------------------------------------------

engine::SpriteRenderer* BaseComponent::Renderer() {
  // Looked up on first use and then kept. A miss is not remembered, so an object without a
  // renderer searches again on each call and finds one added later.
  if (!_renderer) _renderer = engine::Ref<engine::SpriteRenderer>(GetComponent<engine::SpriteRenderer>());
  return _renderer.get();
}

engine::SortingGroup* BaseComponent::_SortingGroup() {
  if (!sortingGroup) sortingGroup = engine::Ref<engine::SortingGroup>(GetComponent<engine::SortingGroup>());
  return sortingGroup.get();
}

int32_t BaseComponent::SortingOrder() {
  // The live order is read from the group first, then the renderer; _order answers only when the
  // object has neither. SaveData relies on this to record an order that was changed on the group
  // directly.
  if (auto* g = _SortingGroup()) return g->sortingOrder();
  if (auto* r = Renderer()) return r->sortingOrder();
  return _order;
}

void BaseComponent::SetSortingOrder(int32_t value) {
  // Field and record take the value even when nothing can display it. With a sorting group present
  // the renderer's own order is left untouched.
  _order = value;
  data->sortingOrder = value;
  if (auto* g = _SortingGroup()) {
    g->SetSortingOrder(value);
  } else if (auto* r = Renderer()) {
    r->SetSortingOrder(value);
  }
}

void BaseComponent::SetContainer(BaseComponent* value) {
  _container = engine::Ref<BaseComponent>(value);
  data->containerId = value ? value->data->instanceId : "null";
}

// Changes the logical link and the recorded id only; the transform keeps its scene parent.
void BaseComponent::SetParentComponent(BaseComponent* value) {
  _parent = engine::Ref<BaseComponent>(value);
  data->parentId = value ? value->data->instanceId : "null";
}

engine::Vector3 BaseComponent::LocalPosition() const { return transform()->localPosition(); }

void BaseComponent::SetLocalPosition(engine::Vector3 value) {
  transform()->SetLocalPosition(value);
  data->localPositionX = value.x;
  data->localPositionY = value.y;
  data->localPositionZ = value.z;
}

engine::Vector3 BaseComponent::Positon() const { return transform()->position(); }

float BaseComponent::Scale() {
  // x stands for the whole scale because SetScale gives the three axes one value. Reading also
  // refreshes the record.
  float s = transform()->localScale().x;
  data->localScale = s;
  return s;
}

void BaseComponent::SetScale(float value) {
  transform()->SetLocalScale({value, value, value});
  // An object in the scroll list is shown at the list's scale but recorded at 1. SetScale(100)
  // with onScroll set displays 100 and stores 1, so the list's enlargement does not reach the
  // record.
  data->localScale = data->onScroll ? 1.0f : value;
}

// Null until the scene-model manager has bound the hook, so callers must test the result.
Model::SceneModel* BaseComponent::CurScene() const { return CurrentSceneModel ? CurrentSceneModel() : nullptr; }

void BaseComponent::SetScaleTween(engine::Tween t) {
  // The running tween is stopped before it is replaced; otherwise two tweens would drive the same
  // scale. The rotate and move setters follow the same rule.
  if (_scaleTween) _scaleTween.Kill();
  _scaleTween = std::move(t);
}
void BaseComponent::SetRotateTween(engine::Tween t) {
  if (_rotateTween) _rotateTween.Kill();
  _rotateTween = std::move(t);
}
void BaseComponent::SetMoveTween(engine::Tween t) {
  if (_moveTween) _moveTween.Kill();
  _moveTween = std::move(t);
}

float BaseComponent::EulerAngles() {
  float z = transform()->eulerAngles().z;
  data->eulerAngles = z;
  return z;
}

void BaseComponent::SetEulerAngles(float value) {
  transform()->SetEulerAngles({0, 0, value});
  data->eulerAngles = value;
}

bool BaseComponent::IsVisible() {
  if (auto* r = Renderer()) return r->isVisible();
  return _isVisible;
}

// ---- record -------------------------------------------------------------------------------

void BaseComponent::GetData() {
  // The record must be filled first, since each setter below takes its value from it and writes it
  // to the scene object.
  hasQuote = data->ReadBaseKeys(jObject);
  SetScale(data->localScale);
  SetLocalPosition({data->localPositionX, data->localPositionY, data->localPositionZ});
  // The start angle is rounded up before the test: 0.2 becomes 1 and is applied, while -0.5
  // becomes 0 and leaves the angle alone.
  if (std::ceil(data->startEuler) != 0.0f) SetEulerAngles(data->startEuler);
  SetSortingOrder(data->sortingOrder);
  // Humans count as quoted whatever the JSON says, which keeps SaveData and UnLoadAssets from
  // releasing their assets.
  if (data->componetType == ComponentType::Human) hasQuote = true;
}

void BaseComponent::SaveData() {
  // Saving an unquoted object also gives back its prefab and sprites, so this call is more than a
  // write.
  if (!hasQuote) UnLoadAssets();
  data->sortingOrder = SortingOrder();
  data->WriteBaseKeys(jObject, transform()->localPosition(), hasQuote);
}

void BaseComponent::Init() {
  // A loaded object stays loaded: a second Init must not report its assets again.
  if (loadedState != Loaded::Completed) loadedState = Loaded::None;
  NuboWorldBehaviour::Init();
  AddEvent();
  name = data->name;
  gameObject()->SetName(name + data->instanceId);
  if (!boxCollider) boxCollider = engine::Ref<engine::BoxCollider>(GetComponent<engine::BoxCollider>());
  _SortingGroup();
  gameObject()->SetLayer(data->layer);
  SetSortingOrder(data->sortingOrder);
  moveEuler = data->moveEuler;
  lastOrder = SortingOrder();
  // With no sprites to load this raises loadedCompleted before Init returns. A kind that wants the
  // event must add its listener before calling this Init, as BookComonent does.
  LoadAssets();
  FlipX();
  FlipY();
}

// Kinds that replace a step override it on both bases at once, and their steps end in the
// DragDrop base steps, never back here, so these forwards cannot loop.
void BaseComponent::Dispose(bool disposing) { DragDrop::Dispose(*this, disposing); }
void BaseComponent::Sorting() { DragDrop::Sorting(*this); }
void BaseComponent::DeleteData() { DragDrop::DeleteData(*this); }
void BaseComponent::DeleteData_Cur() { DragDrop::DeleteData_Cur(*this); }

// ---- assets -------------------------------------------------------------------------------

void BaseComponent::LoadAssets() {
  if (loadedState == Loaded::Completed) return;
  loadedState = Loaded::Loading;
  // Names already set on the object win; the record's list is used only when there are none.
  if (!LoadAbNames() && data->spritesAbPath) SetLoadAbNames(data->spritesAbPath);
  auto names = LoadAbNames();
  if (!names || names->empty()) {
    loadedCompleted.Invoke();
    loadedState = Loaded::Completed;
    return;
  }
  sprites.clear();
  const size_t total = names->size();
  // The answers may come after the object is destroyed. The callback therefore holds a Ref and
  // gives up when it is empty, and copies the total because the name list is local to this call.
  engine::Ref<BaseComponent> self(this);
  for (size_t i = 0; i < total; ++i) {
    Seam::RoomServices::Get().LoadSprite((*names)[i], [self, total](std::shared_ptr<engine::Sprite> sprite) {
      BaseComponent* me = self.get();
      if (!me) return;
      // Every answer is counted, a null sprite too, so with three names the load completes on the
      // third answer.
      me->sprites.push_back(std::move(sprite));
      if (me->sprites.size() != total) return;
      // The box is fitted from the callback because FitBox measures the sprite the renderer holds.
      if (auto* r = me->Renderer()) OtherExpand::SetSprite(r, me->sprites[0], [me] { me->FitBox(); });
      me->loadedState = Loaded::Completed;
      me->loadedCompleted.Invoke();
    });
  }
}

void BaseComponent::UnLoadAssets() {
  // Releases only what a finished load took, and nothing while the object is quoted.
  if (loadedState != Loaded::Completed || hasQuote) return;
  auto& services = Seam::RoomServices::Get();
  services.Release("Prefabs/" + data->abPath);
  if (auto names = LoadAbNames())
    for (auto& n : *names) services.Release(n);
}

// ---- geometry -----------------------------------------------------------------------------

void BaseComponent::FitBox() {
  auto* r = Renderer();
  auto* box = boxCollider.get();
  // Without a renderer, box or sprite the earlier sizes and place point stay as they were.
  if (!r || !box || !r->sprite()) return;
  _placePoint.reset();
  engine::Bounds b = r->sprite()->bounds();
  box->SetSize(b.size());
  hight = b.size().y;
  width = b.size().x;
  // Sprite bounds are in the object's own space, as _placePoint must be, so no conversion is
  // needed here.
  _placePoint = OtherExpand::Down(b);
}

engine::Vector3 BaseComponent::PlacePoint() {
  // A cached point, including the one FitBox stores, comes before the PlacePoint child. The
  // child's position is read afresh each time, while a point worked out from bounds is cached.
  if (_placePoint) return *_placePoint;
  if (auto* p = placePointTf.get()) return p->localPosition();
  engine::Vector3 world;
  if (auto* box = boxCollider.get()) {
    world = OtherExpand::Down(box->bounds());
  } else if (auto* r = Renderer()) {
    world = OtherExpand::Down(r->bounds());
  } else {
    world = transform()->position();
  }
  // The bounds are in world space, so the point is brought into local space before it is kept.
  _placePoint = transform()->InverseTransformPoint(world);
  return *_placePoint;
}

engine::Vector3 BaseComponent::SortPoint() {
  if (auto* s = sortPointTf.get()) return s->localPosition();
  return PlacePoint();
}

engine::Vector3 BaseComponent::GetPlacePoint() {
  // Both terms are offsets in the parent's space: local position (2, 1) and place point (0, -0.5)
  // give (2, 0.5), which the parent turns into a world point. Without a parent the sum already is
  // one.
  engine::Vector3 sum = LocalPosition() + PlacePoint();
  if (auto* p = transform()->parent()) return p->TransformPoint(sum);
  return sum;
}

engine::Vector3 BaseComponent::GetSortPoint() {
  engine::Vector3 sum = LocalPosition() + SortPoint();
  if (auto* p = transform()->parent()) return p->TransformPoint(sum);
  return sum;
}

std::optional<float> BaseComponent::Hight() {
  // Measured once and kept; only FitBox replaces it here. With neither box nor renderer the result
  // stays empty, so callers must check it.
  if (hight) return hight;
  if (auto* box = boxCollider.get()) {
    hight = box->bounds().size().y;
  } else if (auto* r = Renderer()) {
    hight = r->bounds().size().y;
  } else {
    engine::Log::Error("没有一个可以获取数值的边界框！");
  }
  return hight;
}

std::optional<float> BaseComponent::Width() {
  if (width) return width;
  if (auto* box = boxCollider.get()) {
    width = box->bounds().size().x;
  } else if (auto* r = Renderer()) {
    width = r->bounds().size().x;
  } else {
    engine::Log::Error("没有一个可以获取数值的边界框！");
  }
  return width;
}

void BaseComponent::Sorting_InspecTor() {
  engine::Vector3 lp = transform()->localPosition();
  BaseComponent* p = parent();
  if (p && p->data->componetType == ComponentType::Ground) {
    // On the ground, depth follows the sort point's world height: a sort point at y = -2 gives z =
    // -2, one at y = 1 gives z = 1. Anywhere else depth is reset to 0.
    lp.z = sortPointTf ? sortPointTf->position().y : GetSortPoint().y;
  } else {
    lp.z = 0;
  }
  transform()->SetLocalPosition(lp);
}

Manager::ClickWeight BaseComponent::OwnClickWeight() { return Manager::ClickWeight::Of(transform(), _order, ClickWeight()); }

std::vector<Manager::ClickWeight> BaseComponent::QueryOrder() {
  std::vector<Manager::ClickWeight> list{OwnClickWeight()};
  QueryOrder(list);
  return list;
}

void BaseComponent::QueryOrder(std::vector<Manager::ClickWeight>& list) {
  // A parent chain that loops (a damaged record) is walked once.
  std::vector<BaseComponent*> seen{this};
  for (BaseComponent* p = parent(); p; p = p->parent()) {
    if (std::find(seen.begin(), seen.end(), p) != seen.end()) break;
    seen.push_back(p);
    // An ancestor without a sorting group is passed over but the walk goes on: with parent B
    // ungrouped and grandparent C grouped, the list gains only C.
    if (p->_SortingGroup()) list.push_back(p->OwnClickWeight());
  }
}

// ---- flips --------------------------------------------------------------------------------

void BaseComponent::FlipX() {
  if (auto* r = Renderer()) r->SetFlipX(data->flipX);
}
void BaseComponent::FlipY() {
  if (auto* r = Renderer()) r->SetFlipY(data->flipY);
}
void BaseComponent::FlipX(bool flip) {
  // The record takes the flip even when there is no renderer; Init applies recorded flips through
  // the overload without arguments.
  data->flipX = flip;
  FlipX();
}
void BaseComponent::FlipY(bool flip) {
  data->flipY = flip;
  FlipY();
}
void BaseComponent::Flip() {
  FlipX();
  FlipY();
}

}  // namespace Rindle::Component
