/*
 * Fills a scroll list with one entry per app of the feed and loads icons as entries come into
 * reach. Start runs DoInit at once or when the feed is ready; DoInit clones the template, checks
 * the entries and listens to scrolling. Each check drops from items the entries whose icon was
 * asked for, so items holds only the waiting ones.
 */
#include "CPNS/NuboCp2025.h"

#include "CPNS/CPServices.h"

#include <algorithm>

#include "CPNS/CPNSData.h"
#include "PromoIconManager/PromoIconManager.h"
#include "engine/core/GameObject.h"
#include "engine/log/Log.h"
#include "engine/platform/Platform.h"

NuboCp2025::AppItem::AppItem(engine::GameObject* entry, DorvoFMK::PromoItemData data)
    : ui(entry), rt(dynamic_cast<engine::RectTransform*>(entry->transform())), dataSource(std::move(data)) {
  if (auto* button = entry->GetComponent<engine::UI::Button>()) {
    // Copied into the listener because the AppItem is released after its icon request, while the
    // entry's button stays clickable.
    const std::string link = dataSource.link;
    const std::string name = dataSource.name;
    button->onClick.AddListener([link, name] {
      // Feed links are opened only when they are https or store links.
      if (CPNS::CPNSData::IsOpenableLink(link)) ::CPNS::CPServices::OpenURL(link);
      else engine::Log::Warning("side bar: link not opened (not https or a store link)");
      DorvoFMK::PromoIconManager::Instance()->LogEvent("M" + name + "点击的次数");
    });
  }
  if (auto* child = entry->transform()->Find("icon")) {
    icon = child->gameObject()->GetComponent<engine::UI::Image>();
    if (icon) icon->SetEnabled(false);
  }
  iconFile = DorvoFMK::LocalFileManager::Instance()->Get(dataSource.iconUri);
}

bool NuboCp2025::AppItem::DoCheck() {
  if (!rt) return true;  // the entry is gone: nothing left to ask for
  engine::Transform* content = rt->parent();
  const float contentY = content ? content->localPosition().y : 0.0f;
  auto* viewport = content ? dynamic_cast<engine::RectTransform*>(content->parent()) : nullptr;
  const float viewportHeight = viewport ? viewport->rect().height : 0.0f;
  // Positions run downwards as negative y, so this tests the bottom edge only. With a viewport 600
  // high, an entry at -750 waits while the content is at 0 (-750 <= -600) and is asked for once
  // the content has moved to 200 (-550). Entries scrolled out above the top count as reached.
  if (rt->anchoredPosition().y + contentY <= -viewportHeight) return false;
  // The callback holds the image handle, not this: the item leaves the list after returning true,
  // and the image may be destroyed before the sprite comes.
  engine::Ref<engine::UI::Image> image = icon;
  iconFile->GetIcon([image](std::shared_ptr<engine::Sprite> sprite) {
    if (!image || !sprite) return;
    image->SetSprite(std::move(sprite));
    image->SetEnabled(true);
  });
  return true;
}

void NuboCp2025::VisitFields(engine::FieldVisitor& v) {
  v.Field("tpl", tpl);
  v.Field("container", container);
  v.Field("sr", sr);
}

void NuboCp2025::Start() {
  auto* feed = DorvoFMK::PromoIconManager::Instance();
  if (feed->Ready()) DoInit();
  else feed->OnReady.Add(this, "DoInit", [this] { DoInit(); });
}

void NuboCp2025::DoInit() {
  items.clear();
  if (tpl && container) {
    for (const auto& data : DorvoFMK::PromoIconManager::Instance()->GetMoreApps()) {
      engine::GameObject* entry = engine::Object::Instantiate(tpl.get(), container.get());
      if (!entry) continue;
      entry->SetActive(true);
      items.push_back(std::make_shared<AppItem>(entry, data));
    }
  }
  // Entries visible without scrolling get their icons here, as no scroll event may ever come.
  DoCheck();
  // A listener id of 0 means none is registered, so running DoInit again does not add a second
  // one.
  if (sr && !m_scrollListener) {
    engine::Ref<NuboCp2025> self = this;
    m_scrollListener = sr->onValueChanged.AddListener([self](engine::Vector2) {
      if (self) self->DoCheck();
    });
  }
  DorvoFMK::PromoIconManager::Instance()->OnReady.Remove(this, "DoInit");
}

void NuboCp2025::DoCheck() {
  std::vector<std::shared_ptr<AppItem>> asked;
  for (auto& item : items)
    if (item->DoCheck()) asked.push_back(item);
  std::erase_if(items, [&](const auto& item) { return std::find(asked.begin(), asked.end(), item) != asked.end(); });
}

void NuboCp2025::OnDestroy() {
  // The feed's handler captures a raw this and must be gone before the object is.
  DorvoFMK::PromoIconManager::Instance()->OnReady.RemoveOwner(this);
  if (sr && m_scrollListener) sr->onValueChanged.RemoveListener(m_scrollListener);
}
