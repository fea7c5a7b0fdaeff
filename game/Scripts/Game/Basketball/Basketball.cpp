/*
 * Runs each throw as a state machine in LateUpdate, with touchPhase as the state: a press leads to
 * Began, enough pointer travel to Ended, the impulse to Canceled, and the first falling frame back
 * to Stationary. The physics callbacks report the outcome to the AnimationPanel and bring the ball
 * back through GameReset, after either the landing fade or the out-of-view wait. isGoal links
 * those callbacks, so a ball that scored is not reported as a miss when it lands. LateUpdate does
 * nothing until SetUp has found the three components and set m_ready.
 */
#include "Scripts/Game/Basketball/Basketball.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "Scripts/Game/Basketball/AnimationPanel.h"
#include "Scripts/Game/MiniGameFrame.h"
#include "Scripts/Tools/Expand/ComponentExpand.h"
#include "Scripts/Tools/Expand/MyTools.h"
#include "engine/core/GameObject.h"
#include "engine/log/Log.h"
#include "engine/time/Time.h"
#include "engine/tween/Shortcuts.h"

namespace Rindle::Game {

namespace {
constexpr const char* kScene = "Basketball";
const MiniGameDoor& Door() { return MiniGameFrame::DoorOf(kScene); }
}  // namespace

// A swipe of (3, 4) normalises to (0.6, 0.8) and gives (0.6, 1); one of (0.5, 2.5) has x near
// 0.196 and gives (0, 1), straight up.
engine::Vector2 Basketball::ThrowVector(engine::Vector2 start, engine::Vector2 current) {
  engine::Vector2 v = current - start;
  const float length = v.magnitude();
  v = length > 1e-5f ? v / length : engine::Vector2(0, 0);
  v.y = 1;
  if (std::fabs(v.x) < StraightBelow) v.x = 0;
  return v;
}

// The scale falls from 1 at vy = force to 0.6 at vy = 0: with force 13, vy 6.5 gives 0.8. A vy
// above force keeps 1.
float Basketball::RiseScale(float vy, float force) {
  const float a = 1.0f - vy / force;
  return a >= 0 ? 1.0f - 0.4f * std::min(a, 1.0f) : 1.0f;
}

void Basketball::Start() {
  MiniGameFrame::FitMainCamera();
  MiniGameFrame::LogEvent(Door().startEvent);
  m_setUpTimer = MiniGameFrame::AfterStartDelay(MiniGameFrame::IfAlive(this, [this] { SetUp(); }));
}

void Basketball::OnDestroy() {
  m_setUpTimer.Kill();
  fallFade.Kill();
}

void Basketball::SetUp() {
  // Ends the loading panel before the component check, so a badly set up ball cannot leave the
  // panel up.
  MiniGameFrame::FinishLoading();
  rigidbody2d = gameObject()->GetComponent<engine::Rigidbody2D>();
  collider2d = gameObject()->GetComponent<engine::CircleCollider2D>();
  sr = gameObject()->GetComponent<engine::SpriteRenderer>();
  if (!rigidbody2d || !collider2d || !sr) {
    // The scene can still be left by Back; the ball simply does not play.
    engine::Log::Error("Basketball: the ball needs a Rigidbody2D, a CircleCollider2D and a SpriteRenderer");
    return;
  }
  m_ready = true;
  GameReset();
}

void Basketball::GameReset() {
  // With the collider off and simulation stopped, the ball hangs at its rest position until a
  // swipe starts the next throw.
  if (collider2d) collider2d->SetEnabled(false);
  if (rigidbody2d) rigidbody2d->SetSimulated(false);
  touchPhase = engine::TouchPhase::Stationary;
  if (rigidbody2d) rigidbody2d->SetVelocity({0, 0});
  transform()->SetLocalPosition(RestPosition());
  fallFade.Kill();
  fallFade = nullptr;
  if (sr) sr->SetColor({1, 1, 1, 1});
  transform()->SetLocalScale({1, 1, 1});
  isGoal = false;
}

void Basketball::LateUpdate() {
  if (!m_ready) return;
  using engine::TouchPhase;
  if (engine::Input::GetMouseButtonDown(0)) {
    if (touchPhase != TouchPhase::Canceled) touchPhase = TouchPhase::Began;
  } else if (engine::Input::GetMouseButtonUp(0) && touchPhase == TouchPhase::Moved) {
    touchPhase = TouchPhase::Stationary;
  }

  if (ifOutOfBorder) {
    // Presses made during this wait are dropped, because GameReset puts touchPhase back to
    // Stationary.
    if (engine::Time::realtimeSinceStartup() - startTimer < END_WAIT_DURATION) return;
    GameReset();
    ifOutOfBorder = false;
  }

  switch (touchPhase) {
    case TouchPhase::Began:
      startMousePos = ToolsByTovik::MyTools::TouchPosWithWorld();
      touchPhase = TouchPhase::Moved;
      break;
    case TouchPhase::Moved:
      currentMousePos = ToolsByTovik::MyTools::TouchPosWithWorld();
      // Only the size of the vertical travel counts, so a downward swipe also throws, and upward,
      // since ThrowVector sets y to 1.
      if (std::fabs(currentMousePos.y - startMousePos.y) > SwipeTravel) {
        rigidbody2d->SetSimulated(true);
        touchPhase = TouchPhase::Ended;
      }
      break;
    case TouchPhase::Ended:
      vector = ThrowVector(startMousePos, currentMousePos);
      rigidbody2d->AddForce(vector * FORCE, engine::ForceMode2D::Impulse);
      touchPhase = TouchPhase::Canceled;
      break;
    case TouchPhase::Canceled: {
      const float vy = rigidbody2d->velocity().y;
      const float s = RiseScale(vy, FORCE);
      transform()->SetLocalScale({s, s, s});
      // The collider comes on only once the ball falls; earlier it would hit the hoop from below.
      if (vy < 0) {
        collider2d->SetEnabled(true);
        touchPhase = TouchPhase::Stationary;
      }
      break;
    }
    case TouchPhase::Stationary:
      break;
  }
}

void Basketball::OnBecameInvisible() {
  ifOutOfBorder = true;
  startTimer = engine::Time::realtimeSinceStartup();
}

void Basketball::OnTriggerEnter2D(engine::Collider2D* other) {
  (void)other;
  // One goal per throw: isGoal stays set until GameReset clears it.
  if (isGoal) return;
  ToolsByTovik::ComponentExpand::SetZ(transform(), 1.0f);
  if (AnimationPanel* panel = AnimationPanel::Ins()) panel->Win();
  isGoal = true;
}

void Basketball::OnCollisionEnter2D(const engine::Collision2D& collision) {
  engine::GameObject* other = collision.gameObject();
  if (!other || other->name().find("Ground") == std::string::npos || !sr) return;
  // A further ground contact replaces the running fade, so only one reset is pending.
  fallFade.Kill();
  engine::Ref<Basketball> self(this);
  fallFade = engine::DOFade(sr.get(), 0.0f, FadeSeconds).OnComplete([self] {
    if (self) self->GameReset();
  });
  if (!isGoal)
    if (AnimationPanel* panel = AnimationPanel::Ins()) panel->Fail();
}

void Basketball::BackScene() {
  const MiniGameDoor& door = Door();
  // The lambda keeps its own copy of the door. The exit event below is sent outside it and does
  // not wait for the interstitial.
  MiniGameFrame::ShowInterstitial([door] {
    MiniGameFrame::LeaveTo(MiniGameFrame::WayOut(door));
    MiniGameFrame::UnLoadSound(door);
  });
  MiniGameFrame::LogEvent(door.exitEvent);
}

}  // namespace Rindle::Game
