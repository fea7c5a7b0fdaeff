/*
 * Mixes two poured colours and plays a reaction for the pair. While a tube moves, the overload
 * taking a position checks the distance and previews the tint without storing the colour; the
 * overload taking only a colour commits the pour. testTube1 holds the first colour, with -1
 * meaning empty. A different second colour sets result, runs the reaction and returns both slots
 * to -1.
 */
#include "Scripts/Other/Beaker.h"

#include <cmath>

#include "Scripts/Core/NuboConsole.h"
#include "Scripts/Manager/SoundManager.h"
#include "Scripts/Tools/Expand/MyTools.h"
#include "engine/animation/ArmatureComponent.h"
#include "engine/animation/SpriteSheetAnimation.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/tween/DOTween.h"

namespace Rindle::Other {

Beaker* Beaker::instance = nullptr;

namespace {
constexpr float kPourDistance = 1.5f;
constexpr float kFilledY = -0.34f;
constexpr float kEmptiedY = -0.7f;
constexpr float kTintTime = 0.3f;

template <class T> engine::Ref<T> ChildComponent(engine::Transform* parent, const char* name) {
  engine::Transform* child = parent->Find(name);
  return engine::Ref<T>(child ? child->gameObject()->GetComponent<T>() : nullptr);
}

float Distance2D(engine::Vector2 a, engine::Vector3 b) { return std::hypot(a.x - b.x, a.y - b.y); }
}  // namespace

const std::vector<std::string>& Beaker::htmlColors() {
  static const std::vector<std::string> colours = {"#FFDD00", "#F4517F", "#25A8D3", "#FF7F15", "#C3E016", "#9F6AE0"};
  return colours;
}

int Beaker::ColorIndex(const std::string& color) {
  if (color == "黄") return 0;
  if (color == "粉") return 1;
  if (color == "蓝") return 2;
  return -1;
}

// Adding 2 sends the pair sums 1, 2 and 3 to entries 3, 4 and 5: yellow 0 with blue 2 gives 0 + 2
// + 2 = 4. The two colours must differ, since 0 with 0 would land on entry 2, plain blue. An entry
// outside the table gives the clear colour.
engine::Color Beaker::MixedColor(int inBeaker, int poured) {
  const int entry = inBeaker < 0 ? poured : inBeaker + poured + 2;
  if (entry < 0 || entry >= static_cast<int>(htmlColors().size())) return ToolsByTovik::MyTools::Clear_Color();
  return ToolsByTovik::MyTools::TryParseHtmlString(htmlColors()[static_cast<size_t>(entry)]);
}

Beaker::Beaker(Component::BaseComponent* cpt) : target(cpt) {}

Beaker::~Beaker() {
  // The comparison keeps the end of an older beaker from clearing the pointer to a newer one.
  if (instance == this) instance = nullptr;
}

void Beaker::Wire() {
  Component::BaseComponent* cpt = target.get();
  if (!cpt) return;
  engine::Transform* t = cpt->transform();
  if (t->childCount() > 0)
    sr = engine::Ref<engine::SpriteRenderer>(t->GetChild(0)->gameObject()->GetComponent<engine::SpriteRenderer>());
  point1 = engine::Ref<engine::Transform>(t->Find("point1"));
  point2 = engine::Ref<engine::Transform>(t->Find("point2"));
  ect0 = ChildComponent<engine::ArmatureComponent>(t, "0");
  ect2 = ChildComponent<engine::SpriteSheetAnimation>(t, "2");
  ect1 = ChildComponent<engine::ParticleSystem>(t, "1");
  mask = engine::Ref<engine::Transform>(t->Find("mask"));
  DisposeOnDestroy(cpt);
  if (engine::ArmatureComponent* a = ect0.get()) {
    std::weak_ptr<Prop> weak = weak_from_this();
    a->AddDBEventListener(engine::EventObject::COMPLETE, [weak, this](const std::string&, const engine::EventObject& e) {
      // Only the end of "hd" hides the armature. The weak pointer is tested first because the
      // event may arrive after the prop is gone.
      if (!weak.lock() || e.animationState.name != "hd") return;
      if (auto* r = ect0.get()) r->gameObject()->SetActive(false);
    });
    a->gameObject()->SetActive(false);
  }
  if (auto* r = sr.get()) r->SetColor(ToolsByTovik::MyTools::Clear_Color());
  instance = this;
}

void Beaker::TintTo(engine::Color color) {
  if (auto* r = sr.get()) engine::DOColor(r, color, kTintTime);
}

bool Beaker::ShowEffect(engine::Vector2 pos, const std::string& color) {
  engine::Transform* p1 = point1.get();
  engine::Transform* p2 = point2.get();
  const bool near1 = p1 && Distance2D(pos, p1->position()) < kPourDistance;
  const bool near2 = p2 && Distance2D(pos, p2->position()) < kPourDistance;
  if (!near1 && !near2) return false;
  const int index = ColorIndex(color);
  // A tube of the colour already inside does not pour. An unknown colour gives -1, which equals
  // the empty beaker's -1, so an empty beaker refuses it here too.
  if (index == testTube1) return false;
  if (testTube1 < 0) {
    if (auto* m = mask.get()) engine::DOLocalMoveY(m, kFilledY, kTintTime);
  } else {
    NuboConsole::Log(testTube1 + index + 2);
  }
  TintTo(MixedColor(testTube1, index));
  return true;
}

void Beaker::ShowEffect(const std::string& color) {
  const int index = ColorIndex(color);
  if (testTube1 < 0) {
    testTube1 = index;
    TintTo(MixedColor(-1, index));
    return;
  }
  if (index == testTube1) return;
  testTube2 = index;
  // For the three known colours each sum names one pair: 1 is yellow and pink, 2 yellow and blue,
  // 3 pink and blue.
  result = index + testTube1;
  ShowEffect();
  testTube1 = -1;
  testTube2 = -1;
}

void Beaker::ShowEffect() {
  auto* sounds = Manager::SoundManager::Instance();
  switch (result) {
    case 1:
      if (auto* a = ect0.get()) {
        a->gameObject()->SetActive(true);
        a->animation().Play("hd", 1);
      }
      sounds->Play("红+黄");
      break;
    case 2:
      if (auto* ps = ect1.get()) ps->Play();
      sounds->Play("黄+蓝");
      break;
    case 3:
      if (auto* ex = ect2.get()) ex->Replay();
      sounds->Play("蓝+红");
      break;
    default:
      break;
  }
  if (auto* r = sr.get()) {
    // A tint may still be running and would paint over the clear colour if it were not killed
    // first. The mask's move below is killed for the same reason.
    engine::DOKill(r);
    r->SetColor(ToolsByTovik::MyTools::Clear_Color());
  }
  if (auto* m = mask.get()) {
    engine::DOKill(m);
    engine::Vector3 p = m->localPosition();
    p.y = kEmptiedY;
    m->SetLocalPosition(p);
  }
}

void Beaker::OnDestroy() {
  if (instance == this) instance = nullptr;
}

}  // namespace Rindle::Other
