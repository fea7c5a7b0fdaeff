/*
 * Links the brooms of the art room to its stains. Wire finds the room, gives each tool a sweep
 * listener with its own clock, and subscribes to the stain event and to the loading manager. From
 * then on Show and CleanUp work on the same list, the room's allStain: Show makes a hidden stain
 * visible, CleanUp takes a visible one away. OnDestroy removes the two subscriptions again.
 */
#include "Scripts/Other/CleanUpStain.h"

#include <cmath>

#include "Scripts/Core/GlobalEventSystem.h"
#include "Scripts/Manager/LoadingManager.h"
#include "Scripts/Model/Unit/RoomUnits.h"
#include "Scripts/Other/ArtClassStain.h"
#include "Scripts/Other/Broom.h"
#include "engine/platform/Random.h"

namespace Rindle::Other {

namespace {
constexpr const char* kDisposeHandler = "CleanUpStain.Dispose";
}

CleanUpStain::CleanUpStain(std::shared_ptr<Tools> components1) : m_Components(std::move(components1)) {}

void CleanUpStain::Wire() {
  unit = Unit::NuboUnit::FindUnit<Unit::ArtClassRoom>();
  if (m_Components) {
    for (int i = 0; i < m_Components->Count(); ++i) {
      Component::BaseComponent* tool = (*m_Components)[i].get();
      if (!tool) continue;
      Make<Broom>(tool);
      // The time lives on the heap so that it outlasts Wire and carries over from one touch event
      // to the next; each tool gets its own, so two swept together don't add up.
      auto timer = std::make_shared<float>(0.0f);
      engine::Ref<Component::BaseComponent> ref(tool);
      Listen(tool->onTouchMove, "Sweep", [this, timer, ref](Manager::VTouchInfo* info) {
        if (!info || !info->touch) return;
        *timer += info->touch->deltaTime;
        // With events of 0.125 s the sum goes 0.125, 0.25, 0.375, so the third one cleans. The
        // clock then restarts at 0, not at the 0.075 left over, and does so even when no stain was
        // near.
        if (*timer > SweepTime) {
          CleanUp(ref.get());
          *timer = 0;
        }
      });
    }
  }
  Core::GlobalEventSystem::Bind(StainEvent, Core::EventObjectHandler(static_cast<Prop*>(this), "CleanUpStain.Show",
                                                                    [this](Core::BaseEvent& e) { Show(e); }));
  if (auto* lm = Manager::LoadingManager::Instance()) {
    // The captured shared pointer owns this object, so the listener keeps it alive until OnDestroy
    // takes the listener off.
    std::shared_ptr<Prop> self = shared_from_this();
    lm->onDestroy += Manager::LoadEvent<std::string, std::string>::Listener(
        static_cast<Prop*>(this), kDisposeHandler, [self](std::string, std::string) { self->Dispose(); });
  }
}

void CleanUpStain::Show(Core::BaseEvent& evt) {
  const engine::Color* color = evt.ParameterAs<engine::Color>();
  if (!unit || !color || unit->allStain.empty()) return;
  const int pick = engine::Random::Range(0, static_cast<int>(unit->allStain.size()));
  // The pick is made once: if it falls on a stain that is gone or already visible, the event has
  // no effect.
  auto stain = unit->allStain[static_cast<size_t>(pick)].lock();
  if (stain && !stain->IsShow()) stain->Show(*color);
}

void CleanUpStain::CleanUp(Component::BaseComponent* cpt) {
  if (!unit || !cpt) return;
  engine::Vector3 p = cpt->GetPlacePoint();
  for (auto& weak : unit->allStain) {
    auto stain = weak.lock();
    if (!stain || !stain->IsShow()) continue;
    engine::Vector2 s = stain->Pos();
    // Depth is ignored. A stain 0.3 away on both axes lies at about 0.42 and is cleaned; one 0.4
    // away on both lies at about 0.57 and is not.
    if (std::hypot(s.x - p.x, s.y - p.y) < Reach) {
      stain->CleanUp();
      return;
    }
  }
}

void CleanUpStain::OnDestroy() {
  // Owner and name repeat those used in Wire while the body is empty, so a changed name has to
  // change in both places.
  Core::GlobalEventSystem::UnBind(StainEvent, Core::EventObjectHandler(static_cast<Prop*>(this), "CleanUpStain.Show",
                                                                      [](Core::BaseEvent&) {}));
  NuboConsole::Log(std::string("CleanUpStain") + (Core::GlobalEventSystem::HasEvent(StainEvent) ? "True" : "False"));
  if (m_Components) m_Components->Dispose();
  if (auto* lm = Manager::LoadingManager::Existing())
    lm->onDestroy -= Manager::LoadEvent<std::string, std::string>::Listener(static_cast<Prop*>(this), kDisposeHandler,
                                                                            [](std::string, std::string) {});
}

}  // namespace Rindle::Other
