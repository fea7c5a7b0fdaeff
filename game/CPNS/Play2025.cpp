/*
 * Cycles through a fixed list of pictures on a timer. Start collects the images under the first
 * child, and Update advances idx and cross-fades from the current picture to the next. The scene
 * should begin with the first picture showing, because Start changes no visibility.
 */
#include "CPNS/Play2025.h"

#include "engine/core/GameObject.h"
#include "engine/time/Time.h"
#include "engine/tween/DOTween.h"

Play2025::Play2025()
    : configs{
          {"SchoolTown", {"1600000001", "com.rindle.schooltown", "学校小镇"}},
          {"HospitalTown", {"1600000002", "com.rindle.hospitaltown", "医院小镇"}},
          {"PetTown", {"1600000003", "com.rindle.pettown", "宠物小镇"}},
          {"FarmTown", {"1600000004", "com.rindle.farmtown", "农场小镇"}},
          {"CityTown", {"1600000005", "com.rindle.citytown", "城市小镇"}},
          {"CookingTown", {"1600000006", "com.rindle.cookingtown", "厨房小镇"}},
          {"DressUpTown", {"1600000007", "com.rindle.dressuptown", "装扮小镇"}},
          {"AirportTown", {"1600000008", "com.rindle.airporttown", "机场小镇"}},
          {"SupermarketTown", {"1600000009", "com.rindle.supermarkettown", "超市小镇"}},
      } {}

void Play2025::VisitFields(engine::FieldVisitor& v) {
  v.Field("interval", interval);
  v.Field("fadeTime", fadeTime);
}

void Play2025::Start() {
  icons.clear();
  if (transform()->childCount() > 0) {
    engine::Transform* holder = transform()->GetChild(0);
    for (int i = 0; i < holder->childCount(); ++i) {
      // Children without an Image are skipped, so idx counts entries of icons, not children. The
      // order is fixed here and survives the sibling changes made in Update.
      if (auto* image = holder->GetChild(i)->gameObject()->GetComponent<engine::UI::Image>()) icons.push_back(image);
    }
  }
  total = static_cast<int>(icons.size());
  idx = 0;
}

void Play2025::Update() {
  if (total <= 0) return;
  time += engine::Time::deltaTime();
  if (time < interval) return;
  time = 0;
  engine::Ref<engine::UI::Image> current = icons[static_cast<std::size_t>(idx)];
  // Wraps at the end: three pictures go 0, 1, 2, 0.
  idx = (idx + 1) % total;
  engine::Ref<engine::UI::Image> next = icons[static_cast<std::size_t>(idx)];
  if (!next) return;
  // The last sibling is drawn on top, so the new picture covers the old one while it fades in.
  next->transform()->SetAsLastSibling();
  next->SetColor({1, 1, 1, 0});
  next->gameObject()->SetActive(true);
  engine::DOFade(next.get(), 1.0f, fadeTime).OnComplete([current, next] {
    // With a single picture the one faded in is also the one shown before: it stays on.
    if (current && current != next) current->gameObject()->SetActive(false);
  });
}
