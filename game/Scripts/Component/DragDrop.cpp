/*
 * Turns the touch manager's notices into pick-up, carrying and put-down of room objects, and moves
 * their records when they are thrown away or change owner. A touch goes through a check, which
 * confirms the object and runs the operation before raising its touch event. Operations go to the
 * object's IDragKind when it has one and to the Base_ versions otherwise. Pick-up frees the object
 * from its parent and container, and put-down looks for a new container through Sorting, after
 * pulling the object back into view if needed. Room tables, JSON and the live hierarchy are
 * changed separately and must be kept in agreement.
 */
#include "Scripts/Component/DragDrop.h"

#include <cmath>

#include "Scripts/Component/BaseComponent.h"
#include "Scripts/Component/Container/ContainerComponent.h"
#include "Scripts/Component/Container/ContainerInfo.h"
#include "Scripts/Component/ObjectServices.h"
#include "Scripts/Core/Const/EffectEvent.h"
#include "Scripts/Core/NuboConsole.h"
#include "Scripts/Manager/TouchManager.h"
#include "Scripts/Model/SceneModel.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/log/Log.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/tween/DOTween.h"

namespace Rindle::Component {

using Manager::TouchManager;
using Manager::VTouchInfo;

namespace {

constexpr int kDragOrder = 50;
constexpr float kTurnTime = 0.3f;
constexpr float kScaleBackTime = 0.3f;
constexpr float kDrawerScale = 100.0f;
constexpr float kPullTime = 0.1f;
constexpr int kEffectOrder = 50;

// Rounds up before comparing, so 0.2 becomes 1 and counts as tilted, while -0.5 becomes zero and
// does not.
bool Tilted(float moveEuler) { return std::ceil(moveEuler) != 0.0f; }

// The mark may stand anywhere in the instance id. Base_Dispose deletes the record of such an
// object instead of bringing the object back.
bool IsClone(const BaseComponent& c) { return c.data->instanceId.find("Clone") != std::string::npos; }

IDragKind* Kind(BaseComponent& self) { return dynamic_cast<IDragKind*>(&self); }

// Returns a separate list without the references that have expired, so callers can dispose or
// re-parent children while looping, although that changes the original children list.
std::vector<BaseComponent*> Live(const std::vector<engine::Ref<BaseComponent>>& list) {
  std::vector<BaseComponent*> out;
  for (auto& r : list)
    if (BaseComponent* c = r.get()) out.push_back(c);
  return out;
}

// The three tables share the instance id as their key, so an object leaves them together. The
// object itself is not destroyed.
void LeaveTables(Model::SceneModel* model, const std::string& id) {
  if (!model) return;
  model->allComponets.Remove(id);
  model->allDatas.Remove(id);
  model->allJObjectDatas.Remove(id);
}

std::string VectorText(engine::Vector3 v) {
  return "(" + NuboConsole::ToText(v.x) + ", " + NuboConsole::ToText(v.y) + ", " + NuboConsole::ToText(v.z) + ")";
}

std::string EffectName() { return std::string(Event::EffectEvent::CREATOR_OR_DESTORY); }

// The object a touch picked at touch-down.
BaseComponent* Picked(VTouchInfo* info) {
  if (!info) return nullptr;
  engine::Transform* tf = info->checkTf.get();
  BaseComponent* c = tf ? tf->gameObject()->GetComponent<BaseComponent>() : nullptr;
  // An object that has not finished initialising, or whose kind declines touches, is treated as if
  // nothing had been picked.
  if (!c || !c->isInitialized()) return nullptr;
  if (auto* k = dynamic_cast<IDragKind*>(c); k && !k->ListensToTouches()) return nullptr;
  return c;
}

// Remembers which touch manager already has the three listeners. Install compares it with the
// present instance, so repeated calls add nothing, while a new manager gets listeners of its own.
engine::Ref<TouchManager>& Routed() {
  static engine::Ref<TouchManager> routed;
  return routed;
}

bool Mine(BaseComponent& self, VTouchInfo* info) {
  return info && !info->isClickUI && info->checkTf.get() == self.transform();
}

}  // namespace

// ---- IDragKind defaults -------------------------------------------------------------------------

BaseComponent& IDragKind::Self() { return *dynamic_cast<BaseComponent*>(this); }
// These defaults call the Base_ versions directly. Calling the DragDrop function of the same name
// would find this same IDragKind and come back here without end.
void IDragKind::TouchDown_Check(VTouchInfo* info) { DragDrop::Base_TouchDown_Check(Self(), info); }
void IDragKind::TouchMove_Check(VTouchInfo* info) { DragDrop::Base_TouchMove_Check(Self(), info); }
void IDragKind::TouchUp_Check(VTouchInfo* info) { DragDrop::Base_TouchUp_Check(Self(), info); }
void IDragKind::TouchDown() { DragDrop::Base_TouchDown(Self()); }
void IDragKind::TouchMove() { DragDrop::Base_TouchMove(Self()); }
void IDragKind::TouchUp() { DragDrop::Base_TouchUp(Self()); }
void IDragKind::Sorting() { DragDrop::Base_Sorting(Self()); }
void IDragKind::Dispose(bool des) { DragDrop::Base_Dispose(Self(), des); }

// ---- router and dispatch ------------------------------------------------------------------------

void DragDrop::Install() {
  TouchManager* tm = TouchManager::Instance();
  if (Routed().get() == tm) return;
  Routed() = engine::Ref<TouchManager>(tm);
  tm->onTouchDownCheck->AddListener(NuboAction<VTouchInfo*>(tm, "DragDrop.TouchDown_Check", [](VTouchInfo* info) {
    if (BaseComponent* c = Picked(info)) TouchDown_Check(*c, info);
  }));
  tm->onTouchMoveCheck->AddListener(NuboAction<VTouchInfo*>(tm, "DragDrop.TouchMove_Check", [](VTouchInfo* info) {
    if (BaseComponent* c = Picked(info)) TouchMove_Check(*c, info);
  }));
  tm->onTouchUpCheck->AddListener(NuboAction<VTouchInfo*>(tm, "DragDrop.TouchUp_Check", [](VTouchInfo* info) {
    if (BaseComponent* c = Picked(info)) TouchUp_Check(*c, info);
  }));
}

ObjectTouchEvents& DragDrop::Events(BaseComponent& self) {
  // The event component is added on first use, so an object carries one only after something has
  // asked for its events.
  if (auto* e = self.GetComponent<ObjectTouchEvents>()) return *e;
  return *self.gameObject()->AddComponent<ObjectTouchEvents>();
}

void DragDrop::TouchDown_Check(BaseComponent& self, VTouchInfo* info) {
  // The override decides whether the base behaviour runs at all; it has to call the Base_ version
  // itself to keep it.
  if (auto* k = Kind(self)) return k->TouchDown_Check(info);
  Base_TouchDown_Check(self, info);
}
void DragDrop::TouchMove_Check(BaseComponent& self, VTouchInfo* info) {
  if (auto* k = Kind(self)) return k->TouchMove_Check(info);
  Base_TouchMove_Check(self, info);
}
void DragDrop::TouchUp_Check(BaseComponent& self, VTouchInfo* info) {
  if (auto* k = Kind(self)) return k->TouchUp_Check(info);
  Base_TouchUp_Check(self, info);
}
void DragDrop::TouchDown(BaseComponent& self) {
  if (auto* k = Kind(self)) return k->TouchDown();
  Base_TouchDown(self);
}
void DragDrop::TouchMove(BaseComponent& self) {
  if (auto* k = Kind(self)) return k->TouchMove();
  Base_TouchMove(self);
}
void DragDrop::TouchUp(BaseComponent& self) {
  if (auto* k = Kind(self)) return k->TouchUp();
  Base_TouchUp(self);
}
void DragDrop::Sorting(BaseComponent& self) {
  if (auto* k = Kind(self)) return k->Sorting();
  Base_Sorting(self);
}
void DragDrop::Dispose(BaseComponent& self, bool des) {
  if (auto* k = Kind(self)) return k->Dispose(des);
  Base_Dispose(self, des);
}

void DragDrop::RemoveEvent(BaseComponent& self) {
  // Looks the component up directly rather than through Events, which would add one just to clear
  // it. The load listeners are cleared either way.
  if (auto* e = self.GetComponent<ObjectTouchEvents>()) {
    e->onTouchDown.RemoveAllListeners();
    e->onTouchMove.RemoveAllListeners();
    e->onTouchUp.RemoveAllListeners();
  }
  self.loadedCompleted.RemoveAllListeners();
}

// ---- the checks ---------------------------------------------------------------------------------

void DragDrop::Base_TouchDown_Check(BaseComponent& self, VTouchInfo* info) {
  if (!Mine(self, info)) return;
  if (!self.firstTouch) {
    // The stored point is dropped before GetPlacePoint is called, so a value from before the first
    // touch is not kept. The flag then skips this step on later touches.
    self._placePoint.reset();
    self.GetPlacePoint();
    self.firstTouch = true;
  }
  info->behaviour = engine::Ref<NuboWorldBehaviour>(&self);
  TouchDown(self);
  // Listeners run after the pick-up and also for an object that cannot be dragged: Base_TouchDown
  // returns early for it, but the event is still raised.
  onTouchDown(self).Invoke(info);
}

void DragDrop::Base_TouchMove_Check(BaseComponent& self, VTouchInfo* info) {
  // Here canDrag is tested in the check itself, so a fixed object gets neither TouchMove nor the
  // move event, unlike touch-down and touch-up.
  if (!Mine(self, info) || !self.data->canDrag) return;
  // Runs before the object is moved, so an override sees the position left by the previous move.
  TouchMove(self);
  if (info->touch) {
    if (auto* cam = ObjectServices::Get().MainCamera()) {
      engine::Vector3 p = cam->ScreenToWorldPoint(info->touch->position);
      engine::Vector3 off = self.Offset();
      // The offset is added to the finger's x and y, but its z is used as the depth itself. With a
      // finger at (2, 3) and an offset of (0.5, 0, -1) the object goes to (2.5, 3, -1).
      self.transform()->SetPosition({p.x + off.x, p.y + off.y, off.z});
    }
  }
  onTouchMove(self).Invoke(info);
}

void DragDrop::Base_TouchUp_Check(BaseComponent& self, VTouchInfo* info) {
  if (!Mine(self, info)) return;
  TouchUp(self);
  onTouchUp(self).Invoke(info);
}

// ---- pick-up, carrying, put-down ------------------------------------------------------------------

void DragDrop::Base_TouchDown(BaseComponent& self) {
  if (!self.data->canDrag) return;
  ObjectServices::Get().PlayRandomClickSound();
  self.SetMoveTween(engine::Tween());
  // The parent link is cut before the holder's ComeOut runs, so the container is told about an
  // object that is no longer among its parent's children.
  SetParent(self, nullptr);
  if (BaseComponent* holder = self.container()) {
    if (auto* box = dynamic_cast<Container::IContainer*>(holder)) box->ComeOut(self.data->instanceId);
    self.SetContainer(nullptr);
  }
  // Must be read before the drag order is set below, because Base_TouchUp puts this value back.
  self.lastOrder = self.SortingOrder();
  if (Tilted(self.moveEuler))
    self.SetRotateTween(engine::DORotate(self.transform(), {0, 0, self.moveEuler}, kTurnTime, engine::RotateMode::Fast));
  self.lastContainers.clear();
  self.SetSortingOrder(kDragOrder);
  // The second picture is the carried look, and Base_TouchUp returns to the first. Both wait for a
  // completed load and more than one picture.
  if (self.sprites.size() > 1 && self.Renderer() && self.loadedState == Loaded::Completed)
    self.Renderer()->SetSprite(self.sprites[1]);
}

void DragDrop::Base_TouchMove(BaseComponent& self) { ObjectServices::Get().RaiseHands(&self); }

void DragDrop::Base_TouchUp(BaseComponent& self) {
  if (!self.data->canDrag) return;
  if (self.Renderer() && self.loadedState == Loaded::Completed && self.sprites.size() > 1)
    self.Renderer()->SetSprite(self.sprites[0]);
  // The old order returns before Sorting, so an order given by the receiving container is not
  // overwritten.
  self.SetSortingOrder(self.lastOrder);
  if (!self.data->onScroll) {
    Sorting(self);
    // Sorting can set onScroll by way of the container, so the flag is tested again. An object
    // that has just entered the scroll takes scale 100 at once, and the others ease back to 1 over
    // 0.3 seconds. An object that was already on the scroll skips the whole block.
    if (self.data->onScroll) {
      self.SetScale(kDrawerScale);
    } else {
      self.SetScaleTween(engine::DOScale(self.transform(), 1.0f, kScaleBackTime));
    }
  }
  // A pulled-back object has no parent yet; it is not in a hand, so it turns back too.
  BaseComponent* p = self.parent();
  // Being held is recognised by "Hand" in the parent's name, and such an object keeps its tilt.
  bool inHand = p && p->data->name.find("Hand") != std::string::npos;
  if (Tilted(self.moveEuler) && !inHand)
    self.SetRotateTween(engine::DORotate(self.transform(), {0, 0, 0}, kTurnTime, engine::RotateMode::Fast));
}

void DragDrop::Base_Sorting(BaseComponent& self) {
  if (!self.data->canDrag) return;
  if (Tilted(self.moveEuler)) {
    float h = 0;
    if (auto* box = self.boxCollider.get()) {
      float s = self.Scale();
      // Bounds are in world units, so the height is divided by the scale to get a local one. A
      // height of 2 at scale 0.5 gives 4, and the place point below becomes y = -2, the bottom of
      // a centred box. A zero scale gives 0 instead of a division by zero.
      h = s != 0 ? box->bounds().size().y / s : 0.0f;
    }
    self._placePoint = engine::Vector3{0, -h * 0.5f, 0};
    NuboConsole::Log(VectorText(*self._placePoint) + "位置点！");
  }
  engine::Ref<BaseComponent> ref(&self);
  auto drop = [ref] {
    BaseComponent* me = ref.get();
    if (!me) return;
    // With no container found, the object simply stays where it was released.
    if (auto* target = Container::ContainerInfo::GetContainer(me)) target->ComeIn(me);
  };
  if (OutWorldBound(self)) {
    // The container is chosen when the pull-back ends, so the search uses the final position
    // rather than the point outside the view. The Ref covers an object that goes away in the
    // meantime.
    self._moveTween.OnComplete(drop);
  } else {
    drop();
  }
}

bool DragDrop::OutWorldBound(BaseComponent& self) {
  auto& services = ObjectServices::Get();
  engine::Vector3 place = self.PlacePoint();
  engine::Vector3 sort = self.SortPoint();
  // The lower of the two local points stands for the object's foot, and the matching world point
  // is tested against the bottom edge.
  bool usePlace = place.y < sort.y;
  engine::Vector3 local = usePlace ? place : sort;
  engine::Vector3 w = usePlace ? self.GetPlacePoint() : self.GetSortPoint();
  if (auto* ui = services.UICamera()) {
    float bottom = ui->ViewportToWorldPoint({0, 0, 0}).y;
    if (w.y < bottom) {
      // Raises the object until its foot meets the edge: with the bottom at -5 and a local y of -1
      // at scale 1, the object moves to -4. Returning here means that the sides are not examined
      // in this call, so one call corrects one direction.
      self.SetMoveTween(engine::DOMoveY(self.transform(), bottom + std::fabs(local.y), kPullTime));
      return true;
    }
  }
  auto* main = services.MainCamera();
  if (!main) return false;
  engine::Bounds b = Container::ContainerComponent::ItemBox(&self);
  float x = self.transform()->position().x;
  if (b.min().x < services.Left().x) {
    float edge = main->ViewportToWorldPoint({0, 0, 0}).x;
    // The bracket is the distance from the box's left side to the object's origin. With x = -9, a
    // left side at -10 and an edge at -8, the target is -7, which puts the left side on the edge.
    self.SetMoveTween(engine::DOMoveX(self.transform(), edge + (x - b.min().x), kPullTime));
    return true;
  }
  if (b.max().x > services.Right().x) {
    float edge = main->ViewportToWorldPoint({1, 1, 1}).x;
    // The mirror of the left case, where the bracket is negative: with x = 9, a right side at 10
    // and an edge at 8, the target is 7.
    self.SetMoveTween(engine::DOMoveX(self.transform(), edge + (x - b.max().x), kPullTime));
    return true;
  }
  return false;
}

// ---- parenting --------------------------------------------------------------------------------------

void DragDrop::SetParent(BaseComponent& self, BaseComponent* c) {
  self.transform()->SetParent(c ? c->transform() : nullptr, true);
  // The transform tree and the components' own parent and children links are separate, so both are
  // updated. Calling ChangeParent alone leaves the transform where it is.
  ChangeParent(self, c);
}

void DragDrop::ChangeParent(BaseComponent& self, BaseComponent* c) {
  // The old entry is erased before the new one is added, so setting the same parent again leaves a
  // single entry, now at the end of its list. A null parent just detaches the object.
  if (BaseComponent* old = self.parent()) {
    auto& list = old->children;
    for (auto it = list.begin(); it != list.end(); ++it) {
      if (it->get() == &self) {
        list.erase(it);
        break;
      }
    }
  }
  if (c) c->children.push_back(engine::Ref<BaseComponent>(&self));
  self.SetParentComponent(c);
}

// Asks whether self is the parent of c, not the other way round, and looks one level up only.
bool DragDrop::IsParent(BaseComponent& self, BaseComponent* c) { return c && c->parent() == &self; }

// ---- throwing away and respawn ------------------------------------------------------------------

void DragDrop::Base_Dispose(BaseComponent& self, bool des) {
  // Children go first with the same flag, so each follows its own course of destruction or respawn
  // before its parent is dealt with.
  for (BaseComponent* child : Live(self.children)) Dispose(*child, des);
  // A record-less object (a room's bare scene piece) is simply destroyed.
  if (!des && self.data) {
    auto& d = *self.data;
    d.use = false;
    // When GetImmediately is false the object is destroyed below without an effect or a respawn,
    // and its record stays with use set to false.
    if (self.GetImmediately()) {
      auto& services = ObjectServices::Get();
      services.ShowEffect(EffectName(), self.transform()->position(), kEffectOrder);
      if (IsClone(self)) {
        DeleteData_Cur(self);
      } else {
        // The first placement is copied over the current one, so the record describes the starting
        // place even before the object is shown again.
        d.parentId = d.firstParentId;
        d.localPositionX = d.firstlocalPositionX;
        d.localPositionY = d.firstlocalPositionY;
        d.localPositionZ = d.firstlocalPositionZ;
        d.sortingOrder = d.firstOrder;
        d.localScale = d.firstLocalScale;
        Model::SceneModel* room = services.ActiveSceneModel();
        // An object from another room is sent home as a record, and nothing more is done here. If
        // no room is found for its first parent, the code goes on and brings it back in the active
        // room.
        if ((!room || d.sceneName != room->name) && FollowFirstParent(self)) return;
        self.SetSortingOrder(d.firstOrder);
        self.gameObject()->SetActive(false);
        self.loadedState = Loaded::Completed;
        // Undoes the false set above, since this object is hidden and waiting rather than gone.
        d.use = true;
        engine::Vector3 first{d.firstlocalPositionX, d.firstlocalPositionY, d.firstlocalPositionZ};
        BaseComponent* firstParent = nullptr;
        if (room)
          if (auto* r = room->allComponets.TryGet(d.firstParentId)) firstParent = r->get();
        // The first parent is preferred, with the stored position and scale. If it is not in the
        // active room, the ground receives the object; with no ground container either, the object
        // keeps its present parent and place.
        if (firstParent) {
          SetParent(self, firstParent);
          self.SetLocalPosition(first);
          self.SetScale(d.firstLocalScale);
        } else if (auto* ground = dynamic_cast<Container::IContainer*>(services.Ground())) {
          ground->CanComeIn(&self);
          ground->ComeIn(&self);
        }
        engine::Ref<BaseComponent> ref(&self);
        // The timer is kept on the object so that FollowFirstParent can kill it. Its callback
        // tests the Ref, because the object may be destroyed during the wait.
        self.destroyTimer = ToolsByTovik::Timer::Timer::Creator(self.REBORNTIMER, nullptr).SetCallBack([ref] {
          if (BaseComponent* me = ref.get()) Reborn(*me);
        });
        return;
      }
    }
  }
  if (self.gameObject()) engine::Object::Destroy(self.gameObject());
  // A quoted object, one handed to a character, a hand or a head, keeps its load state although
  // its game object is destroyed.
  if (!self.hasQuote) self.loadedState = Loaded::Dispose;
}

void DragDrop::Reborn(BaseComponent& self) {
  NuboConsole::Log(self.name + "Reborn");
  if (!self.gameObject()) return;
  self.gameObject()->SetActive(true);
  ObjectServices::Get().ShowEffect(EffectName(), self.transform()->position(), kEffectOrder);
}

bool DragDrop::FollowFirstParent(BaseComponent& self) {
  Model::SceneModel* target = ObjectServices::Get().GetSceneModelByInstanceID(self.data->firstParentId);
  if (!target) return false;
  // The present state is written to the JSON first, and the overload below then replaces the
  // placement in it with the first one.
  self.SaveData();
  FollowFirstParent(self, &self, target);
  return true;
}

void DragDrop::FollowFirstParent(BaseComponent& self, BaseComponent* cpt, Model::SceneModel* target) {
  if (!cpt || !target) return;
  for (BaseComponent* child : Live(cpt->children)) {
    // The tables keep copies of the JSON objects, so a child writes its own first.
    child->SaveData();
    // Self stays the thrown object throughout the recursion, while cpt walks down the tree, so
    // descendants have their records moved before their parent's.
    FollowFirstParent(self, child, target);
  }
  auto& d = *cpt->data;
  // Written after SaveData, which would otherwise put the current placement back over these
  // values.
  cpt->jObject["localPositionX"] = Model::RecordJson::Float(d.firstlocalPositionX);
  cpt->jObject["localPositionY"] = Model::RecordJson::Float(d.firstlocalPositionY);
  cpt->jObject["localPositionZ"] = Model::RecordJson::Float(d.firstlocalPositionZ);
  cpt->jObject["sortingOrder"] = d.firstOrder;
  cpt->jObject["localScale"] = Model::RecordJson::Float(d.firstLocalScale);
  // Removal comes before the additions: if the target were the active room, the reverse order
  // would delete the entries just made. The target receives the data and the JSON but no live
  // component.
  LeaveTables(ObjectServices::Get().ActiveSceneModel(), d.instanceId);
  target->allDatas.Set(d.instanceId, cpt->data);
  target->allJObjectDatas.Set(d.instanceId, cpt->jObject);
  // Called once both tables hold the record, so whatever it sets off can find the two halves.
  target->RecordArrived();
  // True for the outermost call alone. The respawn timer and the listeners are removed before the
  // object is destroyed.
  if (cpt == &self) {
    self.destroyTimer.Kill();
    RemoveEvent(self);
    // The destroy hook raises onDestory.
    if (self.gameObject()) engine::Object::Destroy(self.gameObject());
  }
}

// ---- record bookkeeping -------------------------------------------------------------------------

void DragDrop::DeleteData_Cur(BaseComponent& self) {
  self.jObject = Model::JObject::object();
  Model::SceneModel* room = ObjectServices::Get().ActiveSceneModel();
  // The JSON table decides whether the room knows the object. When it does not, an error is logged
  // and the tables stay as they are, but the object's own JSON has already been emptied.
  if (!room || !room->allJObjectDatas.ContainsKey(self.data->instanceId)) {
    engine::Log::Error("当前场景没有此数据！");
    return;
  }
  LeaveTables(room, self.data->instanceId);
}

void DragDrop::DeleteData(BaseComponent& self) {
  self.jObject = Model::JObject::object();
  // The room named in the record is tried first, and the active room is the fallback when that
  // room is missing or lacks the record.
  Model::SceneModel* home = ObjectServices::Get().GetSceneModel(self.data->sceneName);
  if (home && home->allJObjectDatas.ContainsKey(self.data->instanceId)) {
    LeaveTables(home, self.data->instanceId);
    return;
  }
  engine::Log::Error("没有记录原始场景或者原始场景没有此数据！已开始向当前激活场景查找！");
  DeleteData_Cur(self);
}

void DragDrop::DataMoveToHuman(BaseComponent& self, BaseComponent* character) {
  // The record leaves the active room before the character takes it over, so the room no longer
  // lists an object that is being worn.
  LeaveTables(ObjectServices::Get().ActiveSceneModel(), self.data->instanceId);
  ObjectServices::Get().AddHabiliment(character, &self);
  self.hasQuote = true;
}

void DragDrop::DataMoveToHand(BaseComponent& self, BaseComponent* hand) {
  LeaveTables(ObjectServices::Get().ActiveSceneModel(), self.data->instanceId);
  self.hasQuote = true;
  // Children held by the object leave the room's tables as well; otherwise the room would still
  // list parts of something now in a hand.
  for (BaseComponent* child : Live(self.children)) DataMoveToHand(*child, hand);
  NuboConsole::Log(self.data->instanceId + ObjectServices::Get().HolderCharacterId(hand));
}

void DragDrop::DataMoveToHead(BaseComponent& self, BaseComponent* head) {
  for (BaseComponent* child : Live(self.children)) DataMoveToHead(*child, head);
  LeaveTables(ObjectServices::Get().ActiveSceneModel(), self.data->instanceId);
  self.hasQuote = true;
  NuboConsole::Log(self.data->instanceId + ObjectServices::Get().HolderCharacterId(head));
}

void DragDrop::DataToScene(BaseComponent& self, BaseComponent* c) {
  if (!c) return;
  Model::SceneModel* room = ObjectServices::Get().ActiveSceneModel();
  // The reverse of the moves to a hand or head: c is entered in the three tables again and its
  // quote mark is removed. Without an active room just the mark is cleared. Self is passed down
  // unchanged, and c is what moves through the children.
  if (room) {
    const std::string& id = c->data->instanceId;
    room->allDatas.Set(id, c->data);
    room->allComponets.Set(id, engine::Ref<BaseComponent>(c));
    room->allJObjectDatas.Set(id, c->jObject);
    NuboConsole::Log(id + (room->allDatas.ContainsKey(id) ? " True" : " False"));
  }
  RemoveQuote(*c);
  for (BaseComponent* child : Live(c->children)) DataToScene(self, child);
}

void DragDrop::RemoveQuote(BaseComponent& self) { self.hasQuote = false; }

void DragDrop::DataMoveToScene(BaseComponent& self, const std::string& sceneName) {
  auto& services = ObjectServices::Get();
  Model::SceneModel* target = services.GetSceneModel(sceneName);
  // Tested before anything is changed, so an unknown room name leaves the record where it was.
  if (!target) {
    engine::Log::Error("移动数据失败！原因：未找到目标场景！");
    return;
  }
  Model::SceneModel* room = services.ActiveSceneModel();
  const std::string& id = self.data->instanceId;
  if (room) room->allDatas.Remove(id);
  target->allDatas.Add(id, self.data);
  // The JSON is brought up to date before it is stored in the target, whose table keeps a copy
  // that later changes would not reach.
  self.SaveData();
  target->allJObjectDatas.Set(id, self.jObject);
  if (room) {
    // These removals act on the active room after the target has been filled, so the target has to
    // be a different room.
    room->allComponets.Remove(id);
    room->allJObjectDatas.Remove(id);
  }
  for (BaseComponent* child : Live(self.children)) DataMoveToScene(*child, sceneName);
}

}  // namespace Rindle::Component
