#pragma once
// The laboratory's colour-mixing beaker. A test tube held near one of its two pour points pours
// its colour in: the first colour fills the beaker, a second, different one mixes with it, and
// when that pour ends the beaker answers with a reaction (by the pair of colours) and empties.
// Nothing of it is saved: every visit starts empty.
#include <string>
#include <vector>

#include "Scripts/Other/Prop.h"
#include "engine/math/Math.h"

namespace engine {
class ArmatureComponent;
class ParticleSystem;
class SpriteRenderer;
class SpriteSheetAnimation;
class Transform;
}  // namespace engine

namespace Rindle::Other {

class Beaker : public Prop {
 public:
  // The beaker of the current laboratory visit; the tubes reach it only through this.
  static Beaker* instance;

  // Yellow, pink, blue, then the mixes of the pairs: entry a + b + 2 mixes colours a and b.
  static const std::vector<std::string>& htmlColors();
  // 0 for "黄", 1 for "粉", 2 for "蓝", -1 for anything else.
  static int ColorIndex(const std::string& color);
  // The colour a pour shows: the tube's own into an empty beaker, else the mix.
  static engine::Color MixedColor(int inBeaker, int poured);

  explicit Beaker(Component::BaseComponent* cpt);
  ~Beaker() override;

  engine::Ref<Component::BaseComponent> target;
  engine::Ref<engine::SpriteRenderer> sr;
  int result = 0;
  engine::Ref<engine::ArmatureComponent> ect0;
  engine::Ref<engine::SpriteSheetAnimation> ect2;
  engine::Ref<engine::ParticleSystem> ect1;
  int testTube1 = -1;
  int testTube2 = -1;
  engine::Ref<engine::Transform> point1, point2, mask;

  // The pour test, at every move of a held tube: true when the tube pours now.
  bool ShowEffect(engine::Vector2 pos, const std::string& color);
  // The end of a pour.
  void ShowEffect(const std::string& color);
  // The reaction of the two colours in `result`.
  void ShowEffect();

 protected:
  void Wire() override;
  void OnDestroy() override;

 private:
  void TintTo(engine::Color color);
};

}  // namespace Rindle::Other
