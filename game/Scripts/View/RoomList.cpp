/*
 * Fills the carousel's hooks for the map: enabling it opens the panels that fit the scene just
 * left, the first frame restores the card position, and a click opens a panel, an app tile or a
 * room. A click on a room stores its index in MapNav, which a later carousel reads back in its
 * first frame. The scene-change listener is static and carries its own subscription id, so it
 * outlives the carousel.
 */
#include "Scripts/View/RoomList.h"

#include <cmath>
#include <memory>

#include "AdmobExtension/AdMobBannerAds.h"
#include "Scripts/Manager/FirbaseManager.h"
#include "Scripts/Map/MapNav.h"
#include "Scripts/View/CarouselText.h"
#include "engine/core/Registry.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/ui/UI.h"

namespace Rindle::View {

using Rindle::Map::MapNav;
using Rindle::Map::SceneOfEntry;

void RoomList::VisitFields(engine::FieldVisitor& v) {
  ItemCarousel::VisitFields(v);
  v.Field("games", games);
  v.Field("backRec", backRec);
  v.Field("roomname_EN", roomname_EN);
}

void RoomList::OnEnable() {
  // The loading manager still names the scene just left: enable hooks run before its
  // scene-changed notice.
  std::string now = MapNav::Now();
  for (const std::string& entry : roomNames) {
    // These two entries are not rooms, so they have no scene to compare.
    if (entry == "games" || entry == "tuijian") continue;
    if (SceneOfEntry(entry) == now) {
      if (backRec) backRec->SetActive(true);
    } else if (MapNav::CanMiniGame()) {
      // The permission is used up here, so later entries in the loop do not open the panel again.
      MapNav::CanMiniGame() = false;
      if (games) games->SetActive(true);
    }
  }
  if (!roomNames.empty()) MapNav::StartMiniScene() = "";
  ChooseTile(3);
}

void RoomList::OnDestroy() {
  // The subscription stays: Home loads the title directly, which destroys this carousel
  // before the loading manager announces the change that ToStart must serve.
}

void RoomList::OnFirstFrame() {
  if (!LanguageNameIsChinese()) {
    for (size_t i = 0; i < children.size() && i < roomname_EN.size(); ++i) {
      engine::Transform* label = children[i] ? children[i]->Find("MoveItem/text") : nullptr;
      auto* text = label ? label->GetComponent<engine::UI::Text>() : nullptr;
      if (text) text->SetText(roomname_EN[i]);
    }
  }
  // The listener needs nothing of the carousel, which is gone by the time the map is left.
  auto id = std::make_shared<int>(0);
  *id = MapNav::OnCompleted([id](const std::string& left, const std::string& entered) { ServeToStart(*id, left, entered); });
  m_toStart = *id;
  int n = count();
  int last = MapNav::CurIndex();
  // With 5 cards, a last index of 2 and a gap of 800, m_spin becomes -5600 and curIndex is
  // Wrap(3).
  m_spin = -static_cast<float>(n + last) * hGap;
  curIndex = Wrap(last + 1);
}

// Considers cards whose anchored x is within one gap and whose world x is within 2600, and takes
// the smallest world distance from zero. Cards at -900, 100 and 850 yield the second. The first
// card wins a tie, and curIndex stays as it was if no card qualifies.
void RoomList::ResetcurIndex() {
  int best = -1;
  float bestX = 0;
  for (int i = 0; i < count(); ++i) {
    engine::Transform* card = children[static_cast<size_t>(i)].get();
    if (!card || std::fabs(AnchoredX(card)) > hGap) continue;
    float wx = std::fabs(card->position().x);
    if (wx >= 2600) continue;
    if (best < 0 || wx < bestX) {
      best = i;
      bestX = wx;
    }
  }
  if (best >= 0) curIndex = best;
}

void RoomList::DoClick() {
  if (curIndex < 0 || curIndex >= static_cast<int>(roomNames.size())) return;
  const std::string entry = roomNames[static_cast<size_t>(curIndex)];
  if (entry == "games") {
    if (games) games->SetActive(true);
    return;
  }
  if (entry == "tuijian") {
    if (tuijianItem && tuijianIndex >= 0 && tuijianIndex < tuijianItem->childCount())
      MapNav::TileClick(tuijianItem->GetChild(tuijianIndex));
    return;
  }
  // Stored before the load, since the carousel's own curIndex is lost with the scene.
  MapNav::CurIndex() = curIndex;
  std::string scene = SceneOfEntry(entry);
  MapNav::RemoveName() = entry;
  Rindle::Manager::FirbaseManager::Instance()->LogEvent(MapNav::CN(scene), true);
  MapNav::Load(scene, false);
  MapNav::StopBgm();
}

void RoomList::OnOpenStart() {
  engine::SceneManager::LoadScene("Start");
  MapNav::Target("Start");
  MapNav::StopBgm();
}

void RoomList::ToStart(const std::string& left, const std::string& entered) {
  ServeToStart(m_toStart, left, entered);
  m_toStart = 0;
}

// Unsubscribes after the first scene change whatever was entered; the title and banner work is
// done only for "Start".
void RoomList::ServeToStart(int subscription, const std::string& left, const std::string& entered) {
  (void)left;
  if (entered == "Start") {
    MapNav::NewTitle();
    AdMobBannerAds::Instance()->HideBanner();
  }
  MapNav::OffCompleted(subscription);
}

}  // namespace Rindle::View
