/*
 * Maps each condition and effect kind to a factory that builds its part for a given container.
 * There is one table for each of the three families, and the Add methods and NamesClass both read
 * them, so a new kind needs just one new entry here. A kind that is not in its table, or arguments
 * that do not fit, give null instead of an error, and UniversalContainer::Init leaves such parts
 * out.
 */
#include "Scripts/Component/Container/Universal/UniversalContainerHelper.h"

#include <functional>
#include <map>

#include "Scripts/Component/Container/Universal/AntigravityConditions.h"
#include "Scripts/Component/Container/Universal/AntigravityEffect.h"
#include "Scripts/Component/Container/Universal/BallIntoBasketEffect.h"
#include "Scripts/Component/Container/Universal/BasketEffect.h"
#include "Scripts/Component/Container/Universal/ContainsConditions.h"
#include "Scripts/Component/Container/Universal/DecideComponentType.h"
#include "Scripts/Component/Container/Universal/DrumKitGroud.h"
#include "Scripts/Component/Container/Universal/DrumKitGroudOut.h"
#include "Scripts/Component/Container/Universal/LastParentConditions.h"
#include "Scripts/Component/Container/Universal/MoveToCenter.h"
#include "Scripts/Component/Container/Universal/MoveToLineEffect.h"
#include "Scripts/Component/Container/Universal/OnBottomConditions.h"
#include "Scripts/Component/Container/Universal/OnTopConditions.h"
#include "Scripts/Component/Container/Universal/RangeConditions.h"
#include "Scripts/Component/Container/Universal/RayConditions.h"
#include "Scripts/Component/Container/Universal/SewEffect.h"
#include "Scripts/Component/Container/Universal/SizeConditions.h"
#include "Scripts/Component/Container/Universal/UniversalContainer.h"

namespace Rindle::Core {

using Component::Container::Universal::UniversalContainer;
namespace U = Component::Container::Universal;

namespace {

// Wraps the constructor of Part in a function that returns it as Interface, so that parts of
// different classes fit into one table. Part must have a constructor taking the container alone.
template <class Part, class Interface> std::function<std::shared_ptr<Interface>(UniversalContainer*)> Make() {
  return [](UniversalContainer* c) -> std::shared_ptr<Interface> { return std::make_shared<Part>(c); };
}

const std::map<ConditionsType, std::function<std::shared_ptr<IContainer_Conditions>(UniversalContainer*)>>& Conditions() {
  using C = IContainer_Conditions;
  // The table is filled on the first call and shared by later ones, so it is ready even if the
  // first lookup comes during static initialization.
  static const std::map<ConditionsType, std::function<std::shared_ptr<C>(UniversalContainer*)>> table = {
      {ConditionsType::SizeConditions, Make<U::SizeConditions, C>()},
      {ConditionsType::SizeWidthConditions, Make<U::SizeWidthConditions, C>()},
      {ConditionsType::SizeHightConditions, Make<U::SizeHightConditions, C>()},
      {ConditionsType::RayConditions, Make<U::RayConditions, C>()},
      {ConditionsType::RangeConditions, Make<U::RangeConditions, C>()},
      {ConditionsType::RangeXConditions, Make<U::RangeXConditions, C>()},
      {ConditionsType::RangeYConditions, Make<U::RangeYConditions, C>()},
      {ConditionsType::ContainsConditions, Make<U::ContainsConditions, C>()},
      {ConditionsType::ContainsXConditions, Make<U::ContainsXConditions, C>()},
      {ConditionsType::ContainsYConditions, Make<U::ContainsYConditions, C>()},
      {ConditionsType::OnTopConditions, Make<U::OnTopConditions, C>()},
      {ConditionsType::OnBottomConditions, Make<U::OnBottomConditions, C>()},
      {ConditionsType::DecideComponentType, Make<U::DecideComponentType, C>()},
      {ConditionsType::AntigravityConditions, Make<U::AntigravityConditions, C>()},
      {ConditionsType::LastParentConditions, Make<U::LastParentConditions, C>()},
  };
  return table;
}

// Most entries use Make; a kind that may refuse a container needs its own function, as the beam
// does.
const std::map<InEffectType, std::function<std::shared_ptr<IComeIn_Effect>(UniversalContainer*)>>& InEffects() {
  using E = IComeIn_Effect;
  static const std::map<InEffectType, std::function<std::shared_ptr<E>(UniversalContainer*)>> table = {
      {InEffectType::MoveToLineEffect, Make<U::MoveToLineEffect, E>()},
      {InEffectType::MoveToCenter, Make<U::MoveToCenter, E>()},
      {InEffectType::BallIntoBasketEffect, Make<U::BallIntoBasketEffect, E>()},
      // A container without the beam's children is not given the beam.
      {InEffectType::AntigravityEffect,
       [](UniversalContainer* c) -> std::shared_ptr<E> {
         // The check comes before construction, so a container that does not fit never gets a
         // half-working part. The null is passed through Build to the caller like that of an
         // unknown kind.
         if (!U::AntigravityEffect::Fits(c)) return nullptr;
         return std::make_shared<U::AntigravityEffect>(c);
       }},
      {InEffectType::BasketEffect, Make<U::BasketEffect, E>()},
      {InEffectType::DrumKitGroud, Make<U::DrumKitGroud, E>()},
      {InEffectType::SewEffect, Make<U::SewEffect, E>()},
  };
  return table;
}

// A come-out kind is looked up here alone, so a drum kit needs both its come-in kind and this one
// listed in its record.
const std::map<OutEffectType, std::function<std::shared_ptr<IComeOut_Effect>(UniversalContainer*)>>& OutEffects() {
  using E = IComeOut_Effect;
  static const std::map<OutEffectType, std::function<std::shared_ptr<E>(UniversalContainer*)>> table = {
      {OutEffectType::DrumKitGroudOut, Make<U::DrumKitGroudOut, E>()},
  };
  return table;
}

// Shared by the three families. It calls the factory only when the kind is found, so looking up an
// unknown kind creates nothing.
template <class Table, class Value> auto Build(const Table& table, Value value, UniversalContainer* c) {
  auto it = table.find(value);
  // The nullptr takes the type of the other branch, so the result is an empty shared_ptr of the
  // table's interface.
  return it == table.end() ? nullptr : it->second(c);
}

// The container alone, or none.
UniversalContainer* OnlyContainer(const std::vector<std::any>& arguments) {
  // Exactly one argument is accepted: an empty list or one with two containers gives null.
  if (arguments.size() != 1) return nullptr;
  // The pointer form of any_cast returns null on a mismatch instead of throwing. The stored type
  // must be exactly UniversalContainer*; the same object stored as a BaseComponent* is not
  // recognized.
  if (auto* c = std::any_cast<UniversalContainer*>(&arguments[0])) return *c;
  return nullptr;
}

}  // namespace

// The container is handed straight to the part's constructor, and the caller shares ownership of
// the new part.
std::shared_ptr<IContainer_Conditions> UniversalContainerHelper::AddCondition(ConditionsType value, Container* argument) {
  return Build(Conditions(), value, argument);
}
std::shared_ptr<IContainer_Conditions> UniversalContainerHelper::AddCondition(ConditionsType value,
                                                                              const std::vector<std::any>& arguments) {
  // A null container stored in the list ends up here as well, so it builds nothing, just like a
  // list of the wrong length or type.
  UniversalContainer* c = OnlyContainer(arguments);
  return c ? AddCondition(value, c) : nullptr;
}
// Without a container there is nothing to build from, since each factory takes one; the result is
// null for every kind.
std::shared_ptr<IContainer_Conditions> UniversalContainerHelper::AddCondition(ConditionsType) { return nullptr; }

// The result can be null even for a kind in the table, because the beam's factory may refuse the
// container.
std::shared_ptr<IComeIn_Effect> UniversalContainerHelper::AddInEffect(InEffectType value, Container* argument) {
  return Build(InEffects(), value, argument);
}
std::shared_ptr<IComeIn_Effect> UniversalContainerHelper::AddInEffect(InEffectType value,
                                                                      const std::vector<std::any>& arguments) {
  UniversalContainer* c = OnlyContainer(arguments);
  // This goes through the overload above, so both forms of the call build the same part.
  return c ? AddInEffect(value, c) : nullptr;
}
std::shared_ptr<IComeIn_Effect> UniversalContainerHelper::AddInEffect(InEffectType) { return nullptr; }

// Each call builds a new part; nothing is cached, so two containers never share one.
std::shared_ptr<IComeOut_Effect> UniversalContainerHelper::AddOutEffect(OutEffectType value, Container* argument) {
  return Build(OutEffects(), value, argument);
}
std::shared_ptr<IComeOut_Effect> UniversalContainerHelper::AddOutEffect(OutEffectType value,
                                                                        const std::vector<std::any>& arguments) {
  UniversalContainer* c = OnlyContainer(arguments);
  return c ? AddOutEffect(value, c) : nullptr;
}
std::shared_ptr<IComeOut_Effect> UniversalContainerHelper::AddOutEffect(OutEffectType) { return nullptr; }

// These only look the kind up and build nothing. For the beam, true means that the kind is known,
// not that a given container will get the effect.
bool UniversalContainerHelper::NamesClass(ConditionsType value) { return Conditions().count(value) > 0; }
bool UniversalContainerHelper::NamesClass(InEffectType value) { return InEffects().count(value) > 0; }
bool UniversalContainerHelper::NamesClass(OutEffectType value) { return OutEffects().count(value) > 0; }

}  // namespace Rindle::Core
