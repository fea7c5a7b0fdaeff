#pragma once
// A cup: a room object that a drinks machine fills and that is emptied when it is released
// near a mouth that drinks (or thrown in the bin). A drink is a picture (a machine's drink
// sprite, untinted) or a colour (the cup's own plain drink picture, tinted). The drink layer is
// the child "drink"; a restored full cup shows its drink once the room has finished loading.
//
// While carried, the cup raises the global event "杯子去接水" at every move with itself
// (as BaseComponent*) as the parameter; the drinks machines listen to it.
//
// Record keys beside the base ones: "isFull", "drink_abPath", "cupType", and the tint "wr",
// "wg", "wb", "wa".
#include <memory>
#include <string>

#include "Scripts/Component/BaseComponent.h"
#include "Scripts/Component/DragDrop.h"
#include "engine/math/Math.h"

namespace engine {
class Sprite;
class SpriteRenderer;
}  // namespace engine

namespace Rindle::Component {

enum class CupType : int32_t { Glass = 0, CoffeeCup = 1, OfficeCup = 2, ConicalFlask = 3, Flask = 4, CoffeeCup2 = 5, Glass2 = 6 };

const char* CupTypeName(CupType type);

class CupComponent : public BaseComponent, public IDragKind {
 public:
  bool isFull = false;
  std::string drink_abPath;
  engine::Ref<engine::SpriteRenderer> drinkSr;
  std::shared_ptr<engine::Sprite> fill;
  CupType cupType = CupType::Glass;
  engine::Color waterColor = engine::Color::white();
  std::shared_ptr<engine::Sprite> defaultSpr;

  // Below this distance (x and y) from an eater's mouth a full cup is offered to it.
  static constexpr float DRINK_OFFER_DISTANCE = 0.6f;

  // "Atlas/Common/" + the cup type's name.
  std::string default_abpath() const;

  void Init() override;
  void SaveData() override;
  void GetData() override;
  void Reset() override;
  void LoadAssets() override;
  void TouchMove() override;
  void TouchUp() override;
  virtual void AddEvent();
  virtual void RemoveEvent();
  // Empties the cup.
  virtual void DrinkFinish();
  // Fills an empty cup: with a picture (`sprite`, from `path`) or, when there is neither, with
  // the colour over the plain drink picture. A full cup is left as it is.
  virtual void PourFull(std::shared_ptr<engine::Sprite> sprite, const std::string& path, engine::Color color);
  // Shows the stored drink (the loading panel's hide).
  void Fill();

 protected:
  void OnDestroy() override;

 private:
  NuboAction<> FillAction();
};

}  // namespace Rindle::Component
