#pragma once
// Dressing a character: outfits, accessories, hair and skin.
namespace Rindle::Component {

class AccessoryComponent;
class ClothesComponent;

class IChange {
 public:
  virtual ~IChange() = default;
  virtual void ChangeClothes(ClothesComponent* clothes) = 0;
  virtual void ChangeHair(int hairId) = 0;
  virtual void ChangeSkin(int skinId) = 0;
  virtual void ChangeAccessory(AccessoryComponent* accessory) = 0;
  virtual bool CanChangeAccessory(AccessoryComponent* accessory) = 0;
};

// Declared for characters without arguments; nothing implements it.
class ICharacter {
 public:
  virtual ~ICharacter() = default;
  virtual void Eat() = 0;
  virtual void ChangeClothes() = 0;
  virtual void ChangeHair() = 0;
  virtual void ChangeSkin() = 0;
};

}  // namespace Rindle::Component
