#pragma once
// The mini-game carousel inside the map's mini-game panel: mini-game scenes plus "tuijian".
#include "Scripts/View/ItemCarousel.h"

namespace Rindle::View {

class GameList : public ItemCarousel {
 public:
  GameList() : ItemCarousel(526, 411, 2.0f, 2) {}

  float Move = 0;
  bool isStart = false;

  // The last card in child order within one gap of the centre.
  void ResetcurIndex() override;

 protected:
  void OnEnable() override;
  void OnFirstFrame() override;
  void LogSnapRequest() override;
  void DoClick() override;
  void OnOpenStart() override;
};

}  // namespace Rindle::View
