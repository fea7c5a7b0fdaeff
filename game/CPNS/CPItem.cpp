/*
 * Shows one promoted app's icon and opens its link when tapped. SetInfo decides when the icon is
 * requested: at once for a start page tile, or, for a detail tile, when a coroutine on the manager
 * finds it has come far enough left. Handle makes the request, and the sprite is set immediately
 * or by the load event.
 */
#include "CPNS/CPItem.h"

#include "CPNS/CPNSData.h"
#include "CPNS/CPServices.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace CPNS {

void CPItem::VisitFields(engine::FieldVisitor& v) {
  v.Field("icon", icon);
  v.Field("isStartPageItem", isStartPageItem);
}

void CPItem::SetInfo(std::string link_, std::string iconUrl_, bool isStart) {
  link = std::move(link_);
  iconUrl = std::move(iconUrl_);
  isStartPageItem = isStart;
  gameObject()->SetActive(true);
  if (isStartPageItem) {
    Handle();
  } else if (auto* manager = CPManager::Instance()) {
    manager->StartCoroutine(CheckAndLoad());
  }
}

engine::Coroutine CPItem::CheckAndLoad() {
  // The tile may be destroyed while the manager hosts this routine: only the handle is used
  // after the first wait.
  engine::Ref<CPItem> self = this;
  while (self && !self->started) co_await engine::NextFrame{};
  while (self) {
    engine::Transform* parent = self->transform()->parent();
    // Adds the container's offset to the tile's: 900 in a container at -300 gives 600, so moving
    // the list left brings tiles towards the limit.
    const float x = self->transform()->localPosition().x + (parent ? parent->localPosition().x : 0.0f);
    if (x <= LOAD_X) {
      self->Handle();
      co_return;
    }
    co_await engine::NextFrame{};
  }
}

void CPItem::Handle() {
  if (handled) return;
  auto* manager = CPManager::Instance();
  if (!manager) return;
  // Set only once a manager exists, so an attempt without one can be repeated. After that, a new
  // URL given to SetInfo does not trigger another request.
  handled = true;
  iconItem = manager->AppendIcon(iconUrl);
  if (iconItem->IsReady()) {
    OnIconLoaded();
  } else {
    iconItem->OnLoaded.Add(this, "OnIconLoaded", [this] { OnIconLoaded(); });
  }
}

void CPItem::OnIconLoaded() {
  if (!iconItem) return;
  iconItem->OnLoaded.Remove(this, "OnIconLoaded");
  if (icon) icon->SetSprite(iconItem->sprite);
}

void CPItem::Start() {
  if (auto* button = gameObject()->GetComponent<engine::UI::Button>()) {
    engine::Ref<CPItem> self = this;
    button->onClick.AddListener([self] {
      if (self) self->OnClick();
    });
  }
  // Releases CheckAndLoad, which does not read the tile's position before this.
  started = true;
}

void CPItem::OnClick() {
  // Sibling indices start at 0, so the first tile is logged as position 1.
  const int position = transform()->GetSiblingIndex() + 1;
  // Detail tiles past the logging limit record no event, but their link still opens.
  if (isStartPageItem) {
    CPNSData::LogEvent("外推荐" + std::to_string(position) + "位置的点击次数");
  } else if (position <= MAX_LOGGED_DETAIL_POSITION) {
    CPNSData::LogEvent("内推荐" + std::to_string(position) + "位置的点击次数");
  }
  CPServices::OpenPromoLink(link);
}

void CPItem::OnDestroy() {
  // The load listener captures this, so it must not outlast the tile.
  if (iconItem) iconItem->OnLoaded.RemoveOwner(this);
}

}  // namespace CPNS
