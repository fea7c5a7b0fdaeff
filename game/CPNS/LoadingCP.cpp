#include "CPNS/LoadingCP.h"

#include <algorithm>

#include "CPNS/LoadingCpManager.h"
#include "engine/time/Time.h"

namespace Vessa::CPNS {

namespace {
constexpr engine::Color Clear{1, 1, 1, 0};
}

void LoadingCP::VisitFields(engine::FieldVisitor& v) {
  v.Field("items", items);
  v.Field("dots", dots);
}

void LoadingCP::Start() {
  for (auto& dot : dots)
    if (dot) dot->SetColor(Clear);
  LoadingCpManager* manager = LoadingCpManager::Instance();
  m_manager = manager;
  if (manager->Ready()) InitItems();
  else manager->OnReady.Add(this, "InitItems", [this] { InitItems(); });
}

void LoadingCP::InitItems() {
  LoadingCpManager* manager = LoadingCpManager::Instance();
  manager->OnReady.Remove(this, "InitItems");
  // The server may list fewer apps than there are tiles: the others keep the template's look.
  const std::size_t count = std::min<std::size_t>({3, items.size(), manager->list.size()});
  for (std::size_t i = 0; i < count; ++i) {
    if (items[i]) items[i]->SetData(manager->list[i]);
  }
}

void LoadingCP::Update() {
  if (dots.empty()) return;
  if (dotInx < 0 || dotInx >= static_cast<int>(dots.size())) dotInx = 0;
  time += engine::Time::deltaTime();
  if (auto& dot = dots[static_cast<std::size_t>(dotInx)]) dot->SetColor({1, 1, 1, std::min(1.0f, time * 2)});
  if (time < DOT_SECONDS) return;
  time = 0;
  ++dotInx;
  if (dotInx >= static_cast<int>(std::min<std::size_t>(3, dots.size()))) {
    dotInx = 0;
    for (auto& d : dots)
      if (d) d->SetColor(Clear);
  }
}

void LoadingCP::OnDestroy() {
  // The manager lives for the run; a view that dies before the list arrives unsubscribes.
  if (m_manager) m_manager->OnReady.RemoveOwner(this);
}

}  // namespace Vessa::CPNS
