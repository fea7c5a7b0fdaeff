/*
 * Fills the title screen's promotion area once the configuration is ready. Start hides both
 * buttons and then either builds at once or waits for OnReady. Building opens the detail page,
 * asks the manager for the button icons and creates one tile per start-page entry. Each button
 * appears when its icon arrives, and OnDestroy takes back the subscriptions still open.
 */
#include "CPNS/CPStartPage.h"

#include "CPNS/CPNSData.h"
#include "CPNS/CPServices.h"
#include "engine/core/GameObject.h"
#include "engine/log/Log.h"

namespace CPNS {

void CPStartPage::VisitFields(engine::FieldVisitor& v) {
  v.Field("btnHot", btnHot);
  v.Field("btnFeatured", btnFeatured);
  v.Field("itemTpl", itemTpl);
  v.Field("itemContainer", itemContainer);
}

void CPStartPage::Start() {
  if (btnHot) {
    btnHot->onClick.AddListener([] {
      CPNSData::LogEvent("弹窗推荐按钮点击次数");
      if (auto* manager = CPManager::Instance()) manager->ShowRecDetail();
    });
    btnHot->gameObject()->SetActive(false);
  }
  if (btnFeatured) {
    btnFeatured->onClick.AddListener([] {
      CPNSData::LogEvent("热门推荐按钮点击次数");
      CPServices::OpenPromoLink(CPNSData::config.config.rec.link);
    });
    btnFeatured->gameObject()->SetActive(false);
  }
  // The download may have finished before this page started; OnReady would then not come again for
  // it, so the flag is tested first.
  if (CPNSData::config.IsReady()) OnConfigReady();
  else CPNSData::config.OnReady.Add(this, "OnConfigReady", [this] { OnConfigReady(); });
}

void CPStartPage::OnConfigReady() {
  // Building happens once: a later download raises OnReady again and would otherwise add a second
  // row of tiles.
  CPNSData::config.OnReady.Remove(this, "OnConfigReady");
  auto* manager = CPManager::Instance();
  if (!manager) {
    engine::Log::Error("cross promotion: the start page needs a CPManager");
    return;
  }
  manager->ShowRecDetail();
  const Config::ConfigData& data = CPNSData::config.config;

  featureIconItem = manager->AppendIcon(data.rec.icon);
  if (featureIconItem->IsReady()) OnFeaturedIconLoaded();
  else featureIconItem->OnLoaded.Add(this, "OnFeaturedIconLoaded", [this] { OnFeaturedIconLoaded(); });

  // Without a hot icon the button shows at once with its template picture; with one it stays
  // hidden until the icon has loaded.
  if (data.hoticon.empty()) {
    if (btnHot) btnHot->gameObject()->SetActive(true);
  } else {
    hotIconItem = manager->AppendIcon(data.hoticon);
    if (hotIconItem->IsReady()) OnHotIconLoaded();
    else hotIconItem->OnLoaded.Add(this, "OnHotIconLoaded", [this] { OnHotIconLoaded(); });
  }

  if (!itemTpl || !itemContainer) return;
  for (const auto& item : data.startPageList) {
    CPItem* tile = engine::Object::Instantiate(itemTpl.get(), itemContainer.get());
    if (tile) tile->SetInfo(item.link, item.icon, true);
  }
}

void CPStartPage::OnFeaturedIconLoaded() {
  if (!featureIconItem) return;
  featureIconItem->OnLoaded.Remove(this, "OnFeaturedIconLoaded");
  // A button whose icon fails stays hidden, because OnLoaded is never raised for it.
  if (!featureIconItem->sprite || !btnFeatured) return;
  btnFeatured->gameObject()->SetActive(true);
  if (auto* image = btnFeatured->gameObject()->GetComponent<engine::UI::Image>()) image->SetSprite(featureIconItem->sprite);
}

void CPStartPage::OnHotIconLoaded() {
  if (!hotIconItem) return;
  hotIconItem->OnLoaded.Remove(this, "OnHotIconLoaded");
  if (!hotIconItem->sprite || !btnHot) return;
  if (auto* image = btnHot->gameObject()->GetComponent<engine::UI::Image>()) image->SetSprite(hotIconItem->sprite);
  btnHot->gameObject()->SetActive(true);
}

void CPStartPage::OnDestroy() {
  // The configuration is static and the manager keeps its icon items for the run, so both can
  // outlive this page; a handler left behind would call into a destroyed object.
  CPNSData::config.OnReady.RemoveOwner(this);
  if (featureIconItem) featureIconItem->OnLoaded.RemoveOwner(this);
  if (hotIconItem) hotIconItem->OnLoaded.RemoveOwner(this);
}

}  // namespace CPNS
