/*
 * Moves a row of cards as an endless ring. Once the cards are laid out, drags, coasting, snaps and
 * the entry spin all go through DoMove, which shifts and rescales the cards and carries end cards
 * round to the other side. children keeps the sibling order that curIndex refers to, while
 * movingList holds the same cards from left to right and is reordered as they wrap. A gesture runs
 * from OnPointerDown through OnDrag to OnPointerUp, and UpEndPos then brings the chosen card to x
 * = 0 and may call DoClick. Start must come first, as it sets the sizes, the gap and both lists.
 */
#include "Scripts/View/ItemCarousel.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"
#include "engine/log/Log.h"
#include "engine/platform/Random.h"
#include "engine/render/RenderDevice.h"
#include "engine/time/Time.h"
#include "engine/tween/Shortcuts.h"

namespace Rindle::View {

using engine::Transform;
using engine::Vector2;
using engine::Vector3;

ItemCarousel::ItemCarousel(float baseWidth, float baseHeight, float k, int pulseLoops)
    : itemWidth(baseWidth), itemHeight(baseHeight), m_k(k), m_pulseLoops(pulseLoops) {}

void ItemCarousel::VisitFields(engine::FieldVisitor& v) {
  v.Field("roomNames", roomNames);
  v.Field("tuijianItem", tuijianItem);
  v.Field("CloseBtn", CloseBtn);
  v.Field("OpenStart", OpenStart);
}

// The % operator keeps the sign of its left side, so n is added before the second %: with 5 cards,
// index -7 gives -2, then 3.
int ItemCarousel::Wrap(int index) const {
  int n = count();
  if (n <= 0) return 0;
  // A true modulo: one added n is not enough for offsets beyond the ring's size.
  return ((index % n) + n) % n;
}

float ItemCarousel::AnchoredX(Transform* card) {
  if (auto* r = dynamic_cast<engine::RectTransform*>(card)) return r->anchoredPosition().x;
  return card->localPosition().x;
}

void ItemCarousel::Start() {
  float w = static_cast<float>(engine::Screen::width());
  float h = static_cast<float>(engine::Screen::height());
  startScale = h / 1080.0f;
  float fit = std::min(w / 1920.0f, h / 1080.0f);
  // Half the screen's width in units of the 1920 x 1080 layout. A 2400 x 1080 screen has fit 1 and
  // gives 1200; a 1280 x 1024 screen is limited by its width and gives 960, as does the fallback
  // for a screen without size.
  halfSize = fit > 0 ? w / fit * 0.5f : 960.0f;
  rt = dynamic_cast<engine::RectTransform*>(transform());

  // The base sizes are pixels of a 1080-pixel-high screen, scaled by startScale. Sizes here are
  // in the carousel's own units, those its pointer positions come in: a canvas that scales
  // itself with the screen has done part of the scaling already, and the cards would
  // otherwise shrink twice while their hit areas kept to the pointer's units.
  float canvasScale = 1.0f;
  // Nested canvases are passed over, since only the root canvas supplies the scale factor here.
  for (Transform* t = transform(); t; t = t->parent()) {
    auto* canvas = t->GetComponent<engine::Canvas>();
    if (canvas && canvas->isActiveAndEnabled() && canvas->isRootCanvas()) canvasScale = canvas->scaleFactor();
  }
  // On a screen 2160 pixels high startScale is 2; a root canvas that already scales by 2 leaves a
  // unit of 1.
  m_unit = canvasScale > 0 ? startScale / canvasScale : startScale;

  // The base sizes are overwritten in place, so running this a second time would scale them twice.
  itemWidth *= m_unit * m_k;
  itemHeight *= m_unit * m_k;
  hGap = itemWidth;
  leftX = -hGap;
  rightX = hGap;

  children.clear();
  movingList.clear();
  Transform* self = transform();
  for (int i = 0; i < self->childCount(); ++i) {
    Transform* card = self->GetChild(i);
    // Card 0 starts one gap to the left, card 1 in the centre and the rest towards the right, so
    // sibling order is also the first left-to-right order of movingList.
    card->SetLocalPosition(Vector3(hGap * static_cast<float>(i - 1), y, 0));
    ResizeItem(card);
    children.emplace_back(card);
    movingList.emplace_back(card);
    if (Transform* play = card->Find("Play")) play->gameObject()->SetActive(true);
  }

  if (CloseBtn) {
    engine::Ref<engine::GameObject> owner = gameObject();
    CloseBtn->onClick.AddListener([owner] {
      if (owner && owner->transform()->parent()) owner->transform()->parent()->gameObject()->SetActive(false);
    });
  }
  if (OpenStart) {
    engine::Ref<ItemCarousel> me = this;
    OpenStart->onClick.AddListener([me] {
      if (me) me->OnOpenStart();
    });
  }
  // This hook must run before UpdateCurrent, because it is where a subclass sets the spin distance
  // that UpdateCurrent reads.
  OnFirstFrame();
  UpdateCurrent();
}

void ItemCarousel::ResizeItem(Transform* card) {
  if (!card) return;
  float x = card->localPosition().x;
  // Without a gap every card counts as away from the centre rather than dividing by zero.
  float away = hGap > 0 ? std::min(std::fabs(x) / hGap, 1.0f) : 1.0f;
  // The factor is 1 in the centre, 0.9 half a gap away and 0.8 from one gap outwards.
  float s = m_unit * m_k * (0.8f + 0.2f * (1.0f - away));
  card->SetLocalScale(Vector3(s, s, s));
}

void ItemCarousel::DoMove(float dx) {
  for (auto& ref : movingList) {
    Transform* card = ref.get();
    if (!card) continue;
    Vector3 p = card->localPosition();
    card->SetLocalPosition(Vector3(p.x + dx, y, 0));
    ResizeItem(card);
  }
  if (movingList.size() < 2) return;
  // One card per step keeps the ring whole only while a step moves less than a gap; a long
  // frame (a slow machine, a fast flick) moves more, so recycle until the ends are covered
  // again, at most once round the ring.
  for (size_t turn = 0; turn < movingList.size(); ++turn) {
    Transform* first = movingList.front().get();
    Transform* last = movingList.back().get();
    if (!first || !last) return;
    // Moving right uncovers the left end. With a gap of 600, a first card that went from -600 to
    // -550 is past leftX, so the last card is put at -1150 and becomes the first in movingList.
    // The other branch mirrors this.
    if (dx > 0) {
      if (!(first->localPosition().x > leftX)) return;
      last->SetLocalPosition(Vector3(first->localPosition().x - hGap, y, 0));
      ResizeItem(last);
      auto moved = movingList.back();
      movingList.pop_back();
      movingList.insert(movingList.begin(), moved);
    } else {
      if (!(last->localPosition().x < rightX)) return;
      first->SetLocalPosition(Vector3(last->localPosition().x + hGap, y, 0));
      ResizeItem(first);
      auto moved = movingList.front();
      movingList.erase(movingList.begin());
      movingList.push_back(moved);
    }
  }
}

Transform* ItemCarousel::GetWithOffset(int offset) const {
  if (children.empty()) return nullptr;
  return children[static_cast<size_t>(Wrap(curIndex + offset))].get();
}

// The tween produces the total distance so far and done remembers how much of it was applied, so
// values of 30 and then 50 move the cards by 30 and then 20. Working in increments lets DoMove
// wrap cards on the way, which a tween towards fixed positions would undo.
engine::Tween ItemCarousel::MoveBy(float distance, float duration) {
  auto done = std::make_shared<float>(0.0f);
  engine::Ref<ItemCarousel> me = this;
  return engine::DOTween::To(
             [me, done](float v) {
               if (!me) return;
               float step = v - *done;
               *done = v;
               me->DoMove(step);
             },
             0.0f, distance, duration)
      .SetEase(engine::Ease::Linear)
      .SetTarget(this, [me] { return static_cast<bool>(me); });
}

// Scales the child MoveItem and not the card, whose own scale ResizeItem rewrites on every move. A
// Yoyo loop is one leg, so an even loop count ends at the original size.
void ItemCarousel::Pulse(Transform* card) {
  if (!card) return;
  Transform* item = card->Find("MoveItem");
  if (!item) return;
  engine::DOScale(item, 1.1f, 0.2f).SetLoops(m_pulseLoops, engine::LoopType::Yoyo).SetEase(engine::Ease::Linear);
}

// Slides the ring until the card at curIndex is in the centre, so curIndex must be settled before
// the call: a card at x = 120 gives a move of -120.
void ItemCarousel::UpEndPos(bool doClickAfterMoving) {
  LogSnapRequest();
  if (children.empty()) {
    isSliding = false;
    return;
  }
  curIndex = Wrap(curIndex);
  Transform* card = children[static_cast<size_t>(curIndex)].get();
  float x = card ? card->localPosition().x : 0.0f;
  engine::Ref<ItemCarousel> me = this;
  m_snap = MoveBy(-x, 0.2f).OnComplete([me, doClickAfterMoving] {
    if (!me) return;
    me->isSliding = false;
    engine::Log::Error("UpEndPos--->curIndex" + std::to_string(me->curIndex));
    me->Pulse(me->GetWithOffset(0));
    if (doClickAfterMoving) {
      // The centre is looked up before DoClick, because DoClick opens whatever entry curIndex
      // names at that moment.
      if (me->resetBeforeClick()) me->ResetcurIndex();
      me->DoClick();
    }
  });
}

void ItemCarousel::UpdateCurrent() {
  engine::Ref<ItemCarousel> me = this;
  m_spinTween = MoveBy(m_spin, 0.5f).OnComplete([me] {
    if (me) me->Pulse(me->GetWithOffset(0));
  });
}

void ItemCarousel::PlayMove(int startIndex, int endIndex) {
  if (children.empty()) return;
  Transform* from = children[static_cast<size_t>(Wrap(startIndex))].get();
  Transform* to = children[static_cast<size_t>(Wrap(endIndex))].get();
  if (!from || !to) return;
  int end = Wrap(endIndex);
  engine::Ref<ItemCarousel> me = this;
  // Brings the end card to where the start card stands: from 0 and to 600 give a move of -600. The
  // wrapped end index is captured, so the pulse reaches that card even if ResetcurIndex changes
  // curIndex first.
  MoveBy(from->localPosition().x - to->localPosition().x, 0.5f).OnComplete([me, end] {
    if (!me) return;
    if (me->resetAfterPlayMove()) me->ResetcurIndex();
    me->Pulse(me->children[static_cast<size_t>(end)].get());
  });
}

bool ItemCarousel::LocalPoint(const engine::PointerEventData& eventData, Vector2& local) const {
  if (!rt) {
    Vector3 p = transform()->InverseTransformPoint(Vector3(eventData.position.x, eventData.position.y, 0));
    local = Vector2(p.x, p.y);
    return true;
  }
  return engine::RectTransformUtility::ScreenPointToLocalPointInRectangle(rt.get(), eventData.position,
                                                                          eventData.pressEventCamera, local);
}

void ItemCarousel::OnPointerDown(engine::PointerEventData& eventData) {
  if (isSliding) return;
  Vector2 local;
  LocalPoint(eventData, local);
  // Cards lie on the line y = -10, so adding 10 measures the press from their middle; only presses
  // within half a card's height start a slide.
  if (std::fabs(local.y + 10) > itemHeight / 2) return;
  if (MoveT) {
    // Killing without completing keeps the coast's OnComplete from running, so no snap starts
    // under the new finger.
    MoveT.Kill(false);
    MoveT = nullptr;
  }
  isSliding = true;
  curFingerId = eventData.pointerId;
  speed = 0;
  pressedX = touchedX = local.x;
  lastStamp = engine::Time::timeSinceLevelLoad();
}

void ItemCarousel::OnDrag(engine::PointerEventData& eventData) {
  // Other fingers are ignored until the one that pressed is lifted.
  if (!isSliding || eventData.pointerId != curFingerId) return;
  Vector2 local;
  LocalPoint(eventData, local);
  float dx = local.x - touchedX;
  DoMove(dx);
  touchedX = local.x;
  float now = engine::Time::timeSinceLevelLoad();
  // Two drag steps in one frame have no time between them: keep the last speed rather than
  // making an endless one.
  if (now > lastStamp) speed = dx / (now - lastStamp);
  lastStamp = now;
}

// A long drag or a fast flick steps to another card, a release within 10 units of the press may be
// a tap, and anything else snaps back to the current card.
void ItemCarousel::OnPointerUp(engine::PointerEventData& eventData) {
  if (!isSliding || eventData.pointerId != curFingerId) return;
  isSliding = false;
  curFingerId = NoFinger;
  Vector2 local;
  LocalPoint(eventData, local);
  float d0 = std::fabs(local.x - pressedX);
  bool tap = false;
  int d = 0;
  // With halfSize 960, a drag over 480 units or a speed over 960 units per second steps one card,
  // and a drag over 960 units steps two. A finger moving right pulls in the cards on the left,
  // hence the negative step.
  if (d0 > halfSize * 0.5f || std::fabs(speed) > halfSize) {
    d = d0 > halfSize ? 2 : 1;
    if (local.x > pressedX) d = -d;
  } else if (d0 < 10 && !eventData.canceled) {
    // A touch the device took away (a cancelled pointer) was never lifted: no tap.
    auto within = [&](Transform* card, float share) {
      if (!card) return false;
      Vector3 c = card->localPosition();
      return std::fabs(local.x - c.x) <= itemWidth / 2 * share && std::fabs(local.y - c.y) <= itemHeight / 2 * share;
    };
    // The neighbours are tested at 0.8 of the card size because ResizeItem draws them at that
    // share when they are one gap away.
    if (within(GetWithOffset(0), 1.0f)) {
      d = 0;
      tap = true;
    } else if (within(GetWithOffset(-1), 0.8f)) {
      d = -1;
      tap = true;
    } else if (within(GetWithOffset(1), 0.8f)) {
      d = 1;
      tap = true;
    }
  }
  curIndex = Wrap(curIndex + d);
  if (std::fabs(speed) <= halfSize) {
    UpEndPos(tap);
    return;
  }
  auto velocity = std::make_shared<float>(speed);
  float start = speed;
  engine::Ref<ItemCarousel> me = this;
  // The tween's value is unused; it serves as a one-second clock whose updates move the cards.
  MoveT = engine::DOTween::To([](float) {}, 0.0f, 1.0f, 1.0f)
              .SetEase(engine::Ease::Linear)
              .SetTarget(this, [me] { return static_cast<bool>(me); })
              .OnUpdate([me, velocity, start] {
                if (!me) return;
                me->DoMove(*velocity * engine::Time::deltaTime());
                *velocity *= 0.9f;
                // Speed falls by a tenth per update but not below a tenth of its start: from 2000
                // it goes to 1800, 1620 and so on, and stays at 200 from the 22nd update.
                if (std::fabs(*velocity) <= std::fabs(start) * 0.1f) *velocity = start * 0.1f;
              })
              .OnComplete([me, tap] {
                if (!me) return;
                // A coast can pass any number of cards, so the index chosen at release is looked
                // up afresh before the snap.
                me->ResetcurIndex();
                me->UpEndPos(tap);
              });
}

void ItemCarousel::ChooseTile(int choices) {
  if (!tuijianItem) return;
  // A count of zero or less is raised to 1, so the range is never empty.
  tuijianIndex = engine::Random::Range(0, std::max(choices, 1));
  Transform* holder = tuijianItem.get();
  for (int i = 0; i < holder->childCount(); ++i) holder->GetChild(i)->gameObject()->SetActive(i == tuijianIndex);
}

void ItemCarousel::OnOpenStart() {}

}  // namespace Rindle::View
