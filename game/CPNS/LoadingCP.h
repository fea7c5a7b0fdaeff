#pragma once
// The loading-screen promotion view: three app tiles filled from LoadingCpManager's list once
// it is ready, and three dots that light up one after the other while the screen waits.
#include <vector>

#include "CPNS/LoadingCpItemView.h"
#include "CPNS/LoadingCpManager.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/render/Camera.h"
#include "engine/ui/UI.h"

namespace Vessa::CPNS {

class LoadingCP : public engine::Behaviour {
 public:
  // Seconds each dot takes to light up.
  static constexpr float DOT_SECONDS = 0.5f;

  std::vector<engine::Ref<LoadingCpItemView>> items;
  std::vector<engine::Ref<engine::UI::Image>> dots;
  int dotInx = 0;
  float time = 0;

  void InitItems();
  void VisitFields(engine::FieldVisitor& v) override;

 protected:
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  engine::Ref<LoadingCpManager> m_manager;
};

}  // namespace Vessa::CPNS
