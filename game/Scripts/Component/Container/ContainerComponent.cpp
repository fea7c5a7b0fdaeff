/*
 * Implements what drop targets share: finding the range collider, testing an object's box against
 * it, and recording what is inside. The tests go through Range, which fails without a collider, so
 * a container lacking one refuses in each of them. ComeIn and ComeOut keep m_Items, the object's
 * container and the events in step; subclasses do their own parenting and placement and then call
 * ComeIn. Init rebuilds m_Items from children that are already parented, so those must be in place
 * before it runs.
 */
#include "Scripts/Component/Container/ContainerComponent.h"

#include <cmath>
#include <limits>

#include "Scripts/Component/ObjectServices.h"
#include "Scripts/Core/NuboConsole.h"
#include "Scripts/Tools/Expand/OtherExpand.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/log/Log.h"
#include "engine/physics/Physics.h"
#include "engine/physics2d/Physics2D.h"
#include "engine/render/Renderer.h"

namespace Rindle::Component::Container {

using Model::ComponentType;

// Starting list for new containers. Human is not in it, so a container that checks Allows turns
// people away until its list is changed.
std::vector<ComponentType> ContainerComponent::DefaultAllowTypes() {
  return {ComponentType::Basket, ComponentType::UniversalContainer, ComponentType::Container_Lid,
          ComponentType::Accessory, ComponentType::Cloths, ComponentType::Cup, ComponentType::Default,
          ComponentType::Food, ComponentType::Pizza, ComponentType::Plate, ComponentType::Pot,
          ComponentType::Pen, ComponentType::Soil, ComponentType::LidContainer, ComponentType::Seed,
          ComponentType::Book};
}

ContainerComponent::ContainerComponent() : allowTypes(DefaultAllowTypes()) {}
ContainerComponent::~ContainerComponent() = default;

// ---- collider and range -------------------------------------------------------------------------

void ContainerComponent::LookupCollider() {
  // A collider once found is kept, while a miss is not remembered, so a collider added later is
  // picked up by the next call.
  if (_collider2d) return;
  if (auto* c = GetComponent<engine::Collider2D>()) {
    _collider2d = engine::Ref<engine::Collider2D>(c);
    return;
  }
  if (transform()->childCount() > 0) {
    if (auto* c = transform()->GetChild(0)->gameObject()->GetComponent<engine::Collider2D>())
      _collider2d = engine::Ref<engine::Collider2D>(c);
  }
}

engine::Collider2D* ContainerComponent::collider2d() {
  LookupCollider();
  return _collider2d.get();
}

// Leaves `out` untouched when it returns false, so callers must check the result before using the
// box.
bool ContainerComponent::Range(engine::Bounds& out) {
  auto* c = collider2d();
  if (!c) return false;
  out = c->bounds();
  return true;
}

engine::Bounds ContainerComponent::GetRange() {
  engine::Bounds b;
  if (Range(b)) return b;
  // No collider: an empty range at the container's position.
  return engine::Bounds(transform()->position(), {0, 0, 0});
}

// The collider may sit on a child, so both its object and this one have to be active, and a
// container without a collider counts as inactive.
bool ContainerComponent::IsActive() {
  auto* c = collider2d();
  return gameObject()->activeInHierarchy() && c && c->gameObject()->activeInHierarchy() && c->enabled();
}

engine::Bounds ContainerComponent::ItemBox(BaseComponent* cpt) {
  if (auto* box = cpt->boxCollider.get()) return box->bounds();
  if (auto* r = cpt->Renderer()) return r->bounds();
  return engine::Bounds(cpt->transform()->position(), {0, 0, 0});
}

// ---- range tests ----------------------------------------------------------------------------------

bool ContainerComponent::InRange_X(BaseComponent* cpt) {
  engine::Bounds r;
  if (!cpt || !Range(r)) return false;
  engine::Bounds i = ItemBox(cpt);
  // Touching edges count as overlap: a box from 4 to 6 is in a range from 0 to 4.
  return i.min().x <= r.max().x && i.max().x >= r.min().x;
}
bool ContainerComponent::InRange_Y(BaseComponent* cpt) {
  engine::Bounds r;
  if (!cpt || !Range(r)) return false;
  engine::Bounds i = ItemBox(cpt);
  return i.min().y <= r.max().y && i.max().y >= r.min().y;
}
bool ContainerComponent::InRange(BaseComponent* cpt) { return InRange_X(cpt) && InRange_Y(cpt); }
// Tests the object's position rather than its box, so an object that merely overlaps the edge
// fails.
bool ContainerComponent::InRangeX_CC(BaseComponent* cpt) {
  engine::Bounds r;
  if (!cpt || !Range(r)) return false;
  float x = cpt->transform()->position().x;
  return x >= r.min().x && x <= r.max().x;
}
bool ContainerComponent::InRangeY_CC(BaseComponent* cpt) {
  engine::Bounds r;
  if (!cpt || !Range(r)) return false;
  float y = cpt->transform()->position().y;
  return y >= r.min().y && y <= r.max().y;
}
bool ContainerComponent::Contains_X(BaseComponent* cpt) {
  engine::Bounds r;
  if (!cpt || !Range(r)) return false;
  engine::Bounds i = ItemBox(cpt);
  // The whole box has to fit, equal edges included; an object wider than the range can never pass.
  return i.max().x <= r.max().x && i.min().x >= r.min().x;
}
bool ContainerComponent::Contains_Y(BaseComponent* cpt) {
  engine::Bounds r;
  if (!cpt || !Range(r)) return false;
  engine::Bounds i = ItemBox(cpt);
  return i.max().y <= r.max().y && i.min().y >= r.min().y;
}
bool ContainerComponent::Contains(BaseComponent* cpt) { return Contains_X(cpt) && Contains_Y(cpt); }
bool ContainerComponent::OnTop(BaseComponent* cpt) {
  engine::Bounds r;
  if (!cpt || !Range(r)) return false;
  return ItemBox(cpt).min().y >= r.max().y;
}
// Despite the name, this asks whether the object's lower edge is at or above the range's lower
// edge, so an object far above the container passes too.
bool ContainerComponent::OnBottom(BaseComponent* cpt) {
  engine::Bounds r;
  if (!cpt || !Range(r)) return false;
  return ItemBox(cpt).min().y >= r.min().y;
}
bool ContainerComponent::OnTop(BaseComponent* cpt, float dis) {
  engine::Bounds r;
  if (!OnTop(cpt) || !Range(r)) return false;
  return ItemBox(cpt).min().y - r.max().y <= dis;
}
// The limit is exclusive here but inclusive in OnTop: a gap of exactly `dis` passes there and
// fails here.
bool ContainerComponent::OnBottom(BaseComponent* cpt, float dis) {
  engine::Bounds r;
  if (!OnBottom(cpt) || !Range(r)) return false;
  return ItemBox(cpt).min().y - r.min().y < dis;
}
bool ContainerComponent::OVTop(BaseComponent* cpt, float dis) {
  engine::Bounds r;
  // Written as a negated comparison so that NaN is refused along with zero and negative distances.
  if (!(dis > 0) || !cpt || !Range(r)) return false;
  return std::fabs(ItemBox(cpt).min().y - r.max().y) < dis;
}
bool ContainerComponent::OVBottom(BaseComponent* cpt, float dis) {
  if (!(dis > 0)) {
    NuboConsole::Log("dis参数非法！");
    return false;
  }
  engine::Bounds r;
  if (!cpt || !Range(r)) return false;
  // The gap counts in both directions: with the range's bottom at 0 and dis 1, an object whose
  // bottom is at -0.4 passes here, though OnBottom refuses it.
  return std::fabs(ItemBox(cpt).min().y - r.min().y) < dis;
}
bool ContainerComponent::Compare_Width(BaseComponent* cpt) {
  auto a = cpt ? cpt->Width() : std::nullopt;
  auto b = Width();
  // An unknown size on either side refuses. A container without a collider has width 0 and height
  // NaN, and a comparison with NaN is false, so no object passes its height test.
  return a && b && *a <= *b;
}
bool ContainerComponent::Compare_Hight(BaseComponent* cpt) {
  auto a = cpt ? cpt->Hight() : std::nullopt;
  auto b = Hight();
  return a && b && *a <= *b;
}
bool ContainerComponent::Compare_Size(BaseComponent* cpt) { return Compare_Width(cpt) && Compare_Hight(cpt); }

bool ContainerComponent::Ray(BaseComponent* cpt) {
  auto* own = collider2d();
  if (!cpt || !own) return false;
  engine::Vector3 p = cpt->GetPlacePoint();
  for (const auto& hit : engine::Physics2D::RaycastAll({p.x, p.y}, {0, -1}, engine::Mathf::Infinity,
                                                       engine::Physics2D::AllLayers)) {
    // A ray that starts inside a collider reports distance 0, so a container merely lying below
    // the place point does not match.
    if (hit.collider == own && hit.distance == 0.0f) return true;
  }
  return false;
}

bool ContainerComponent::Allows(ComponentType kind) const {
  for (ComponentType t : allowTypes)
    if (t == kind) return true;
  return false;
}

bool ContainerComponent::IsLastContainer(BaseComponent* cpt) const {
  for (auto& r : cpt->lastContainers)
    if (r.get() == this) return true;
  return false;
}

// Skips children whose object is gone and keeps the order of `children`, which callers that take
// the front element rely on.
std::vector<BaseComponent*> ContainerComponent::LiveChildren() const {
  std::vector<BaseComponent*> out;
  for (auto& r : children)
    if (BaseComponent* c = r.get()) out.push_back(c);
  return out;
}

// ---- sizes and points ---------------------------------------------------------------------------

std::optional<float> ContainerComponent::Hight() {
  // The first measured value is stored and returned while it is set, so a later change of the
  // collider does not show, and neither does a collider that appears after a failed lookup.
  if (hight) return hight;
  engine::Bounds r;
  hight = Range(r) ? r.size().y : std::numeric_limits<float>::quiet_NaN();
  return hight;
}

std::optional<float> ContainerComponent::Width() {
  if (width) return width;
  engine::Bounds r;
  width = Range(r) ? r.size().x : 0.0f;
  return width;
}

engine::Vector3 ContainerComponent::PlacePoint() {
  // A draggable container rests on its base place point like an ordinary object; a fixed one uses
  // the bottom centre of its range. That point is cached in local space, so it stays right when
  // the container moves.
  if (data->canDrag) return BaseComponent::PlacePoint();
  if (m_containerPlacePoint) return *m_containerPlacePoint;
  engine::Bounds r;
  if (Range(r)) {
    m_containerPlacePoint = transform()->InverseTransformPoint({r.center.x, r.min().y, 0});
  } else {
    m_containerPlacePoint = engine::Vector3{0, 0, 0};
  }
  return *m_containerPlacePoint;
}

// ---- lifecycle and record -----------------------------------------------------------------------

void ContainerComponent::Init() {
  BaseComponent::Init();
  DragDrop::Install();
  LookupCollider();
  for (BaseComponent* c : LiveChildren()) {
    // The container check leaves out children that are parented here but belong elsewhere, and the
    // key check lets Init run again without duplicates. No come-in event is raised for these
    // objects.
    if (c->container() == this && !m_Items.ContainsKey(c->data->instanceId))
      m_Items.Add(c->data->instanceId, engine::Ref<BaseComponent>(c));
  }
}

void ContainerComponent::Reset() {
  BaseComponent::Reset();
  LookupCollider();
}

void ContainerComponent::Sorting_InspecTor() {
  engine::Vector3 lp = transform()->localPosition();
  BaseComponent* p = parent();
  // On the ground, depth follows height: a SortingPoint at world y -2 gives the container world z
  // -2. Without that child the sort point's y goes into local z instead, and under another parent,
  // or none, local z is 0.
  if (p && p->data->componetType == ComponentType::Ground) {
    if (auto* sp = transform()->Find("SortingPoint")) {
      engine::Vector3 w = transform()->position();
      w.z = sp->position().y;
      transform()->SetPosition(w);
      return;
    }
    lp.z = GetSortPoint().y;
  } else {
    lp.z = 0;
  }
  transform()->SetLocalPosition(lp);
}

void ContainerComponent::SaveData() {
  BaseComponent::SaveData();
  jObject["order"] = static_cast<int>(order());
  jObject["cc1"] = static_cast<int>(state);
}

void ContainerComponent::GetData() {
  BaseComponent::GetData();
  SetOrder(static_cast<int16_t>(Model::RecordJson::ReadInt(jObject, "order", 0)));
  state = static_cast<ContainerState>(Model::RecordJson::ReadInt(jObject, "cc1", 0));
}

void ContainerComponent::RemoveEvent() {
  BaseComponent::RemoveEvent();
  onComeIn.RemoveAllListeners();
  onComeOut.RemoveAllListeners();
}

void ContainerComponent::SortingChild() { NuboConsole::Log("排列列表中的所有东西"); }

// ---- come in, come out --------------------------------------------------------------------------

void ContainerComponent::ComeIn(BaseComponent* cpt) {
  if (!cpt) return;
  // Taking an object that is this container, or that holds it, would close a loop in the parent
  // chain.
  if (DragDrop::Holds(*cpt, this)) {
    // The drop search never offers such a container; anything else asking gets the ground.
    engine::Log::Error(data->ToString() + " cannot take " + cpt->data->ToString() +
                       ", which is or holds it; it goes to the ground");
    BaseComponent* ground = ObjectServices::Get().Ground();
    auto* box = dynamic_cast<IContainer*>(ground);
    // Excluding this container keeps a ground that refuses an object from calling itself without
    // end. CanComeIn is called for its effect on the ground, and its answer is ignored.
    if (box && ground != this && !DragDrop::Holds(*cpt, ground)) {
      box->CanComeIn(cpt);
      box->ComeIn(cpt);
    }
    return;
  }
  const std::string& id = cpt->data->instanceId;
  // A second object with the same id does not replace the first and raises no event, yet the steps
  // below still run for it.
  if (m_Items.ContainsKey(id)) {
    engine::Log::Error(data->instanceId + id + "已经有了一个！！" + std::to_string(GetInstanceID()));
  } else {
    m_Items.Add(id, engine::Ref<BaseComponent>(cpt));
    // Listeners run before SetContainer, so during the event the object still reports its previous
    // container.
    onComeIn.Invoke(cpt);
  }
  cpt->SetContainer(this);
  if (!IsLastContainer(cpt)) cpt->lastContainers.push_back(engine::Ref<BaseComponent>(this));
  auto& services = ObjectServices::Get();
  if (BaseComponent* hand = services.FindHand(cpt)) DragDrop::DataMoveToHand(*cpt, hand);
  if (BaseComponent* head = services.FindHead(cpt)) DragDrop::DataMoveToHead(*cpt, head);
}

void ContainerComponent::ComeOut(const std::string& instanceId) {
  auto* entry = m_Items.TryGet(instanceId);
  if (!entry) return;
  // The pointer is read before Remove, because `entry` points into the table. An entry whose
  // object is gone is still removed, but without an event.
  BaseComponent* cpt = entry->get();
  m_Items.Remove(instanceId);
  if (!cpt) return;
  engine::Log::Info(data->name + cpt->data->name + "ComeOut");
  DragDrop::SetParent(*cpt, nullptr);
  cpt->SetContainer(nullptr);
  // Raised last, so listeners see the object already without parent or container, unlike in
  // ComeIn.
  onComeOut.Invoke(cpt);
}

// ---- kind lists -----------------------------------------------------------------------------------

Model::JObject KindsToJson(const std::vector<ComponentType>& kinds) {
  Model::JObject a = Model::JObject::array();
  for (ComponentType k : kinds) a.push_back(static_cast<int>(k));
  return a;
}

// A value that is not an array gives an empty list, and elements that are not integers are
// dropped: [2, "x", 7] gives 2 and 7. Integers are cast without a range check.
std::vector<ComponentType> KindsFromJson(const Model::JObject& value) {
  std::vector<ComponentType> out;
  if (!value.is_array()) return out;
  for (const auto& v : value)
    if (v.is_number_integer()) out.push_back(static_cast<ComponentType>(v.get<int>()));
  return out;
}

}  // namespace Rindle::Component::Container
