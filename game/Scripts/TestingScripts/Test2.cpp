/*
 * Awake queues one load per list entry and leaves the result to a callback; toScene moves scene
 * objects down by a fixed step in world space.
 */
#include "Scripts/TestingScripts/Test2.h"

#include <memory>

#include "Scripts/Component/Container/GroundContainer.h"
#include "Scripts/Core/Loader/DownLoadManager.h"
#include "Scripts/Core/NuboConsole.h"
#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"
#include "engine/core/Transform.h"

namespace {
void Lower(engine::Transform* t) {
  engine::Vector3 p = t->position();
  p.y -= Test2::Drop;
  t->SetPosition(p);
}
}  // namespace

void Test2::VisitFields(engine::FieldVisitor& v) {
  engine::Behaviour::VisitFields(v);
  v.Field("vs", vs);
}

void Test2::Awake() {
  for (size_t i = 0; i < vs.size(); ++i) {
    // Only the number of entries counts, not their text. The callback captures nothing, so it does
    // not depend on this object still existing.
    Rindle::Manager::DownLoadManager::Instance()->LoadAsync<engine::GameObject>(
        PandaPath, [](std::shared_ptr<engine::GameObject> loaded) {
          NuboConsole::Log(loaded ? loaded->name() : std::string("null"));
        });
  }
}

void Test2::toScene() {
  if (engine::GameObject* background = engine::GameObject::Find("BackGround")) Lower(background->transform());
  auto* ground = engine::FindObjectOfType<Rindle::Component::Container::GroundContainer>();
  if (!ground) return;
  engine::Transform* t = ground->transform();
  // Direct children only; anything deeper moves along with its parent.
  for (int i = 0; i < t->childCount(); ++i) Lower(t->GetChild(i));
}
