#pragma once
// The drag cycle of a room object: pick-up at touch-down (the object leaves its parent and
// container and is drawn above everything), carrying under the finger, and put-down (pulled back
// inside the room when it lies outside, then placed by the best accepting container or the
// room's ground); throwing away with respawn; and the moving of records between the room's
// tables, characters and other rooms.
//
// One router on the touch manager's check events hands each touch to the object it picked at
// touch-down, so objects need not subscribe one by one: an object's AddEvent (from its Init)
// marks it as listening and its RemoveEvent (its destruction, or its record leaving for its
// home room) as not. The checks raise the object's own onTouchDown, onTouchMove and onTouchUp.
// Kinds that change a step of the cycle implement IDragKind beside BaseComponent; every other
// object runs the base steps here.
#include <string>

#include "Scripts/Manager/TouchEvent.h"

namespace Rindle::Model {
class SceneModel;
}

namespace Rindle::Component {

class BaseComponent;

// The steps of the cycle a kind may replace. The defaults run the base steps.
class IDragKind {
 public:
  virtual ~IDragKind() = default;
  virtual void TouchDown_Check(Manager::VTouchInfo* info);
  virtual void TouchMove_Check(Manager::VTouchInfo* info);
  virtual void TouchUp_Check(Manager::VTouchInfo* info);
  virtual void TouchDown();
  virtual void TouchMove();
  virtual void TouchUp();
  virtual void Sorting();
  virtual void Dispose(bool des);
  // Whether the object takes part in touch handling at all once initialised.
  virtual bool ListensToTouches() { return true; }

 protected:
  BaseComponent& Self();
};

class DragDrop {
 public:
  // Subscribes the router to the current touch manager (once per manager).
  static void Install();
  // The object's own touch events (its fields of the same names).
  static Manager::TouchEvent& onTouchDown(BaseComponent& self);
  static Manager::TouchEvent& onTouchMove(BaseComponent& self);
  static Manager::TouchEvent& onTouchUp(BaseComponent& self);

  // Dispatching forms: the kind's step when it implements IDragKind, else the base step.
  static void TouchDown_Check(BaseComponent& self, Manager::VTouchInfo* info);
  static void TouchMove_Check(BaseComponent& self, Manager::VTouchInfo* info);
  static void TouchUp_Check(BaseComponent& self, Manager::VTouchInfo* info);
  static void TouchDown(BaseComponent& self);
  static void TouchMove(BaseComponent& self);
  static void TouchUp(BaseComponent& self);
  static void Sorting(BaseComponent& self);
  static void Dispose(BaseComponent& self, bool des);

  // Base steps.
  static void Base_TouchDown_Check(BaseComponent& self, Manager::VTouchInfo* info);
  static void Base_TouchMove_Check(BaseComponent& self, Manager::VTouchInfo* info);
  static void Base_TouchUp_Check(BaseComponent& self, Manager::VTouchInfo* info);
  static void Base_TouchDown(BaseComponent& self);
  static void Base_TouchMove(BaseComponent& self);
  static void Base_TouchUp(BaseComponent& self);
  static void Base_Sorting(BaseComponent& self);
  static void Base_Dispose(BaseComponent& self, bool des);

  // Drops the listeners of the object's own touch events and of loadedCompleted (the base
  // RemoveEvent's step).
  static void RemoveEvent(BaseComponent& self);
  // Pulls the object back inside the room; true when a pull was started.
  static bool OutWorldBound(BaseComponent& self);
  // Re-parents keeping the world placement, then ChangeParent. An object can never go under
  // itself or under anything it holds: such a change is refused with a log, and both the
  // transform and the object links stay as they were (false).
  static bool SetParent(BaseComponent& self, BaseComponent* c);
  static void ChangeParent(BaseComponent& self, BaseComponent* c);
  // True when `other` is `self` or lies under it (by transform or by object links, any depth).
  static bool Holds(const BaseComponent& self, const BaseComponent* other);
  static bool IsParent(BaseComponent& self, BaseComponent* c);
  static void Reborn(BaseComponent& self);
  static bool FollowFirstParent(BaseComponent& self);
  static void FollowFirstParent(BaseComponent& self, BaseComponent* cpt, Model::SceneModel* target);
  static void DeleteData(BaseComponent& self);
  static void DeleteData_Cur(BaseComponent& self);
  static void DataMoveToScene(BaseComponent& self, const std::string& sceneName);
  static void DataMoveToHuman(BaseComponent& self, BaseComponent* character);
  static void DataMoveToHand(BaseComponent& self, BaseComponent* hand);
  static void DataMoveToHead(BaseComponent& self, BaseComponent* head);
  static void DataToScene(BaseComponent& self, BaseComponent* c);
  static void RemoveQuote(BaseComponent& self);
};

}  // namespace Rindle::Component
