#pragma once
// An object that shows the next of its pictures at each tap, and keeps the one shown in
// "pfIndex". The pictures are the object's own sprites, or a list given by the set-up; they are
// shown on the object's own renderer or on the renderer of one of its children.
#include <memory>
#include <optional>
#include <vector>

#include "Scripts/Other/Prop.h"

namespace engine {
class Sprite;
class SpriteRenderer;
}  // namespace engine

namespace Rindle::Other {

class PictureFrame : public Prop {
 public:
  using Sprites = std::vector<std::shared_ptr<engine::Sprite>>;
  // childIndex -1: the object's own renderer; `sprites` none: the object's own sprites (as they
  // are when the object has loaded).
  PictureFrame(Component::BaseComponent* componet, int childIndex, std::optional<Sprites> sprites);

  engine::Ref<Component::BaseComponent> m_Componet;
  int m_Index = 0;
  engine::Ref<engine::SpriteRenderer> m_Renderer;

  void Init();
  void Tap();
  const Sprites& Pictures() const;

 protected:
  void Wire() override;
  void OnDestroy() override;

 private:
  int m_childIndex;
  std::optional<Sprites> m_Sprites;
};

}  // namespace Rindle::Other
