#pragma once
// The ring of item cards shared by the map's room carousel and its mini-game carousel: the
// child drags the cards with a finger, the cards wrap around endlessly, shrink away from the
// centre, coast after a fast flick and snap so that one card sits in the centre; a tap on the
// centre card or on a neighbour opens that entry. RoomList and GameList differ only in sizes,
// the centre search, pulse counts, the entry spin and what an entry opens.
//
// Cards are the direct children of the carousel, in sibling order; all pointer positions are
// taken in the carousel's own rectangle.
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tween.h"
#include "engine/render/Camera.h"
#include "engine/ui/UI.h"

namespace Rindle::View {

class ItemCarousel : public engine::Behaviour,
                     public engine::IPointerDownHandler,
                     public engine::IDragHandler,
                     public engine::IPointerUpHandler {
 public:
  static constexpr float y = -10;
  static constexpr int NoFinger = -1000;

  std::vector<engine::Ref<engine::Transform>> children;
  std::vector<engine::Ref<engine::Transform>> movingList;
  float leftX = -663;
  float rightX = 663;
  engine::Ref<engine::RectTransform> rt;
  float halfSize = 0;
  float itemWidth = 0;
  float itemHeight = 0;
  float hGap = 0;
  float startScale = 1;
  bool isSliding = false;
  int curFingerId = NoFinger;
  int curIndex = 0;
  float speed = 0;
  float lastStamp = 0;
  float pressedX = 0;
  float touchedX = 0;
  engine::Tween MoveT;
  std::vector<std::string> roomNames;
  engine::Ref<engine::Transform> tuijianItem;
  int tuijianIndex = 0;
  engine::Ref<engine::UI::Button> CloseBtn;
  engine::Ref<engine::UI::Button> OpenStart;

  void DoMove(float dx);
  void ResizeItem(engine::Transform* card);
  // The card at curIndex + offset, wrapped into the ring; null without cards.
  engine::Transform* GetWithOffset(int offset) const;
  virtual void ResetcurIndex() = 0;
  void UpEndPos(bool doClickAfterMoving);
  void UpdateCurrent();
  void PlayMove(int startIndex, int endIndex);

  void OnPointerDown(engine::PointerEventData& eventData) override;
  void OnDrag(engine::PointerEventData& eventData) override;
  void OnPointerUp(engine::PointerEventData& eventData) override;

  int count() const { return static_cast<int>(children.size()); }
  // Wraps any index into 0..n-1 (0 without cards).
  int Wrap(int index) const;
  // The distance the entry spin moves the cards.
  float spinDistance() const { return m_spin; }

  void VisitFields(engine::FieldVisitor& v) override;

 protected:
  ItemCarousel(float baseWidth, float baseHeight, float k, int pulseLoops);

  void Start() override;

  // The carousel-specific parts of the first frame: labels, listeners, the entry spin distance.
  virtual void OnFirstFrame() {}
  virtual void LogSnapRequest() {}
  // Runs the entry of roomNames[curIndex].
  virtual void DoClick() = 0;
  // RoomList looks for the centre card again before a tap after a snap.
  virtual bool resetBeforeClick() const { return false; }
  virtual bool resetAfterPlayMove() const { return false; }
  // Home: the title scene, loaded directly.
  virtual void OnOpenStart();
  void ChooseTile(int choices);
  void Pulse(engine::Transform* card);
  // Moves all cards by `distance` in `duration` s through DoMove of the increments.
  engine::Tween MoveBy(float distance, float duration);
  bool LocalPoint(const engine::PointerEventData& eventData, engine::Vector2& local) const;
  // The card's x in the carousel (its anchored x for rectangle cards).
  static float AnchoredX(engine::Transform* card);

  float m_k = 1;
  // startScale in the carousel's local units (startScale itself without a scaling canvas).
  float m_unit = 1;
  int m_pulseLoops = 2;
  float m_spin = 0;
  engine::Tween m_snap;
  engine::Tween m_spinTween;
};

}  // namespace Rindle::View
