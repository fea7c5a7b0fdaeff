#pragma once
// The ball of the ball-throwing game (scene "Basketball"). A swipe whose vertical travel passes 2
// world units throws the ball upward with an impulse of FORCE (its sideways part follows the
// swipe); while it rises it shrinks and passes through the hoop, and once it falls its collider
// is on, so it meets the rim, the hoop's trigger (a goal) and the ground (the landing: a miss
// unless the throw scored, and a 2.5 s fade that puts the ball back). A ball that leaves the
// view is put back one second of real time later.
//
// The throw state reuses the touch-phase values: Began (a press came), Moved (swiping),
// Stationary (at rest, falling or on the ground), Ended (the swipe was long enough: the next
// frame throws), Canceled (rising). Presses while the ball rises are ignored, so that every
// throw finishes its rise with its collider switched on.
#include "Scripts/Tools/Timer/Timer.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/input/Input.h"
#include "engine/math/Math.h"
#include "engine/physics2d/Physics2D.h"
#include "engine/render/Renderer.h"
#include "engine/tween/Tween.h"

namespace Rindle::Game {

class Basketball : public engine::Behaviour, public engine::ICollisionListener2D, public engine::IBecameVisible {
 public:
  engine::Vector2 startMousePos;
  engine::Vector2 currentMousePos;
  engine::TouchPhase touchPhase = engine::TouchPhase::Stationary;
  engine::Ref<engine::Rigidbody2D> rigidbody2d;
  engine::Ref<engine::CircleCollider2D> collider2d;
  float FORCE = 13.0f;
  engine::Vector2 vector;
  engine::Ref<engine::SpriteRenderer> sr;
  bool isGoal = false;
  bool ifOutOfBorder = false;
  float startTimer = 0;
  engine::Tween fallFade;

  static constexpr float END_WAIT_DURATION = 1.0f;
  static constexpr float SwipeTravel = 2.0f;
  static constexpr float StraightBelow = 0.25f;
  static constexpr float FadeSeconds = 2.5f;
  static engine::Vector3 RestPosition() { return {0.3011436f, -2.415647f, -1.0f}; }

  // The throw direction of a swipe: normalised (zero for a length of 1e-5 or less), y replaced
  // by 1, an x below 0.25 in size made 0.
  static engine::Vector2 ThrowVector(engine::Vector2 start, engine::Vector2 current);
  // The ball's scale while it rises at vertical speed vy after a launch at `force`.
  static float RiseScale(float vy, float force);

  void GameReset();
  void BackScene();

  void OnBecameInvisible() override;
  void OnTriggerEnter2D(engine::Collider2D* other) override;
  void OnCollisionEnter2D(const engine::Collision2D& collision) override;

 protected:
  void Start() override;
  void LateUpdate() override;
  void OnDestroy() override;

 private:
  void SetUp();
  bool m_ready = false;
  ToolsByTovik::Timer::Timer m_setUpTimer;
};

}  // namespace Rindle::Game
