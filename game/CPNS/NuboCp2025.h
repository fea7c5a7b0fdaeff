#pragma once
// The promotion side bar: one entry per app of the promotion feed, built once the feed is
// ready. An entry's icon is asked of the disk cache only when the entry scrolls into view, and
// only once; the entries still waiting are checked again on every scroll.
#include <memory>
#include <vector>

#include "PromoIconManager/LocalFileManager.h"
#include "PromoIconManager/PromoItemData.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/render/Camera.h"
#include "engine/ui/UI.h"

class NuboCp2025 : public engine::Behaviour {
 public:
  class AppItem {
   public:
    AppItem(engine::GameObject* entry, DorvoFMK::PromoItemData data);
    // True once the entry was in view and its icon has been asked for.
    bool DoCheck();

    engine::Ref<engine::GameObject> ui;
    engine::Ref<engine::RectTransform> rt;
    DorvoFMK::PromoItemData dataSource;
    engine::Ref<engine::UI::Image> icon;
    std::shared_ptr<DorvoFMK::LocalFileManager::CachedFile> iconFile;
  };

  std::vector<std::shared_ptr<AppItem>> items;
  engine::Ref<engine::GameObject> tpl;
  engine::Ref<engine::RectTransform> container;
  engine::Ref<engine::UI::ScrollRect> sr;

  void DoInit();
  void DoCheck();
  void VisitFields(engine::FieldVisitor& v) override;

 protected:
  void Start() override;
  void OnDestroy() override;

 private:
  int m_scrollListener = 0;
};
