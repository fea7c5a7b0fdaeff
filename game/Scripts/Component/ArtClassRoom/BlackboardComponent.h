#pragma once
// A blackboard of the rooms. Its record's "dl" chooses the mode:
// - chalk-line board (true): fingers draw chalk lines over the child "DrawArea" through a
//   DrawLine (ten finger slots); the chalks and erasers of the room choose colour, tool and width
//   through the global events "美术室黑板选择颜色" and "黑板涂色设置笔触宽度";
// - spray-paint board (false): a Paint sprays where a finger that began on the board moves, in
//   the colour of the art room's last chosen spray can; a colour ball dropped on the board
//   (the board is a drop target) stamps one of the board's splash sprites 1..4 in a random
//   palette colour and goes on to the next best container.
// Nothing drawn is saved; a chalk-line board's colour, width and on-state are ("dc", "width",
// "active", written by the DrawLine).
#include <memory>
#include <string>
#include <vector>

#include "Scripts/Component/BaseComponent.h"
#include "Scripts/Component/Container/IContainer.h"
#include "Scripts/Core/BaseEvent.h"

namespace engine {
class SpriteRenderer;
}

namespace Rindle::Other {
class DrawLine;
class Paint;
}  // namespace Rindle::Other

namespace Rindle::Component {

class BlackboardComponent : public BaseComponent, public Container::IContainer {
 public:
  BlackboardComponent();
  ~BlackboardComponent() override;

  engine::Ref<engine::SpriteRenderer> drawArea;
  std::string drawingpath;
  std::unique_ptr<Other::DrawLine> draw;
  std::unique_ptr<Other::Paint> paint;
  std::vector<std::string> htmlColors{"FF1D1D", "FF7BAB", "FF9136", "3DA049", "E23EFF", "F2F0F1"};
  bool drawline = true;
  engine::Ref<engine::SpriteRenderer> paintSr;
  float SCALE = 1;

  void Init() override;
  void Dispose(bool des) override;
  void SaveData() override;
  void GetData() override;
  void LoadAssets() override;
  void UnLoadAssets() override;
  void AddEvent();
  void RemoveEvent();

  // Drop target.
  int16_t order() override { return 300; }
  void SetOrder(int16_t) override {}
  Container::ItemTable& Items() override;
  void SetItems(Container::ItemTable items) override;
  void SortingChild() override {}
  bool CanComeIn(BaseComponent* componet) override;
  bool IsActive() override;
  void ComeIn(BaseComponent* componet) override;
  void ComeOut(const std::string&) override {}
  engine::Bounds GetRange() override;

  void ChoiceColor(Core::BaseEvent& evt);
  void SetWidth(Core::BaseEvent& evt);

  // Not used by the game: turns a component toward 30 degrees while it lies over the draw area.
  void Contains(BaseComponent* component);

  // Whether the spray painter has been built (spray-paint board, playing, surface present).
  bool PainterReady() const { return m_painterReady; }

  static constexpr const char* ChoiceColorEvent = "美术室黑板选择颜色";
  static constexpr const char* WidthEvent = "黑板涂色设置笔触宽度";

 protected:
  void Awake() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void BuildPainter();
  void UnbindGlobal();
  engine::Bounds DrawBounds();
  bool m_bound = false;
  bool m_painterReady = false;
};

}  // namespace Rindle::Component
