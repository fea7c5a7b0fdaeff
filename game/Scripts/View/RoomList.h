#pragma once
// The map's room carousel: rooms by scene name, plus "games" (opens the mini-game panel) and
// "tuijian" (a recommended app).
#include "Scripts/View/ItemCarousel.h"
#include "engine/core/GameObject.h"

namespace Rindle::View {

class RoomList : public ItemCarousel {
 public:
  RoomList() : ItemCarousel(804, 650, 1.35f, 4) {}

  engine::Ref<engine::GameObject> games;
  engine::Ref<engine::GameObject> backRec;
  std::vector<std::string> roomname_EN;

  // Nearest card to the centre among those within one gap.
  void ResetcurIndex() override;
  // Serves the one scene change that leaves the map (also after the carousel is gone).
  void ToStart(const std::string& left, const std::string& entered);

  void VisitFields(engine::FieldVisitor& v) override;

 protected:
  void OnEnable() override;
  void OnDestroy() override;
  void OnFirstFrame() override;
  void DoClick() override;
  void OnOpenStart() override;
  bool resetBeforeClick() const override { return true; }
  bool resetAfterPlayMove() const override { return true; }

 private:
  static void ServeToStart(int subscription, const std::string& left, const std::string& entered);
  int m_toStart = 0;
};

}  // namespace Rindle::View
