/*
 * Reads the promotion list from JSON and fetches the icon of each app in it. An item asks
 * CPManager for its icon when constructed, then passes the sprite on through OnIconReady.
 */
#include "CPNS/LoadingCPData.h"
#include "engine/io/JsonText.h"

#include <exception>

#include "PromoIconManager/JsonFields.h"
#include "engine/log/Log.h"

namespace Vessa::CPNS {

std::optional<LoadingCPData> LoadingCPData::FromJson(std::string_view text, std::string* error) {
  namespace f = DorvoFMK::detail;
  try {
    f::Json root = engine::json::ParseOrThrow<f::Json>(text);
    f::ExpectObject(root, "loading list");
    LoadingCPData data;
    f::ReadText(root, "status", data.status);
    f::ReadText(root, "baseUrl", data.baseUrl);
    f::ReadObjects(root, "games", data.games, [](const f::Json& j, ::CPNS::Config::GameItem& item) {
      f::ReadText(j, "icon", item.icon);
      f::ReadText(j, "link", item.link);
    });
    // Reached only if nothing threw; a failure part way drops the half-filled data and gives
    // nullopt.
    return data;
  } catch (const std::exception& e) {
    if (error) *error = e.what();
    return std::nullopt;
  }
}

LoadingCPDataItem::LoadingCPDataItem(std::string link_, const std::string& iconLink) : link(std::move(link_)) {
  ::CPNS::CPManager* manager = ::CPNS::CPManager::Instance();
  if (!manager) {
    engine::Log::Warning("loading-screen promotion: no cross-promotion manager for " + iconLink);
    return;
  }
  iconItem = manager->AppendIcon(iconLink);
  // An icon that is already there is taken inside the constructor, before anyone can subscribe to
  // OnIconReady. Users must therefore look at icon first and subscribe only when it is null.
  if (iconItem->IsReady()) {
    OnIconLoaded();
  } else {
    iconItem->OnLoaded.Add(this, "OnIconLoaded", [this] { OnIconLoaded(); });
  }
}

LoadingCPDataItem::~LoadingCPDataItem() {
  if (iconItem) iconItem->OnLoaded.RemoveOwner(this);
}

void LoadingCPDataItem::OnIconLoaded() {
  if (!iconItem) return;
  iconItem->OnLoaded.RemoveOwner(this);
  // Stored before the event is raised, because the tile's handler reads icon from the item.
  icon = iconItem->sprite;
  iconItem.reset();
  OnIconReady.Invoke(this, icon);
}

}  // namespace Vessa::CPNS
