/*
 * Runs a character as a whole: body parts, holders, worn things, touches and its record. Init
 * finds the template's parts, gives head and hands their data, builds the animator and fills the
 * holders from jObject. GetData rebuilds worn things from nested records through LoadPrefab
 * callbacks, and SaveData writes them back under the same keys. Worn things are listed in
 * habiliments, while m_Clothes, m_Hat and m_Glasses name the ones with a slot of their own.
 * Touches take one of two paths by data->onScroll: a character in the drawer must be pulled out
 * before it can be dragged.
 */
#include "Scripts/Component/Character/CharacterComponent.h"

#include <cmath>
#include <exception>
#include <stdexcept>

#include "Scripts/Component/AccessoryComponent.h"
#include "Scripts/Component/Character/Hand.h"
#include "Scripts/Component/Character/Head.h"
#include "Scripts/Component/ClothesComponent.h"
#include "Scripts/Component/CupComponent.h"
#include "Scripts/Component/FoodComponent.h"
#include "Scripts/Component/ObjectServices.h"
#include "Scripts/Manager/AccessoryDataManager.h"
#include "Scripts/Manager/SceneModelManager.h"
#include "Scripts/Manager/VTouch.h"
#include "Scripts/Model/ClothesInfo.h"
#include "Scripts/Model/SceneModel.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/log/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/tween/Shortcuts.h"

namespace Rindle::Component::Character {

using Model::ComponentType;
using Model::FoodType;
using Model::HumanState;
using Model::JObject;

namespace {
// Leaves z out, so a difference in depth does not count against a reach limit: points 3 apart in x
// and 4 in y are 5 apart.
float DistanceXY(engine::Vector3 a, engine::Vector3 b) { return std::hypot(a.x - b.x, a.y - b.y); }

// A null pointer becomes an empty handle, so the result of a Find can be passed straight in.
template <class T> engine::Ref<T> RefOf(T* p) { return p ? engine::Ref<T>(p) : engine::Ref<T>(); }

// The result points into j and holds only while j is unchanged. It is null for a missing key and
// for a value that is not an object, such as the null SaveData writes for an empty slot.
const JObject* ObjectAt(const JObject& j, const char* key) {
  auto it = j.find(key);
  return it != j.end() && it->is_object() ? &*it : nullptr;
}
}  // namespace

CharacterComponent::CharacterComponent() = default;

// Callbacks keep weak copies of m_alive and test them with lock(), which fails once the member is
// destroyed with the character.
CharacterComponent::~CharacterComponent() { *m_alive = false; }

Hand* CharacterComponent::LeftHand() const { return m_LeftHand.get(); }
Hand* CharacterComponent::RightHand() const { return m_RightHand.get(); }
Head* CharacterComponent::GetHead() const { return m_Head.get(); }

// ---- set-up -----------------------------------------------------------------------------------

void CharacterComponent::Init() {
  BaseComponent::Init();
  engine::Object::DontDestroyOnLoad(gameObject());
  // Characters stay hidden until a room shows them. The roster keeps a new character inactive,
  // so its first frame may come only when a room shows it; that room keeps it shown.
  std::weak_ptr<bool> alive = m_alive;
  engine::Ref<engine::GameObject> self(gameObject());
  engine::Ref<CharacterComponent> me(this);
  // The callback holds handles and the token instead of this, because the character may be
  // destroyed before the timer fires.
  m_hideTimer = ToolsByTovik::Timer::Timer::Creator(0.2f, nullptr).SetCallBack([alive, self, me] {
    if (!alive.lock()) return;
    if (me && me->CurScene()) return;
    if (engine::GameObject* go = self.get()) go->SetActive(false);
  });

  engine::Transform* root = transform();
  // A part the template lacks leaves an empty handle here; only a missing head or hand is reported
  // below.
  LeftArmTf = RefOf(root->Find("LeftArm"));
  RightArmTf = RefOf(root->Find("RightArm"));
  LeftLegTf = RefOf(root->Find("LeftLeg"));
  RightLegTf = RefOf(root->Find("RightLeg"));
  BodyTf = RefOf(root->Find("Body"));
  if (engine::Transform* head = root->Find("Head")) m_Head = RefOf(head->gameObject()->AddComponent<Head>());
  capPoint = RefOf(root->Find("Hat"));
  capPoint2 = RefOf(root->Find("Hat_Back"));
  capePoint = RefOf(root->Find("Cape"));
  wingPoint = RefOf(root->Find("Wing"));
  glassesPoint = RefOf(root->Find("Eyeglass"));
  necklacePoint = RefOf(root->Find("Necklace"));
  maskPoint = RefOf(root->Find("Mask"));
  if (engine::Transform* arm = LeftArmTf.get())
    if (engine::Transform* h = arm->Find("Arm/LeftHand")) m_LeftHand = RefOf(h->gameObject()->AddComponent<Hand>());
  if (engine::Transform* arm = RightArmTf.get())
    if (engine::Transform* h = arm->Find("Arm/RightHand")) m_RightHand = RefOf(h->gameObject()->AddComponent<Hand>());
  if (!m_Head || !m_LeftHand || !m_RightHand)
    engine::Log::Error(data->name + ": character template lacks its head or hands");

  // Holder ids are built from data->name, not from the instanceId: a character named "Rin" gets
  // "RinHead", "RinLeftHand" and "RinRightHand". Two characters with one name would therefore
  // share holder ids.
  const std::string& who = data->name;
  m_allContainers.clear();
  if (Head* head = m_Head.get()) {
    head->data = std::make_shared<Model::BaseData>();
    head->data->name = "head";
    head->data->instanceId = who + "Head";
    head->character = engine::Ref<CharacterComponent>(this);
    // The character is the holder's parent object (not one of the character's room children).
    head->SetParentComponent(this);
    m_allContainers.push_back(head);
  }
  if (Hand* hand = m_LeftHand.get()) {
    hand->data = std::make_shared<Model::BaseData>();
    hand->data->name = "LeftHand";
    hand->data->instanceId = who + "LeftHand";
    hand->SetIsLeft(true);
    hand->character = engine::Ref<CharacterComponent>(this);
    hand->SetParentComponent(this);
    m_allContainers.push_back(hand);
  }
  if (Hand* hand = m_RightHand.get()) {
    hand->data = std::make_shared<Model::BaseData>();
    hand->data->name = "RightHand";
    hand->data->instanceId = who + "RightHand";
    hand->character = engine::Ref<CharacterComponent>(this);
    hand->SetParentComponent(this);
    m_allContainers.push_back(hand);
  }

  // Built after the limb handles are found, since the constructor takes them and starts its
  // routine at once. The order is legs before arms, unlike the list of clothes below.
  m_Animator = std::make_unique<CharacterAnimator>(root, LeftLegTf.get(), RightLegTf.get(), LeftArmTf.get(),
                                                   RightArmTf.get());

  cloths.clear();
  // The order is a contract with ChangeClothes, which matches sprites and places to these entries
  // by position. A part without a "clothes" child still adds an empty handle, so the later entries
  // do not shift.
  for (auto* part : {LeftArmTf.get(), RightArmTf.get(), BodyTf.get(), LeftLegTf.get(), RightLegTf.get()}) {
    engine::SpriteRenderer* r = nullptr;
    if (part)
      if (engine::Transform* c = part->Find("clothes")) r = c->gameObject()->GetComponent<engine::SpriteRenderer>();
    cloths.push_back(RefOf(r));
  }

  // Needs the holders' data set above, as their GetData runs in here.
  InitBody();
  // A GetData call made before Init had no animator to play on, so the stored posture is applied
  // here.
  if (m_Animator) m_Animator->Play(data->humanState);
}

void CharacterComponent::InitBody() {
  // Without a record the holders simply keep no stored content.
  if (jObject.is_null()) return;
  // Returns a copy of the array, or nothing when the key is missing or holds another type.
  auto arrayAt = [&](const char* key) -> std::optional<JObject> {
    auto it = jObject.find(key);
    if (it == jObject.end() || !it->is_array()) return std::nullopt;
    return *it;
  };
  if (Hand* hand = m_LeftHand.get()) hand->jArray = arrayAt("left");
  if (Hand* hand = m_RightHand.get()) hand->jArray = arrayAt("right");
  if (Head* head = m_Head.get()) head->jArray = arrayAt("head");
  // The holders read their arrays only after all of them have been handed out. GetData of the
  // character does not repeat this, so held things are restored through Init.
  if (Hand* hand = m_LeftHand.get()) hand->GetData();
  if (Hand* hand = m_RightHand.get()) hand->GetData();
  if (Head* head = m_Head.get()) head->GetData();
}

// ---- record -----------------------------------------------------------------------------------

void CharacterComponent::SaveData() {
  // Stops a running move before the base step saves the object.
  _moveTween.Kill();
  // With no outfit noted, the first outfit among the children is adopted, so that it still gets
  // into the record.
  if (!m_Clothes) {
    for (BaseComponent* child : Held::Children(this))
      if (auto* clothes = dynamic_cast<ClothesComponent*>(child)) {
        m_Clothes = RefOf(clothes);
        break;
      }
  }
  // The animator knows the posture better than data does. Loading goes by humanState; stateName is
  // stored and read back but does not choose the animation.
  if (m_Animator) {
    data->humanState = m_Animator->CurrentInfo().humanState;
    data->stateName = m_Animator->CurrentInfo().animationName;
  } else {
    data->stateName = "moren";
  }
  BaseComponent::SaveData();
  jObject["humanState"] = static_cast<int32_t>(data->humanState);
  jObject["stateName"] = data->stateName;
  jObject["onScroll"] = data->onScroll;
  // The outfit saves itself first, then its whole record is nested in this one. Null marks an
  // empty slot, which ObjectAt later turns into no outfit.
  if (BaseComponent* clothes = m_Clothes.get()) {
    clothes->SaveData();
    jObject["ClothesJson"] = clothes->jObject;
  } else {
    jObject["ClothesJson"] = nullptr;
  }
  jObject["clothId"] = data->clothId;
  if (BaseComponent* hat = m_Hat.get()) {
    hat->SaveData();
    jObject["HatJson"] = hat->jObject;
  } else {
    jObject["HatJson"] = nullptr;
  }
  jObject["capId"] = data->capId;
  if (BaseComponent* glasses = m_Glasses.get()) {
    glasses->SaveData();
    jObject["GlassesJson"] = glasses->jObject;
  } else {
    jObject["GlassesJson"] = nullptr;
  }
  // Every other worn accessory (necklaces, capes, wings, masks) travels with the character too.
  JObject others = JObject::array();
  for (auto& [id, ref] : habiliments) {
    auto* accessory = dynamic_cast<AccessoryComponent*>(ref.get());
    // The hat and glasses in use have their own keys above; listing them here as well would build
    // them twice on loading.
    if (!accessory || accessory == m_Hat.get() || accessory == m_Glasses.get()) continue;
    accessory->SaveData();
    others.push_back(accessory->jObject);
  }
  jObject[ACCESSORIES_KEY] = std::move(others);
  if (Hand* left = m_LeftHand.get()) {
    left->SaveData();
    if (Hand* right = m_RightHand.get()) right->SaveData();
    if (Head* head = m_Head.get()) head->SaveData();
  }
}

void CharacterComponent::GetData() {
  BaseComponent::GetData();
  using Model::RecordJson::ReadBool;
  using Model::RecordJson::ReadInt;
  using Model::RecordJson::ReadString;
  const int state = ReadInt(jObject, "humanState", 0);
  // Checked before the cast: a stored 7 becomes Default, whereas an unknown value would match no
  // case in the animator's Play and leave the old posture.
  data->humanState = state >= 0 && state <= 2 ? static_cast<HumanState>(state) : HumanState::Default;
  data->stateName = ReadString(jObject, "stateName");
  data->onScroll = ReadBool(jObject, "onScroll");
  data->clothId = ReadString(jObject, "clothId");
  data->capId = ReadString(jObject, "capId");
  // Worn things arrive through callbacks, so they need not be in place when GetData returns.
  GetClothesData(ObjectAt(jObject, "ClothesJson"));
  GetAccessoryData(ObjectAt(jObject, "HatJson"));
  GetAccessoryData(ObjectAt(jObject, "GlassesJson"));
  if (auto it = jObject.find(ACCESSORIES_KEY); it != jObject.end() && it->is_array())
    for (const JObject& worn : *it)
      if (worn.is_object()) GetAccessoryData(&worn);
  SetScale(data->localScale);
  SetSortingOrder(data->sortingOrder);
  SetEulerAngles(data->eulerAngles);
  if (m_Animator) m_Animator->Play(data->humanState);
}

// Worn things travel as records inside the character's record: each is built from its
// template, given its record, and handed to `onBuilt` while the character still lives.
void CharacterComponent::BuildWornFromRecord(const JObject& record, const std::string& what,
                                             std::function<void(BaseComponent*)> onBuilt) {
  // An abPath of "Hats/Cap" gives "Prefabs/Hats/Cap.prefab".
  const std::string path = "Prefabs/" + Model::RecordJson::ReadString(record, "abPath") + ".prefab";
  std::weak_ptr<bool> alive = m_alive;
  // The record is captured by value, because the caller's pointer leads into jObject, which may
  // change or go before the prefab arrives.
  Rindle::Seam::RoomServices::Get().LoadPrefab(
      path, [alive, record, path, what, onBuilt = std::move(onBuilt)](std::shared_ptr<engine::GameObject> prefab) {
        if (!alive.lock()) return;
        if (!prefab) {
          engine::Log::Error(path + ": " + what + " template missing");
          return;
        }
        engine::GameObject* go = engine::Object::Instantiate(prefab.get());
        BaseComponent* worn = go->GetComponent<BaseComponent>();
        // An instance without a component cannot be worn, and is destroyed so that it does not
        // stay in the scene.
        if (!worn) {
          engine::Object::Destroy(go);
          return;
        }
        // The record must be in place before GetData reads it, and onBuilt comes last because it
        // uses the instanceId.
        worn->jObject = record;
        worn->GetData();
        onBuilt(worn);
      });
}

void CharacterComponent::GetClothesData(const JObject* jobject) {
  // An empty object prints as "{}", two characters, and means no outfit; {"a":1} prints as seven
  // and goes on.
  if (!jobject || jobject->dump().size() <= 2) return;
  std::weak_ptr<bool> alive = m_alive;
  BuildWornFromRecord(*jobject, "outfit", [this, alive](BaseComponent* built) {
    auto* clothes = dynamic_cast<ClothesComponent*>(built);
    if (!clothes) {
      engine::Log::Error(built->data->instanceId + ": worn outfit is not an outfit");
      engine::Object::Destroy(built->gameObject());
      return;
    }
    m_Clothes = RefOf(clothes);
    clothes->character = engine::Ref<CharacterComponent>(this);
    Held::SetParent(clothes, this);
    habiliments.Set(clothes->data->instanceId, RefOf<BaseComponent>(clothes));
    engine::Ref<ClothesComponent> ref(clothes);
    // ChangeClothes copies the outfit's sprites onto the body parts, so it has to wait until they
    // are loaded. The outfit object is then hidden, as the body parts show its pictures. The event
    // may come late, hence the token and the handle.
    clothes->loadedCompleted.AddListener(NuboAction<>([this, alive, ref] {
      if (!alive.lock()) return;
      if (ClothesComponent* c = ref.get()) {
        ChangeClothes(c);
        c->gameObject()->SetActive(false);
      }
    }));
    clothes->transform()->SetLocalPosition({0, 0, 0});
  });
}

void CharacterComponent::GetAccessoryData(const JObject* jobject) {
  if (!jobject || jobject->empty()) return;
  // Capturing this is enough here: BuildWornFromRecord tests the token immediately before it calls
  // back.
  BuildWornFromRecord(*jobject, "accessory", [this](BaseComponent* built) {
    auto* accessory = dynamic_cast<AccessoryComponent*>(built);
    if (!accessory) {
      engine::Log::Error(built->data->instanceId + ": worn accessory is not an accessory");
      engine::Object::Destroy(built->gameObject());
      return;
    }
    accessory->InitPos(this);
    accessory->character = engine::Ref<CharacterComponent>(this);
    habiliments.Set(accessory->data->instanceId, RefOf<BaseComponent>(accessory));
    // Only glasses and hats have a slot; other kinds are reachable through habiliments alone.
    // Nothing is taken off here, unlike in ChangeAccessory.
    switch (accessory->accessoryType) {
      case AccessoryType::Eyeglass: m_Glasses = RefOf(accessory); break;
      case AccessoryType::Hat: m_Hat = RefOf(accessory); break;
      default: break;
    }
  });
}

void CharacterComponent::CharacterToScene(BaseComponent* component) {
  if (!component) return;
  const std::string& id = component->data->instanceId;
  // A thing that is not listed as worn is logged and left as it is.
  if (!habiliments.ContainsKey(id)) {
    engine::Log::Error("没有发现人身上有这个东西！" + id);
    return;
  }
  // Ownership passes from the character to the room, whose three tables take the thing under the
  // same id. Without a current room it only leaves the list.
  habiliments.Remove(id);
  if (Model::SceneModel* room = CurScene()) {
    room->allDatas.Set(id, component->data);
    room->allComponets.Set(id, RefOf(component));
    room->allJObjectDatas.Set(id, component->jObject);
  }
}

// ---- touch ------------------------------------------------------------------------------------

void CharacterComponent::TouchDown_Check(Manager::VTouchInfo* info) {
  // Only the character whose own transform was hit reacts; the move and release checks start with
  // the same test.
  if (!info || info->checkTf.get() != transform()) return;
  auto& services = Seam::CharacterServices::Get();
  // The place point is set up once, on the first accepted touch, and not again for this object.
  if (!firstTouch) {
    firstTouch = true;
    services.ResetPlacePoint(this);
    GetPlacePoint();
  }
  services.PlayRandomClickSound();
  info->behaviour = engine::Ref<NuboWorldBehaviour>(this);
  // data->onScroll says the character sits in the drawer, while the member onScroll remembers that
  // this touch began there. Such a touch is accepted even over the interface; other touches over
  // the interface stop here.
  if (data->onScroll) {
    onScroll = true;
  } else {
    onScroll = false;
    if (info->isClickUI) return;
  }
  TouchDown();
  DragDrop::onTouchDown(*this).Invoke(info);
  // TouchMove_Check measures the pull out of the drawer from this point.
  if (info->touch) touchDownPos = {info->touch->position.x, info->touch->position.y};
}

void CharacterComponent::TouchDown() {
  if (data->canDrag) {
    _moveTween.Kill();
    // The box is told by id while the link still stands, then the link is cleared.
    if (BaseComponent* box = container()) {
      Seam::CharacterServices::Get().ContainerComeOut(box, data->instanceId);
      SetContainer(nullptr);
    }
    // In the drawer the character keeps its size and parent; TouchMove_Check detaches it once it
    // is pulled far enough.
    if (!data->onScroll) {
      SetScaleTween(engine::DOScale(transform(), 1.2f, 0.3f));
      SetParent(nullptr);
    }
    // Must be read before the order is raised to 50 below, or the earlier order would be lost.
    lastOrder = SortingOrder();
    if (moveEuler != 0) SetRotateTween(engine::DORotate(transform(), {0, 0, moveEuler}, 0.3f));
    lastContainers.clear();
    SetSortingOrder(50);
  }
  // Outside the canDrag test, so a character that cannot be dragged smiles too.
  if (m_Animator) m_Animator->Happy(-1);
}

void CharacterComponent::TouchMove_Check(Manager::VTouchInfo* info) {
  if (!info || info->checkTf.get() != transform()) return;
  auto& services = Seam::CharacterServices::Get();
  if (data->onScroll) {
    // Only upward travel since touch-down counts: a touch that began at y 200 frees the character
    // at 200 + LEAVE_DRAWER. A sideways move leaves it in the drawer.
    if (info->touch && info->touch->position.y - touchDownPos.y >= LEAVE_DRAWER) {
      SetParent(nullptr);
      engine::Vector3 world = transform()->position();
      if (engine::Camera* cam = engine::Camera::main())
        world = cam->ScreenToWorldPoint({info->touch->position.x, info->touch->position.y, 0});
      const engine::Vector3 offset = Offset();
      // The offset is added in x and y, but z is taken from it alone, so the camera's depth does
      // not carry over.
      transform()->SetPosition({world.x + offset.x, world.y + offset.y, offset.z});
      services.RemoveCharacter(this);
      // Later moves of this touch now take the drag path below. The member onScroll stays true, so
      // the interface under the finger does not block them.
      data->onScroll = false;
      services.PlaySound(data->name);
    }
    return;
  }
  if (onScroll || !info->isClickUI) {
    // The drag works on a copy with isClickUI cleared, so a touch that began in the drawer is
    // passed on as one in the room, while the caller's info keeps its own flag.
    Manager::VTouchInfo copy(info->fingerId);
    copy.touch = info->touch;
    copy.checkTf = info->checkTf;
    copy.behaviour = info->behaviour;
    copy.cantMovingCam = info->cantMovingCam;
    copy.isClickUI = false;
    if (m_Animator) m_Animator->ActionMove(&copy);
    services.BaseTouchMove(this, &copy);
    
  }
}

void CharacterComponent::TouchUp_Check(Manager::VTouchInfo* info) {
  if (!info || info->checkTf.get() != transform()) return;
  // Accepts the same touches as TouchDown_Check: those that began in the drawer or are off the
  // interface.
  if (!(onScroll || !info->isClickUI)) return;
  // Cleared before TouchUp, so that if the release leads to Sorting, the true set there is not
  // overwritten.
  onScroll = false;
  TouchUp();
  DragDrop::onTouchUp(*this).Invoke(info);
}

void CharacterComponent::TouchUp() {
  // Ends the smile begun in TouchDown and, through SitUp, lowers arms that RaiseHand lifted during
  // the drag.
  if (m_Animator) m_Animator->Default(-1);
  Seam::CharacterServices::Get().BaseTouchUp(this);
}

void CharacterComponent::Sorting() {
  auto& services = Seam::CharacterServices::Get();
  // The place point, not the transform's position, decides whether the character was dropped on
  // the drawer. In that case the ordinary placement of BaseSorting is skipped.
  const engine::Vector3 p = GetPlacePoint();
  if (services.AdapterContains({p.x, p.y})) {
    services.AddCharacter(this);
    data->onScroll = true;
    onScroll = true;
    return;
  }
  services.BaseSorting(this);
}

void CharacterComponent::SetParent(BaseComponent* component) { Held::SetParent(this, component); }

void CharacterComponent::Dispose(bool) {
  // A character without a scene parent is left alone, so a second call in a row neither saves nor
  // unlinks again.
  if (!transform()->parent()) return;
  // Saved first, while the parent and container are still set.
  SaveData();
  // Only the scene link goes: the object-level parent and the record's parentId stay.
  transform()->SetParent(nullptr);
  SetContainer(nullptr);
  engine::Object::DontDestroyOnLoad(gameObject());
}

void CharacterComponent::PlayHumanState(HumanState state) {
  if (m_Animator) m_Animator->Play(state);
}

// ---- eating -----------------------------------------------------------------------------------

engine::Vector3 CharacterComponent::GetMouth() {
  Head* head = m_Head.get();
  // Without a head the character's own position stands in for the mouth.
  return head ? head->transform()->position() : transform()->position();
}

bool CharacterComponent::Eat(FoodComponent* food) {
  if (!food) return false;
  const FoodType kind = food->data->foodType;
  if (kind != FoodType::food && kind != FoodType::foodOnlyHuman) return false;
  // The limit is exclusive: food at exactly EAT_DISTANCE is refused. Up to here a refusal has
  // changed nothing, so the food stays usable.
  if (DistanceXY(GetMouth(), food->transform()->position()) >= EAT_DISTANCE) return false;
  auto& services = Seam::CharacterServices::Get();
  services.PlaySound("eat");
  food->data->use = false;
  services.DisposeFood(food);
  // Plays once; the animator's completion listener then returns to the default animation.
  if (m_Animator) m_Animator->Eat(1);
  return true;
}

bool CharacterComponent::Drink(CupComponent* cup) {
  if (!cup) return false;
  if (DistanceXY(GetMouth(), cup->transform()->position()) >= DRINK_DISTANCE) return false;
  auto& services = Seam::CharacterServices::Get();
  if (Head* head = m_Head.get()) services.ShowEffect("东西销毁生成特效", head->transform());
  services.PlaySound("drink");
  cup->DrinkFinish();
  if (m_Animator) m_Animator->Eat(1);
  // Unlike food, the cup remains. It is only moved to the position of a hand; nothing here adds it
  // to what that hand holds.
  if (Hand* hand = GetFreeHand()) cup->transform()->SetPosition(hand->transform()->position());
  return true;
}

Hand* CharacterComponent::GetFreeHand() {
  Hand* left = m_LeftHand.get();
  Hand* right = m_RightHand.get();
  // With one hand missing the other is returned, and with both missing the result is null, which
  // Drink tests for.
  if (!left || !right) return left ? left : right;
  const size_t l = left->HeldObjects().size(), r = right->HeldObjects().size();
  // The hand holding less wins: 1 on the left and 0 on the right gives the right hand. Equal
  // counts are settled at random.
  if (l != r) return l < r ? left : right;
  return Seam::CharacterServices::Get().RandomHalf() == 0 ? left : right;
}

void CharacterComponent::RaiseHand(BaseComponent* target) {
  if (!target || !m_Animator || !BodyTf) return;
  // Beyond this distance the arms keep their present pose; they are not lowered here.
  if (DistanceXY(target->transform()->position(), BodyTf->position()) >= RAISE_DISTANCE) return;
  // Each arm follows its own hand's answer, so one may rise while the other is lowered.
  if (Hand* right = m_RightHand.get()) m_Animator->RaiseHand(false, right->CanComeIn(target));
  if (Hand* left = m_LeftHand.get()) m_Animator->RaiseHand(true, left->CanComeIn(target));
}

// ---- dressing ---------------------------------------------------------------------------------

void CharacterComponent::ChangeClothes(ClothesComponent* clothes) {
  if (!clothes) return;
  for (size_t i = 0; i < cloths.size(); ++i) {
    engine::SpriteRenderer* r = cloths[i].get();
    // Sprites 2 to 6 go to left arm, right arm, body, left leg and right leg. An outfit with 5
    // sprites reaches only index 4, so the arms and body change and the legs keep their pictures.
    if (r && i + 2 < clothes->sprites.size()) r->SetSprite(clothes->sprites[i + 2]);
  }
  m_Clothes = RefOf(clothes);
  habiliments.Set(clothes->data->instanceId, RefOf<BaseComponent>(clothes));
  if (const Model::ClothesInfo* info = ObjectServices::Get().ClothesInfoOf(clothes->data->name)) {
    // Listed in the order of cloths. Without a row for this outfit the parts stay where they were.
    const engine::Vector3 places[5] = {info->leftHand, info->rightHand, info->body, info->leftLeg, info->rightLeg};
    for (size_t i = 0; i < cloths.size() && i < 5; ++i)
      if (engine::SpriteRenderer* r = cloths[i].get()) r->transform()->SetLocalPosition(places[i]);
  }
  data->clothId = clothes->data->instanceId;
  auto& services = Seam::CharacterServices::Get();
  if (!services.InTransition()) services.PlaySound("换装后");
}

// Null when the template lacks the point. CanChangeAccessory then refuses, while ChangeAccessory
// falls back to a base of (0, 0, 0).
engine::Transform* CharacterComponent::AttachPoint(AccessoryType type) const {
  switch (type) {
    case AccessoryType::Necklace: return necklacePoint.get();
    case AccessoryType::Eyeglass: return glassesPoint.get();
    case AccessoryType::Hat: return capPoint.get();
    case AccessoryType::Mask: return maskPoint.get();
    case AccessoryType::Wing: return wingPoint.get();
    case AccessoryType::Cape: return capePoint.get();
  }
  return nullptr;
}

bool CharacterComponent::CanChangeAccessory(AccessoryComponent* accessory) {
  if (!accessory) return false;
  auto& services = Seam::CharacterServices::Get();
  engine::Transform* point = AttachPoint(accessory->accessoryType);
  if (!point) return false;
  if (DistanceXY(accessory->transform()->position(), point->position()) >= ACCESSORY_DISTANCE) return false;
  // More than a query: once the accessory is near enough, the first thing held on the head is put
  // out and sorted elsewhere, whatever kind of accessory is coming.
  if (Head* head = m_Head.get()) {
    std::vector<BaseComponent*> held = Held::Children(head);
    if (!held.empty()) {
      head->ComeOut(held.front()->data->instanceId);
      services.Sorting(held.front());
    }
  }
  return true;
}

void CharacterComponent::TakeOff(AccessoryComponent* accessory) {
  if (!accessory) return;
  auto& services = Seam::CharacterServices::Get();
  // Comes first because it hands the accessory to the room by its id in habiliments.
  CharacterToScene(accessory);
  services.RemoveQuote(accessory);
  accessory->character = {};
  if (accessory->parent() == this) Held::SetParent(accessory, nullptr);
  // Last, when the accessory has no character and is no longer its child, so it is placed as a
  // free object.
  services.Sorting(accessory);
}

void CharacterComponent::ChangeAccessory(AccessoryComponent* accessory) {
  if (!accessory) return;
  auto& services = Seam::CharacterServices::Get();
  const AccessoryType type = accessory->accessoryType;
  engine::Transform* point = AttachPoint(type);
  if (type == AccessoryType::Eyeglass) {
    // The old pair goes before the slot is overwritten. The comparison keeps a pair that is put on
    // again from taking itself off.
    if (AccessoryComponent* old = m_Glasses.get(); old && old != accessory) TakeOff(old);
    m_Glasses = RefOf(accessory);
  } else if (type == AccessoryType::Hat) {
    if (AccessoryComponent* old = m_Hat.get(); old && old != accessory) TakeOff(old);
    m_Hat = RefOf(accessory);
  }
  Model::AccInfoOfCharacter placement;
  float scale = 1;
  engine::Vector3 offset{0, 0, 0};
  if (Manager::AccessoryDataManager::Instance()->TryGetInfoOfCharacter(type, accessory->id, data->instanceId, placement)) {
    scale = placement.localScale;
    offset = placement.localPosition;
  } else {
    // Without a row it would be worn at scale 0: invisible, and impossible to take off.
    engine::Log::Error(data->instanceId + ": no placement for accessory " + std::to_string(accessory->id) + " (" +
                       AccessoryTypeName(type) + "), worn at scale 1 on the attach point");
  }
  // The parent is set before the local position, which is measured from it. The attach points are
  // direct children of the same character, so their local positions can be used as the base.
  Held::SetParent(accessory, this);
  habiliments.Set(accessory->data->instanceId, RefOf<BaseComponent>(accessory));
  const engine::Vector3 base = point ? point->localPosition() : engine::Vector3{0, 0, 0};
  // A point at (0, 1, 0) with an offset of (0.1, 0.2, 0) puts the accessory at (0.1, 1.2, 0).
  accessory->SetLocalPosition({base.x + offset.x, base.y + offset.y, base.z + offset.z});
  accessory->SetScale(scale);
  // The enum value doubles as the drawing order, so renumbering AccessoryType would change which
  // accessory covers which.
  accessory->SetSortingOrder(static_cast<int32_t>(type));
  if (!services.InTransition()) services.PlaySound("换装后");
  services.ShowEffect("换装特效", transform()->position());
}

void CharacterComponent::AccessoryLeave(AccessoryComponent* accessory) {
  // Frees the slot only; the entry in habiliments is removed by CharacterToScene.
  if (!accessory) return;
  // Only the pair or hat actually worn frees its slot: one that was replaced earlier and is
  // now picked up from the room must not take the new one's place with it.
  switch (accessory->accessoryType) {
    case AccessoryType::Eyeglass:
      if (m_Glasses.get() == accessory) m_Glasses = {};
      break;
    case AccessoryType::Hat:
      if (m_Hat.get() == accessory) m_Hat = {};
      break;
    default: break;
  }
}

// ---- the one concrete character ---------------------------------------------------------------

void CommonCharacter::ChangeHair(int) { throw std::logic_error("ChangeHair is not implemented"); }
void CommonCharacter::ChangeSkin(int) { throw std::logic_error("ChangeSkin is not implemented"); }

}  // namespace Rindle::Component::Character
