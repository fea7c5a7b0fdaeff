#pragma once
// One tile of the loading-screen promotion: shown when it is given an app, it shows the app's
// icon once it has arrived and opens the app's store page (past the parents' gate) when tapped.
#include <memory>
#include <string>

#include "CPNS/LoadingCPData.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/render/Camera.h"
#include "engine/ui/UI.h"

namespace Vessa::CPNS {

class LoadingCpItemView : public engine::Behaviour {
 public:
  engine::Ref<engine::UI::Image> icon;
  engine::Ref<engine::UI::Button> btn;
  std::string link;
  std::shared_ptr<LoadingCPDataItem> dataSource;

  void SetData(std::shared_ptr<LoadingCPDataItem> dataSource);
  void OnIconLoaded(LoadingCPDataItem* sender, std::shared_ptr<engine::Sprite> sprite);
  void VisitFields(engine::FieldVisitor& v) override;

 protected:
  void Start() override;
  void OnDestroy() override;
};

}  // namespace Vessa::CPNS
