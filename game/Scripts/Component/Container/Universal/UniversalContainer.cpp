/*
 * Turns the kind lists of a record into working parts and runs objects through them. GetData fills
 * the lists and Init builds the parts from them once, so the record must be read before Init to
 * have an effect. After that CanComeIn asks the conditions, while ComeIn and ComeOut run the
 * effects. SaveData writes the lists, not the parts.
 */
#include "Scripts/Component/Container/Universal/UniversalContainer.h"

#include <algorithm>

#include "Scripts/Component/Container/Universal/UniversalContainerHelper.h"
#include "Scripts/Core/NuboConsole.h"

namespace Rindle::Component::Container::Universal {

using Core::ConditionsType;
using Core::InEffectType;
using Core::OutEffectType;
using Core::UniversalContainerHelper;

namespace {

template <class E> Model::JObject ToJson(const std::vector<E>& values) {
  Model::JObject a = Model::JObject::array();
  for (E v : values) a.push_back(static_cast<int>(v));
  return a;
}

// A record's list, or the list as it stands when the record has none.
template <class E> void FromJson(const Model::JObject& record, const char* key, std::vector<E>& out) {
  auto it = record.find(key);
  // A missing key keeps the current list, but an empty array clears it. Entries that are not
  // integers are dropped: [2, "x", 3] gives the kinds 2 and 3.
  if (it == record.end() || !it->is_array()) return;
  out.clear();
  for (const auto& v : *it)
    if (v.is_number_integer()) out.push_back(static_cast<E>(v.get<int>()));
}

}  // namespace

void UniversalContainer::Init() {
  ContainerComponent::Init();
  // A repeated Init must not append a second set of parts, or each effect would run twice.
  if (m_built) return;
  m_built = true;
  // The helper returns null for a kind it cannot build; such a kind stays in the list, and is
  // saved again, but gets no part.
  for (ConditionsType v : conditions)
    if (auto part = UniversalContainerHelper::AddCondition(v, this)) m_Conditions.push_back(std::move(part));
  for (InEffectType v : inEffects)
    if (auto part = UniversalContainerHelper::AddInEffect(v, this)) m_InEffects.push_back(std::move(part));
  for (OutEffectType v : outEffects)
    if (auto part = UniversalContainerHelper::AddOutEffect(v, this)) m_OutEffects.push_back(std::move(part));
}

void UniversalContainer::Reset() {
  ContainerComponent::Reset();
  data->componetType = Model::ComponentType::UniversalContainer;
}

bool UniversalContainer::CanComeIn(BaseComponent* cpt) {
  // This looks at the built parts, not the listed kinds: before Init, or when no kind could be
  // built, every object is accepted and the error logged.
  if (m_Conditions.empty()) {
    NuboConsole::LogError(NoConditionError);
    return true;
  }
  for (auto& c : m_Conditions)
    if (!c->Decided(cpt)) return false;
  return true;
}

void UniversalContainer::ComeIn(BaseComponent* cpt) {
  if (!cpt) return;
  for (auto& e : m_InEffects) e->Invoke(cpt);
  onComeIn.Invoke(cpt);
}

void UniversalContainer::ComeOut(const std::string& instanceId) {
  auto* entry = m_Items.TryGet(instanceId);
  NuboConsole::Log(std::string(entry ? "True" : "False") + "!!!!");
  if (!entry) return;
  // The out effects run before the base class handles the removal, so they still see the object as
  // entered. An entry with a null object skips them but is still passed on.
  if (BaseComponent* cpt = entry->get())
    for (auto& e : m_OutEffects) e->Invoke(cpt);
  ContainerComponent::ComeOut(instanceId);
}

void UniversalContainer::SaveData() {
  ContainerComponent::SaveData();
  jObject["allowTypes"] = KindsToJson(allowTypes);
  jObject["inEffects"] = ToJson(inEffects);
  jObject["outEffects"] = ToJson(outEffects);
  jObject["conditions"] = ToJson(conditions);
  jObject["dir"] = static_cast<int>(direction);
  jObject["tune"] = tune;
  jObject["dis"] = Model::RecordJson::Float(dis);
}

void UniversalContainer::GetData() {
  ContainerComponent::GetData();
  if (jObject.contains("allowTypes") && jObject["allowTypes"].is_array()) allowTypes = KindsFromJson(jObject["allowTypes"]);
  FromJson(jObject, "inEffects", inEffects);
  FromJson(jObject, "outEffects", outEffects);
  FromJson(jObject, "conditions", conditions);
  // Unlike the lists, a missing direction or tune falls back to 0 or false, whatever was set
  // before.
  direction = static_cast<Direction>(Model::RecordJson::ReadInt(jObject, "dir", 0));
  tune = Model::RecordJson::ReadBool(jObject, "tune", false);
  if (jObject.contains("dis")) dis = Model::RecordJson::ReadFloat(jObject, "dis", dis);
}

// This reads the listed kinds, so it can answer before any part is built.
bool UniversalContainer::NeedDirction() const {
  return std::any_of(inEffects.begin(), inEffects.end(),
                     [](InEffectType t) { return t == InEffectType::MoveToCenter || t == InEffectType::MoveToLineEffect; });
}

bool UniversalContainer::NeedDistance() const {
  return std::any_of(conditions.begin(), conditions.end(), [](ConditionsType t) {
    return t == ConditionsType::OnBottomConditions || t == ConditionsType::OnTopConditions;
  });
}

}  // namespace Rindle::Component::Container::Universal
