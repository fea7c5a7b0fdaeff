#pragma once
// The cross-promotion start page on the title screen: a hot button (opens the detail page), a
// featured-app button and a row of app tiles, all built once the configuration is ready. The
// detail page slides in as soon as that happens.
#include <memory>

#include "CPNS/CPItem.h"
#include "CPNS/CPManager.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/render/Camera.h"
#include "engine/ui/UI.h"

namespace CPNS {

class CPStartPage : public engine::Behaviour {
 public:
  engine::Ref<engine::UI::Button> btnHot;
  engine::Ref<engine::UI::Button> btnFeatured;
  engine::Ref<CPItem> itemTpl;
  engine::Ref<engine::Transform> itemContainer;
  std::shared_ptr<CPManager::IconItem> hotIconItem;
  std::shared_ptr<CPManager::IconItem> featureIconItem;

  void OnConfigReady();
  void OnFeaturedIconLoaded();
  void OnHotIconLoaded();

  void VisitFields(engine::FieldVisitor& v) override;

 protected:
  void Start() override;
  void OnDestroy() override;
};

}  // namespace CPNS
