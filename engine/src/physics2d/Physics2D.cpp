/*
 * Runs the 2D physics components on one shared Box2D world. Rigidbodies and colliders only
 * register themselves and note changes; Sync later creates, moves or rebuilds the Box2D bodies and
 * fixtures to match the transforms. A frame goes through Sync, one or more world steps, WriteBack
 * to the transforms and then Deliver, which hands out the contact events recorded on the way. Ray
 * and point queries also call Sync first, so they see transforms changed since the last step. The
 * Box2D objects are held as untyped pointers in the components, and the world object alone creates
 * and destroys them.
 */
#include "engine/physics2d/Physics2D.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>
#include <exception>
#include <map>

#include "engine/core/FrameLoop.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/log/Log.h"
#include "engine/time/Time.h"
#include "engine/vector/Triangulate.h"
#include "physics/RendererFit.h"

namespace engine {

namespace {

b2Vec2 B(Vector2 v) { return {v.x, v.y}; }
Vector2 V(const b2Vec2& v) { return {v.x, v.y}; }

// Twice the signed area of the triangle o, a, b: positive when b lies left of the line from o to
// a, zero when the three are in line.
float Cross2(Vector2 o, Vector2 a, Vector2 b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); }

// Convex hull (counter-clockwise) after welding points closer than Box2D would keep apart;
// empty when fewer than three corners or no area remain, so Box2D never sees a polygon it
// would refuse.
std::vector<Vector2> SafeHull(std::vector<Vector2> pts) {
  // Half of Box2D's slop is the distance below which its own polygon set-up merges corners, so
  // merging here first keeps the corner count known beforehand.
  const float weld = 0.5f * b2_linearSlop;
  std::vector<Vector2> unique;
  for (const Vector2& p : pts) {
    // One NaN or infinite coordinate rejects the whole outline, since it would spoil the sorting
    // and the area below.
    if (!std::isfinite(p.x) || !std::isfinite(p.y)) return {};
    bool dup = false;
    for (const Vector2& q : unique)
      if ((p - q).sqrMagnitude() < weld * weld) dup = true;
    if (!dup) unique.push_back(p);
  }
  if (unique.size() < 3) return {};
  std::sort(unique.begin(), unique.end(), [](Vector2 a, Vector2 b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
  // Monotone chain: the first pass builds the lower side left to right, the second the upper side
  // back again. Twice the point count is ample room, as a pass adds a point at most once.
  std::vector<Vector2> hull(2 * unique.size());
  size_t k = 0;
  for (size_t i = 0; i < unique.size(); ++i) {
    while (k >= 2 && Cross2(hull[k - 2], hull[k - 1], unique[i]) <= 0) --k;
    hull[k++] = unique[i];
  }
  // t protects the finished lower side: only points added by this second pass may be popped.
  for (size_t i = unique.size() - 1, t = k + 1; i > 0; --i) {
    while (k >= t && Cross2(hull[k - 2], hull[k - 1], unique[i - 1]) <= 0) --k;
    hull[k++] = unique[i - 1];
  }
  // The second pass ends on the starting point, so the last entry repeats the first. The unit
  // square leaves k = 5 and keeps (0,0), (1,0), (1,1), (0,1).
  hull.resize(k > 0 ? k - 1 : 0);
  if (hull.size() < 3) return {};
  float area = 0;
  for (size_t i = 0; i < hull.size(); ++i) {
    const Vector2& a = hull[i];
    const Vector2& b = hull[(i + 1) % hull.size()];
    // The sum is twice the area (2 for a unit square), hence the halving in the test below.
    area += a.x * b.y - b.x * a.y;
  }
  if (area * 0.5f < 1e-5f) return {};
  return hull;
}

// Accepts either winding, since SafeHull reorders the corners later; what matters is that the
// turns all go the same way. Corners in a straight line are skipped, and an outline with nothing
// but those is not convex.
bool IsConvex(const std::vector<Vector2>& p) {
  if (p.size() < 3) return false;
  int sign = 0;
  for (size_t i = 0; i < p.size(); ++i) {
    float c = Cross2(p[i], p[(i + 1) % p.size()], p[(i + 2) % p.size()]);
    if (std::fabs(c) < 1e-9f) continue;
    int s = c > 0 ? 1 : -1;
    if (sign == 0) sign = s;
    else if (s != sign) return false;
  }
  return sign != 0;
}

Vector2 ClosestOnSegment(Vector2 p, Vector2 a, Vector2 b) {
  Vector2 ab = b - a;
  float len2 = ab.sqrMagnitude();
  if (len2 <= 0) return a;
  // Clamping keeps the foot of the perpendicular on the segment. For p = (3,1) and the segment
  // (0,0) to (2,0), t is 6 / 4 = 1.5, cut to 1, so the end (2,0) is returned.
  float t = Mathf::Clamp01(Vector2::Dot(p - a, ab) / len2);
  return a + ab * t;
}

// Position and turn without scale, just as a Box2D body has them. Scale is baked into the pieces
// instead, so lengths are the same in local and world space, which ClosestPoint relies on.
struct Pose {
  Vector2 pos;
  float angle = 0;  // radians
  float z = 0;
  Vector2 ToWorld(Vector2 local) const {
    float c = std::cos(angle), s = std::sin(angle);
    return {pos.x + c * local.x - s * local.y, pos.y + s * local.x + c * local.y};
  }
  Vector2 ToLocal(Vector2 world) const {
    float c = std::cos(angle), s = std::sin(angle);
    Vector2 d = world - pos;
    return {c * d.x + s * d.y, -s * d.x + c * d.y};
  }
};

Pose PoseOf(const Transform* t) {
  Pose p;
  if (!t) return p;
  Vector3 w = t->position();
  p.pos = {w.x, w.y};
  p.z = w.z;
  // The turn about z, read straight from the quaternion (cheaper than full Euler angles).
  Quaternion q = t->rotation();
  // The result lies between -pi and pi. A quarter turn has w = z = 0.7071, giving atan2(1, 0) = pi
  // / 2.
  p.angle = std::atan2(2 * (q.w * q.z + q.x * q.y), 1 - 2 * (q.y * q.y + q.z * q.z));
  return p;
}

Vector2 Scale2(const Transform* t) {
  if (!t) return {1, 1};
  Vector3 s = t->lossyScale();
  return {s.x, s.y};
}

bool Alive(const Object* o) { return o && !o->isDestroying(); }

}  // namespace

// Owns the Box2D world and keeps it in step with the components. The lists hold plain pointers,
// which stay valid because constructors add and destructors remove their own entry. Contact
// callbacks fill events during a step or while fixtures are destroyed, and Deliver empties it
// afterwards.
struct Physics2DWorld : public b2ContactListener {
  b2World world{b2Vec2(0.0f, -9.81f)};
  std::vector<Rigidbody2D*> bodies;
  std::vector<Collider2D*> colliders;
  // Bumped whenever a Rigidbody2D is made or destroyed (colliders cache their body by it).
  uint64_t bodyGeneration = 1;
  // Bumped whenever a fixture's box may have changed (bodies made, moved, stepped, fixtures
  // rebuilt); endless rays keep the boxes they measure against until then.
  uint64_t worldVersion = 1, boxesVersion = 0;
  std::vector<b2AABB> boxes;
  int hookId = 0;
  bool autoSimulation = true;

  enum class Kind { TriggerEnter, TriggerExit, CollisionEnter, CollisionExit };
  // Holds references rather than plain pointers because either collider may be gone by the time
  // the event is delivered. Contact points and velocities are copied, as Box2D's contact does not
  // outlast the callback in a usable state.
  struct Event {
    Kind kind;
    Ref<Collider2D> a, b;
    std::vector<ContactPoint2D> contacts;  // normal from a towards b
    Vector2 velA, velB;
  };
  std::vector<Event> events;
  // Counts the fixture pairs now touching between two colliders, and remembers whether the pair
  // began as a trigger so that its exit is reported the same way.
  struct PairState {
    int touching = 0;
    bool trigger = false;
  };
  // Keyed by the two instance IDs, smaller first, so a pair is found whichever way round Box2D
  // reports it.
  std::map<std::pair<int, int>, PairState> pairs;

  static Physics2DWorld& Get() {
    // Never destroyed: components may outlive static destruction at exit.
    static Physics2DWorld* w = new Physics2DWorld();
    return *w;
  }

  Physics2DWorld() {
    world.SetContactListener(this);
    world.SetAllowSleeping(true);
    InstallHook();
  }

  void InstallHook() {
    // Removing the earlier hook first keeps a second call from stepping the world twice per frame.
    if (hookId != 0) FrameLoop::Unregister(hookId);
    hookId = FrameLoop::Register(
        FramePhase::Physics, 0,
        [] {
          Physics2DWorld& w = Get();
          if (w.autoSimulation) w.Simulate(Time::deltaTime());
        },
        "physics2d");
  }

  // Reads back the collider pointer that BuildFixtures stored in the fixture's user data.
  static Collider2D* Of(b2Fixture* f) { return reinterpret_cast<Collider2D*>(f->GetUserData().pointer); }

  // --- contact callbacks: record only; nothing is created or destroyed here ---
  void BeginContact(b2Contact* contact) override { Record(contact, true); }
  void EndContact(b2Contact* contact) override { Record(contact, false); }

  // Turns fixture contacts into collider events. If two triangles of one polygon collider land on
  // a box, the count goes 1, 2 and only the first makes an enter; on leaving it goes 1, 0 and only
  // the last makes an exit. Box2D also reports the end of a contact when a touching fixture is
  // destroyed, so exits can arise during Sync as well as during a step.
  void Record(b2Contact* contact, bool begin) {
    Collider2D* ca = Of(contact->GetFixtureA());
    Collider2D* cb = Of(contact->GetFixtureB());
    if (!ca || !cb || ca == cb) return;
    int ia = ca->GetInstanceID(), ib = cb->GetInstanceID();
    std::pair<int, int> key = ia < ib ? std::make_pair(ia, ib) : std::make_pair(ib, ia);
    bool trigger = contact->GetFixtureA()->IsSensor() || contact->GetFixtureB()->IsSensor();
    Event e;
    if (begin) {
      PairState& st = pairs[key];
      // A collider made of several fixtures touches once per pair of colliders.
      if (st.touching++ > 0) return;
      st.trigger = trigger;
      e.kind = trigger ? Kind::TriggerEnter : Kind::CollisionEnter;
    } else {
      auto it = pairs.find(key);
      if (it == pairs.end()) return;
      if (--it->second.touching > 0) return;
      trigger = it->second.trigger;
      pairs.erase(it);
      e.kind = trigger ? Kind::TriggerExit : Kind::CollisionExit;
    }
    e.a = ca;
    e.b = cb;
    if (!trigger) {
      b2WorldManifold wm;
      contact->GetWorldManifold(&wm);
      int n = contact->GetManifold()->pointCount;
      // Only the manifold's own point count is copied; an exit may well have none, and the
      // remaining slots of the world manifold hold nothing useful.
      for (int i = 0; i < n; ++i) e.contacts.push_back({V(wm.points[i]), V(wm.normal)});
      // Taken now because the solver can change both velocities before the event is delivered.
      e.velA = V(contact->GetFixtureA()->GetBody()->GetLinearVelocity());
      e.velB = V(contact->GetFixtureB()->GetBody()->GetLinearVelocity());
    }
    events.push_back(std::move(e));
  }

  // --- bodies ---
  void CreateBody(Rigidbody2D* rb) {
    ++worldVersion;
    Pose p = PoseOf(rb->transform());
    b2BodyDef def;
    def.type = rb->m_bodyType == RigidbodyType2D::Dynamic     ? b2_dynamicBody
               : rb->m_bodyType == RigidbodyType2D::Kinematic ? b2_kinematicBody
                                                                : b2_staticBody;
    def.position = B(p.pos);
    def.angle = p.angle;
    def.linearVelocity = B(rb->m_velocity);
    // The component speaks in degrees per second, Box2D in radians.
    def.angularVelocity = rb->m_angularVelocity * Mathf::Deg2Rad;
    def.gravityScale = rb->m_gravityScale;
    def.linearDamping = rb->m_drag;
    def.angularDamping = rb->m_angularDrag;
    def.fixedRotation = rb->m_freezeRotation;
    def.enabled = rb->m_simulated;
    def.userData.pointer = reinterpret_cast<uintptr_t>(rb);
    b2Body* body = world.CreateBody(&def);
    rb->m_body = body;
    // Records the pose the body was given, so Sync does not take the same transform for a later
    // move.
    rb->m_syncedPos = p.pos;
    rb->m_syncedAngle = p.angle;
    // The mass must be set before the stored pushes are applied, since Box2D divides an impulse by
    // the mass at once: an impulse of 4 on mass 2 adds a speed of 2.
    UpdateMass(rb);
    if (rb->m_pendingForce.sqrMagnitude() > 0) body->ApplyForceToCenter(B(rb->m_pendingForce), true);
    if (rb->m_pendingImpulse.sqrMagnitude() > 0) body->ApplyLinearImpulseToCenter(B(rb->m_pendingImpulse), true);
    if (rb->m_pendingTorque != 0) body->ApplyTorque(rb->m_pendingTorque, true);
    if (rb->m_pendingAngularImpulse != 0) body->ApplyAngularImpulse(rb->m_pendingAngularImpulse, true);
    // Cleared so that a body created again later does not receive the same pushes a second time.
    rb->m_pendingForce = rb->m_pendingImpulse = Vector2::zero();
    rb->m_pendingTorque = rb->m_pendingAngularImpulse = 0;
  }

  void DestroyBody(Rigidbody2D* rb) {
    b2Body* body = static_cast<b2Body*>(rb->m_body);
    if (!body) return;
    ++worldVersion;
    // Velocities are saved in the component, so a body that is disabled and enabled again carries
    // on at the speed it had.
    rb->m_velocity = V(body->GetLinearVelocity());
    rb->m_angularVelocity = body->GetAngularVelocity() * Mathf::Rad2Deg;
    WakeTouching(body);
    // Destroying the body frees its fixtures too, so each collider on it must drop its pointers.
    // Marking them dirty makes the next Sync build them again elsewhere.
    for (Collider2D* c : colliders)
      if (c->m_body == body) {
        c->m_fixtures.clear();
        c->m_body = nullptr;
        c->m_dirty = true;
      }
    world.DestroyBody(body);
    rb->m_body = nullptr;
  }

  // The body keeps the mass it was given whatever its colliders' areas; the fixtures only
  // decide the centre and the shape of the inertia.
  void UpdateMass(Rigidbody2D* rb) {
    b2Body* body = static_cast<b2Body*>(rb->m_body);
    if (!body || body->GetType() != b2_dynamicBody) return;
    // Lets Box2D work out mass, centre and inertia from the fixtures' densities and areas first;
    // the values are then scaled to the wanted mass. Box2D does this reset by itself whenever a
    // fixture is added or removed, so this method must run after each such change.
    body->ResetMassData();
    b2MassData md;
    body->GetMassData(&md);
    float m = rb->m_mass > 0 ? rb->m_mass : 1.0f;
    float c2 = b2Dot(md.center, md.center);
    if (md.mass > 0) {
      // Box2D gives inertia about the body's origin. It is moved to the centre of mass, scaled,
      // and moved back. With a fixture mass of 4, a central inertia of 2 and a wanted mass of 2,
      // the central inertia becomes 1, and 2 * c2 is added again.
      float iCenter = md.I - md.mass * c2;
      md.I = iCenter * (m / md.mass) + m * c2;
    } else {
      // Without fixtures of any density there is no shape to take inertia from, so the mass sits
      // at the body's origin.
      md.center.SetZero();
      md.I = 0;
    }
    md.mass = m;
    body->SetMassData(&md);
  }

  // Bodies resting on a shape that goes away must fall: Box2D leaves them asleep.
  static void WakeTouching(b2Body* body) {
    if (!body) return;
    for (b2ContactEdge* e = body->GetContactList(); e; e = e->next) e->other->SetAwake(true);
    if (body->GetType() != b2_staticBody) body->SetAwake(true);
  }

  // Takes a collider out of the world. Fixtures on a rigidbody's body are removed one by one
  // because the body stays; a static body of the collider's own is destroyed whole, and its
  // fixtures go with it.
  void DestroyFixtures(Collider2D* c) {
    ++worldVersion;
    b2Body* body = static_cast<b2Body*>(c->m_body);
    WakeTouching(body);
    if (body && body != c->m_ownBody) {
      for (void* f : c->m_fixtures) body->DestroyFixture(static_cast<b2Fixture*>(f));
      // Box2D leaves a body without fixtures massless, which gravity would not move.
      if (auto* rb = reinterpret_cast<Rigidbody2D*>(body->GetUserData().pointer)) UpdateMass(rb);
    }
    c->m_fixtures.clear();
    c->m_body = nullptr;
    if (c->m_ownBody) {
      world.DestroyBody(static_cast<b2Body*>(c->m_ownBody));
      c->m_ownBody = nullptr;
    }
  }

  // Adds fixtures without removing earlier ones, so the caller must clear those first. Pieces that
  // Box2D could not take are left out: a radius that is not positive and finite, a hull that is
  // empty or has too many corners, or an edge shorter than the slop.
  void BuildFixtures(Collider2D* c, b2Body* body, Vector2 scale) {
    std::vector<Collider2D::Piece> pieces;
    c->BuildPieces(scale, pieces);
    for (const Collider2D::Piece& piece : pieces) {
      b2FixtureDef fd;
      // The shapes may live on the stack because CreateFixture copies the one it is given.
      b2CircleShape circle;
      b2PolygonShape poly;
      b2EdgeShape edge;
      if (piece.kind == Collider2D::Piece::Circle) {
        if (!(piece.radius > 0) || !std::isfinite(piece.radius)) continue;
        circle.m_p = B(piece.center);
        circle.m_radius = piece.radius;
        fd.shape = &circle;
      } else if (piece.kind == Collider2D::Piece::Polygon) {
        std::vector<Vector2> hull = SafeHull(piece.points);
        if (hull.empty() || hull.size() > b2_maxPolygonVertices) continue;
        std::vector<b2Vec2> pts;
        for (const Vector2& v : hull) pts.push_back(B(v));
        poly.Set(pts.data(), static_cast<int32>(pts.size()));
        fd.shape = &poly;
      } else {
        if (piece.points.size() != 2 || (piece.points[1] - piece.points[0]).sqrMagnitude() < b2_linearSlop * b2_linearSlop)
          continue;
        edge.SetTwoSided(B(piece.points[0]), B(piece.points[1]));
        fd.shape = &edge;
      }
      fd.density = c->m_density;
      fd.friction = c->m_material.friction;
      fd.restitution = c->m_material.bounciness;
      fd.isSensor = c->m_isTrigger;
      fd.userData.pointer = reinterpret_cast<uintptr_t>(c);
      c->m_fixtures.push_back(body->CreateFixture(&fd));
    }
    if (body->GetType() != b2_staticBody) body->SetAwake(true);
    // Recorded even if no piece was usable, so such a collider is not rebuilt on every Sync until
    // something about it changes.
    c->m_body = body;
    c->m_builtScale = scale;
    c->m_dirty = false;
  }

  static bool Wanted(const Behaviour* b) {
    const GameObject* go = b->gameObject();
    return Alive(b) && go && Alive(go) && b->isActiveAndEnabled();
  }

  // Brings the Box2D world up to date with the components. Bodies come first because colliders
  // attach to them; masses come last because adding fixtures resets them. Exit events recorded
  // here wait for the next Deliver.
  void Sync() {
    for (Rigidbody2D* rb : bodies) {
      bool want = Wanted(rb);
      if (want && !rb->m_body) CreateBody(rb);
      else if (!want && rb->m_body) DestroyBody(rb);
      b2Body* body = static_cast<b2Body*>(rb->m_body);
      // A transform whose world stamp is unchanged has not moved: no pose to compare.
      const uint64_t stamp = rb->transform()->worldStamp();
      if (body && stamp != rb->m_syncedStamp) {
        Pose p = PoseOf(rb->transform());
        // The limits are 0.00001 units (squared in the test) and a millionth of a radian. A
        // smaller move leaves the synced pose alone, so slow creeping still adds up: two moves of
        // 0.000006 pass the limit at the second.
        if ((p.pos - rb->m_syncedPos).sqrMagnitude() > 1e-10f || std::fabs(p.angle - rb->m_syncedAngle) > 1e-6f) {
          body->SetTransform(B(p.pos), p.angle);
          body->SetAwake(true);
          ++worldVersion;
          rb->m_syncedPos = p.pos;
          rb->m_syncedAngle = p.angle;
        }
      }
      // Zero while there is no body, so that a later body is compared with its transform again.
      rb->m_syncedStamp = body ? stamp : 0;
    }
    std::vector<Rigidbody2D*> reshaped;
    for (Collider2D* c : colliders) {
      if (!Wanted(c)) {
        if (c->m_body || c->m_ownBody) DestroyFixtures(c);
        c->m_syncedStamp = 0;
        continue;
      }
      Rigidbody2D* rb = c->attachedRigidbody();
      // A rigidbody that is disabled has no body, so its collider falls through to a static body
      // of its own, as a collider without any rigidbody does.
      b2Body* target = rb ? static_cast<b2Body*>(rb->m_body) : nullptr;
      const uint64_t stamp = c->transform()->worldStamp();
      const bool moved = stamp != c->m_syncedStamp || c->m_dirty;
      c->m_syncedStamp = stamp;
      // Reading the scale is skipped while nothing moved; reusing the built scale makes the
      // comparison below come out equal.
      Vector2 scale = moved ? Scale2(c->transform()) : c->m_builtScale;
      int layer = c->gameObject()->layer();
      if (target && c->m_ownBody) DestroyFixtures(c);  // a body arrived: leave the static one
      if (!target) {
        // An unmoved collider reuses its stored pose, which also makes the move test below fail
        // without asking the transform.
        Pose p = moved || !c->m_ownBody ? PoseOf(c->transform()) : Pose{c->m_syncedPos, c->m_syncedAngle};
        if (!c->m_ownBody) {
          b2BodyDef def;
          def.type = b2_staticBody;
          def.position = B(p.pos);
          def.angle = p.angle;
          c->m_ownBody = world.CreateBody(&def);
          ++worldVersion;
          c->m_syncedPos = p.pos;
          c->m_syncedAngle = p.angle;
          // A new body has no fixtures yet, so a build is forced.
          c->m_dirty = true;
        } else if ((p.pos - c->m_syncedPos).sqrMagnitude() > 1e-10f || std::fabs(p.angle - c->m_syncedAngle) > 1e-6f) {
          static_cast<b2Body*>(c->m_ownBody)->SetTransform(B(p.pos), p.angle);
          ++worldVersion;
          c->m_syncedPos = p.pos;
          c->m_syncedAngle = p.angle;
        }
        target = static_cast<b2Body*>(c->m_ownBody);
      }
      // Moving alone never leads here, as the body carries its fixtures along. A changed scale
      // does, because scale is baked into the shapes. Rebuilding a touching collider ends its
      // contacts, so listeners get an exit and, if it still touches at the next step, a new enter.
      bool rebuild = c->m_dirty || c->m_body != target || (scale - c->m_builtScale).sqrMagnitude() > 1e-12f ||
                     layer != c->m_builtLayer;
      if (!rebuild) continue;
      if (b2Body* old = static_cast<b2Body*>(c->m_body)) {
        WakeTouching(old);
        for (void* f : c->m_fixtures) old->DestroyFixture(static_cast<b2Fixture*>(f));
      }
      c->m_fixtures.clear();
      ++worldVersion;
      BuildFixtures(c, target, scale);
      c->m_builtLayer = layer;
      if (rb && target == rb->m_body) reshaped.push_back(rb);
    }
    // Done after all colliders, so the centre and inertia take in the complete set of fixtures. A
    // body with two rebuilt colliders is listed twice, which repeats the work but gives the same
    // result.
    for (Rigidbody2D* rb : reshaped) UpdateMass(rb);
  }

  // Copies the simulated poses to the transforms. Static, disabled and sleeping bodies are passed
  // over, so transforms at rest are not written and keep their world stamp.
  void WriteBack() {
    for (Rigidbody2D* rb : bodies) {
      b2Body* body = static_cast<b2Body*>(rb->m_body);
      if (!body || !body->IsEnabled() || body->GetType() == b2_staticBody || !body->IsAwake()) continue;
      Transform* t = rb->transform();
      Vector2 p = V(body->GetPosition());
      float angle = body->GetAngle();
      Vector3 cur = t->position();
      // The simulation knows nothing of depth, so the transform's own z is kept.
      t->SetPosition({p.x, p.y, cur.z});
      // Rotation is written only if it changed, which spares the tilt about x and y a needless
      // trip through Euler angles.
      if (std::fabs(angle - rb->m_syncedAngle) > 1e-6f) {
        Vector3 e = t->eulerAngles();
        t->SetRotation(Quaternion::Euler(e.x, e.y, angle * Mathf::Rad2Deg));
      }
      Pose back = PoseOf(t);
      rb->m_syncedPos = back.pos;
      rb->m_syncedAngle = back.angle;
      // Keep the body on the transform's own rounding so the next sync sees no teleport.
      if ((back.pos - p).sqrMagnitude() > 1e-10f || std::fabs(back.angle - angle) > 1e-6f) {
        rb->m_syncedPos = p;
        rb->m_syncedAngle = angle;
      }
    }
  }

  // Advances the world by dt. With a zero, negative or non-finite dt no step is taken, but Sync
  // still applies changes and waiting events are still delivered.
  void Simulate(float dt) {
    Sync();
    if (dt > 0 && std::isfinite(dt)) {
      // Caps the catch-up after a long frame at 15 steps; time beyond a quarter of a second is
      // dropped.
      dt = std::min(dt, 0.25f);
      // The small extra keeps rounding from splitting an exact 1/60 frame in two. A dt of 0.05
      // gives a quotient just under 3, so three steps of 0.0167.
      const float maxStep = 1.0f / 60.0f + 1e-6f;
      int steps = std::max(1, static_cast<int>(std::ceil(dt / maxStep)));
      // The last two arguments are Box2D's velocity and position iterations per step.
      for (int i = 0; i < steps; ++i) world.Step(dt / steps, 8, 3);
      ++worldVersion;
      WriteBack();
    }
    Deliver();
  }

  void Deliver() {
    std::vector<Event> batch;
    // Swapped out first because a listener may run a query or destroy a collider, which can add
    // events. Those go to the emptied list and wait for the next delivery instead of disturbing
    // this loop.
    batch.swap(events);
    for (Event& e : batch) {
      DeliverTo(e, e.a, e.b, false);
      DeliverTo(e, e.b, e.a, true);
    }
  }

  // Notifies the listeners on one side of the pair. An enter is dropped if the other collider has
  // gone in the meantime, while an exit is still sent, so that listeners can undo what they began;
  // the other collider may then be null.
  void DeliverTo(const Event& e, const Ref<Collider2D>& self, const Ref<Collider2D>& other, bool selfIsB) {
    Collider2D* me = self.get();
    if (!me || !me->gameObject() || me->gameObject()->isDestroying()) return;
    Collider2D* them = other.get();
    bool enter = e.kind == Kind::TriggerEnter || e.kind == Kind::CollisionEnter;
    if (enter && (!them || them->isDestroying())) return;
    Ref<GameObject> go = me->gameObject();
    // Listeners are kept as references because one callback may destroy the components still to be
    // called.
    std::vector<Ref<Component>> targets;
    for (ICollisionListener2D* l : go->GetComponents<ICollisionListener2D>())
      if (auto* comp = dynamic_cast<Component*>(l)) targets.emplace_back(comp);
    Collision2D col;
    if (e.kind == Kind::CollisionEnter || e.kind == Kind::CollisionExit) {
      // Seen from the receiver: the plain members describe the other object, the m_other ones the
      // receiver itself.
      col.m_collider = other;
      col.m_otherCollider = self;
      col.m_rigidbody = them ? them->attachedRigidbody() : nullptr;
      col.m_otherRigidbody = me->attachedRigidbody();
      Vector2 vSelf = selfIsB ? e.velB : e.velA, vOther = selfIsB ? e.velA : e.velB;
      // The other's velocity as seen by the receiver: moving at (3,0) into something at rest gives
      // (-3,0).
      col.m_relativeVelocity = vOther - vSelf;
      for (ContactPoint2D cp : e.contacts) {
        // Box2D's normal points from A to B; the receiver sees it coming from the other.
        if (!selfIsB) cp.normal = -cp.normal;
        col.m_contacts.push_back(cp);
      }
    }
    for (const Ref<Component>& target : targets) {
      Component* comp = target.get();
      if (!comp || comp->isDestroying() || !go) break;
      auto* l = dynamic_cast<ICollisionListener2D*>(comp);
      if (!l) continue;
      // A listener that throws a standard exception is logged, and the remaining ones are still
      // called.
      try {
        switch (e.kind) {
          case Kind::TriggerEnter: l->OnTriggerEnter2D(other.get()); break;
          case Kind::TriggerExit: l->OnTriggerExit2D(other.get()); break;
          case Kind::CollisionEnter: l->OnCollisionEnter2D(col); break;
          case Kind::CollisionExit: l->OnCollisionExit2D(col); break;
        }
      } catch (const std::exception& ex) {
        Log::Error(std::string("Physics notice to ") + (go ? go->transform()->GetPath() : std::string("?")) +
                   " failed: " + ex.what());
      }
    }
  }

  // --- queries ---
  struct Candidate {
    Collider2D* collider;
    float fraction;
    Vector2 point, normal;
  };

  static bool LayerOk(const Collider2D* c, int mask) {
    const GameObject* go = c->gameObject();
    if (!go) return false;
    int layer = go->layer();
    return layer >= 0 && layer < 32 && (mask & (1 << layer)) != 0;
  }

  // Finds the colliders containing a point. It does not call Sync, so callers must have done so.
  // The tiny box only gathers candidates from Box2D's tree; TestPoint then decides exactly. Edges
  // enclose no area and are not found.
  std::vector<Collider2D*> PointQuery(Vector2 point, int mask) {
    struct Cb : b2QueryCallback {
      b2Vec2 p;
      int mask;
      std::vector<Collider2D*> out;
      bool ReportFixture(b2Fixture* f) override {
        Collider2D* c = Of(f);
        // A collider built from several fixtures is listed once, even if the point lies on a
        // border shared by two of them.
        if (c && LayerOk(c, mask) && f->TestPoint(p) && std::find(out.begin(), out.end(), c) == out.end())
          out.push_back(c);
        return true;
      }
    } cb;
    cb.p = B(point);
    cb.mask = mask;
    b2AABB box;
    box.lowerBound = cb.p - b2Vec2(1e-4f, 1e-4f);
    box.upperBound = cb.p + b2Vec2(1e-4f, 1e-4f);
    world.QueryAABB(&cb, box);
    // Stable across runs: creation order.
    std::sort(cb.out.begin(), cb.out.end(),
              [](Collider2D* a, Collider2D* b) { return a->GetInstanceID() < b->GetInstanceID(); });
    return cb.out;
  }

  // Returns at most one hit per collider, nearest first, starting with those that contain the
  // origin. A missing direction, a non-finite origin, or a negative or NaN distance gives no hits.
  std::vector<RaycastHit2D> Cast(Vector2 origin, Vector2 direction, float distance, int mask) {
    std::vector<RaycastHit2D> hits;
    Sync();
    Vector2 dir = direction.normalized();
    if (dir.sqrMagnitude() == 0 || !std::isfinite(origin.x) || !std::isfinite(origin.y) || std::isnan(distance) ||
        distance < 0)
      return hits;
    auto makeHit = [&](Collider2D* c, Vector2 point, Vector2 normal, float dist, float fraction) {
      RaycastHit2D h;
      h.collider = c;
      h.point = point;
      h.normal = normal;
      h.distance = dist;
      h.fraction = fraction;
      h.rigidbody = c->attachedRigidbody();
      h.transform = c->transform();
      return h;
    };
    // Queries start in colliders: a shape containing the origin is hit there.
    std::vector<Collider2D*> inside = PointQuery(origin, mask);
    for (Collider2D* c : inside) hits.push_back(makeHit(c, origin, -dir, 0, 0));

    // Box2D casts along a segment with two ends, so an endless ray needs a real length.
    float length = distance;
    if (!std::isfinite(length)) {
      // An endless ray is cast to just beyond the farthest fixture, keeping Box2D's fraction
      // precise instead of dividing a huge segment.
      if (boxesVersion != worldVersion) {
        boxes.clear();
        for (b2Body* b = world.GetBodyList(); b; b = b->GetNext()) {
          if (!b->IsEnabled()) continue;  // no proxies, and out of every query
          for (b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext())
            for (int i = 0; i < f->GetShape()->GetChildCount(); ++i) boxes.push_back(f->GetAABB(i));
        }
        boxesVersion = worldVersion;
      }
      // The farthest corner of each box, by squared distance; one root at the end.
      float far2 = 0;
      for (const b2AABB& a : boxes) {
        // For an origin at (0,0) and a box from (3,-1) to (4,2), dx is 4 and dy is 2, so far2 is
        // 20 and the ray becomes about 5.47 long.
        float dx = std::max(std::fabs(a.lowerBound.x - origin.x), std::fabs(a.upperBound.x - origin.x));
        float dy = std::max(std::fabs(a.lowerBound.y - origin.y), std::fabs(a.upperBound.y - origin.y));
        far2 = std::max(far2, dx * dx + dy * dy);
      }
      length = std::sqrt(far2) + 1.0f;
    }
    // Box2D needs a segment of some length; a ray of distance 0 ends with the colliders around its
    // origin.
    if (length <= 0) return hits;
    struct Cb : b2RayCastCallback {
      int mask;
      std::vector<Candidate> out;
      float ReportFixture(b2Fixture* f, const b2Vec2& point, const b2Vec2& normal, float fraction) override {
        Collider2D* c = Of(f);
        if (c && LayerOk(c, mask)) out.push_back({c, fraction, V(point), V(normal)});
        // Returning 1 tells Box2D to go on with the full ray, so every fixture along it is
        // reported, in no particular order.
        return 1.0f;
      }
    } cb;
    cb.mask = mask;
    b2Vec2 p1 = B(origin), p2 = B(origin + dir * length);
    world.RayCast(&cb, p1, p2);
    // Sorting before the duplicate check below makes the entry kept for a collider its nearest
    // one.
    std::sort(cb.out.begin(), cb.out.end(), [](const Candidate& a, const Candidate& b) {
      if (a.fraction != b.fraction) return a.fraction < b.fraction;
      return a.collider->GetInstanceID() < b.collider->GetInstanceID();
    });
    for (const Candidate& c : cb.out) {
      bool seen = false;
      for (const RaycastHit2D& h : hits) seen = seen || h.collider == c.collider;
      if (seen) continue;
      float dist = c.fraction * length;
      // Box2D's fraction refers to the segment actually cast. It is expressed against the
      // requested distance when that is finite; an endless ray has none, so the fraction of the
      // shortened segment is passed on.
      float fraction = std::isfinite(distance) && distance > 0 ? dist / distance : c.fraction;
      hits.push_back(makeHit(c.collider, c.point, c.normal, dist, fraction));
    }
    return hits;
  }
};

// ---- Collision2D ------------------------------------------------------------------------------

GameObject* Collision2D::gameObject() const {
  Collider2D* c = m_collider.get();
  return c ? c->gameObject() : nullptr;
}

Transform* Collision2D::transform() const {
  Collider2D* c = m_collider.get();
  return c ? c->transform() : nullptr;
}

// ---- Rigidbody2D ------------------------------------------------------------------------------

namespace {
b2Body* BodyOf(const Rigidbody2D*, void* p) { return static_cast<b2Body*>(p); }
}  // namespace

// Only registers the component; the Box2D body is made by the next Sync that finds it active. The
// new generation makes colliders look up their rigidbody again.
Rigidbody2D::Rigidbody2D() {
  auto& w = Physics2DWorld::Get();
  ++w.bodyGeneration;
  m_index = w.bodies.size();
  w.bodies.push_back(this);
}

Rigidbody2D::~Rigidbody2D() {
  auto& w = Physics2DWorld::Get();
  ++w.bodyGeneration;
  // Must come before the entry is removed: it detaches the colliders, which would otherwise keep
  // pointers to a destroyed body.
  w.DestroyBody(this);
  if (m_index < w.bodies.size() && w.bodies[m_index] == this) {
    w.bodies[m_index] = w.bodies.back();
    w.bodies[m_index]->m_index = m_index;
    w.bodies.pop_back();
  }
}

void Rigidbody2D::SetBodyType(RigidbodyType2D type) {
  m_bodyType = type;
  if (b2Body* b = BodyOf(this, m_body)) {
    b->SetType(type == RigidbodyType2D::Dynamic     ? b2_dynamicBody
               : type == RigidbodyType2D::Kinematic ? b2_kinematicBody
                                                    : b2_staticBody);
    // Box2D recomputes the mass from the fixtures when the type changes, so the component's own
    // mass has to be put back.
    Physics2DWorld::Get().UpdateMass(this);
  }
}

void Rigidbody2D::SetSimulated(bool simulated) {
  m_simulated = simulated;
  if (b2Body* b = BodyOf(this, m_body)) {
    b->SetEnabled(simulated);
    // Enabling or disabling adds or removes the body's boxes in Box2D, so the boxes kept for
    // endless rays are out of date.
    ++Physics2DWorld::Get().worldVersion;
  }
}

// While a body exists, it holds the true velocity; the field is only what to start with and what
// was saved when the last body went.
Vector2 Rigidbody2D::velocity() const {
  if (b2Body* b = BodyOf(this, m_body)) return V(b->GetLinearVelocity());
  return m_velocity;
}

void Rigidbody2D::SetVelocity(Vector2 v) {
  m_velocity = v;
  if (b2Body* b = BodyOf(this, m_body)) b->SetLinearVelocity(B(v));
}

float Rigidbody2D::angularVelocity() const {
  if (b2Body* b = BodyOf(this, m_body)) return b->GetAngularVelocity() * Mathf::Rad2Deg;
  return m_angularVelocity;
}

void Rigidbody2D::SetAngularVelocity(float degreesPerSecond) {
  m_angularVelocity = degreesPerSecond;
  if (b2Body* b = BodyOf(this, m_body)) b->SetAngularVelocity(degreesPerSecond * Mathf::Deg2Rad);
}

void Rigidbody2D::SetMass(float mass) {
  // The negated comparison also catches NaN. The previous mass stays in force.
  if (!(mass > 0) || !std::isfinite(mass)) {
    Log::Warning("Rigidbody2D mass must be positive; " + std::to_string(mass) + " ignored");
    return;
  }
  m_mass = mass;
  Physics2DWorld::Get().UpdateMass(this);
}

void Rigidbody2D::SetGravityScale(float scale) {
  m_gravityScale = scale;
  if (b2Body* b = BodyOf(this, m_body)) b->SetGravityScale(scale);
}

void Rigidbody2D::SetDrag(float drag) {
  m_drag = drag;
  if (b2Body* b = BodyOf(this, m_body)) b->SetLinearDamping(drag);
}

void Rigidbody2D::SetAngularDrag(float drag) {
  m_angularDrag = drag;
  if (b2Body* b = BodyOf(this, m_body)) b->SetAngularDamping(drag);
}

void Rigidbody2D::SetFreezeRotation(bool freeze) {
  m_freezeRotation = freeze;
  if (b2Body* b = BodyOf(this, m_body)) {
    b->SetFixedRotation(freeze);  // resets the mass data
    Physics2DWorld::Get().UpdateMass(this);
  }
}

// Before the body exists, pushes are summed and CreateBody applies them. Afterwards they go to the
// centre of mass, so they cause no turning, and they wake a sleeping body. Non-finite values are
// ignored, as they would spoil the body's motion.
void Rigidbody2D::AddForce(Vector2 force, ForceMode2D mode) {
  if (!std::isfinite(force.x) || !std::isfinite(force.y)) return;
  b2Body* b = BodyOf(this, m_body);
  if (!b) {
    (mode == ForceMode2D::Impulse ? m_pendingImpulse : m_pendingForce) += force;
    return;
  }
  if (mode == ForceMode2D::Impulse) b->ApplyLinearImpulseToCenter(B(force), true);
  else b->ApplyForceToCenter(B(force), true);
}

void Rigidbody2D::AddTorque(float torque, ForceMode2D mode) {
  if (!std::isfinite(torque)) return;
  b2Body* b = BodyOf(this, m_body);
  if (!b) {
    (mode == ForceMode2D::Impulse ? m_pendingAngularImpulse : m_pendingTorque) += torque;
    return;
  }
  if (mode == ForceMode2D::Impulse) b->ApplyAngularImpulse(torque, true);
  else b->ApplyTorque(torque, true);
}

Vector2 Rigidbody2D::position() const {
  if (b2Body* b = BodyOf(this, m_body)) return V(b->GetPosition());
  return PoseOf(transform()).pos;
}

// In degrees. A body's angle is not wrapped and can pass 180, while the value read from the
// transform stays between -180 and 180.
float Rigidbody2D::rotation() const {
  if (b2Body* b = BodyOf(this, m_body)) return b->GetAngle() * Mathf::Rad2Deg;
  return PoseOf(transform()).angle * Mathf::Rad2Deg;
}

bool Rigidbody2D::IsAwake() const {
  b2Body* b = BodyOf(this, m_body);
  return b && b->IsAwake();
}

void Rigidbody2D::WakeUp() {
  if (b2Body* b = BodyOf(this, m_body)) b->SetAwake(true);
}

void Rigidbody2D::Sleep() {
  if (b2Body* b = BodyOf(this, m_body)) b->SetAwake(false);
}

void Rigidbody2D::VisitFields(FieldVisitor& v) {
  Behaviour::VisitFields(v);
  // The visitor works on copies, so the comparisons below can tell what it changed. A visitor that
  // only reads changes nothing and triggers no setter.
  int type = static_cast<int>(m_bodyType);
  v.Field("bodyType", type);
  bool simulated = m_simulated;
  v.Field("simulated", simulated);
  float mass = m_mass, gravity = m_gravityScale, drag = m_drag, angularDrag = m_angularDrag;
  v.Field("mass", mass);
  v.Field("gravityScale", gravity);
  v.Field("drag", drag);
  v.Field("angularDrag", angularDrag);
  bool freeze = m_freezeRotation;
  v.Field("freezeRotation", freeze);
  // Through the setters, so a live body follows authored values too.
  if (type >= 0 && type <= 2 && type != static_cast<int>(m_bodyType)) SetBodyType(static_cast<RigidbodyType2D>(type));
  // Unchanged values skip their setter, which avoids needless mass resets on a live body; values a
  // setter refuses leave the old one standing.
  if (simulated != m_simulated) SetSimulated(simulated);
  if (mass != m_mass) SetMass(mass);
  if (gravity != m_gravityScale) SetGravityScale(gravity);
  if (drag != m_drag) SetDrag(drag);
  if (angularDrag != m_angularDrag) SetAngularDrag(angularDrag);
  if (freeze != m_freezeRotation) SetFreezeRotation(freeze);
}

// ---- Collider2D -------------------------------------------------------------------------------

Collider2D::Collider2D() {
  auto& w = Physics2DWorld::Get();
  m_index = w.colliders.size();
  w.colliders.push_back(this);
}

Collider2D::~Collider2D() {
  auto& w = Physics2DWorld::Get();
  // Runs while the collider is still registered, since removing fixtures can end contacts whose
  // user data points to it.
  w.DestroyFixtures(this);
  if (m_index < w.colliders.size() && w.colliders[m_index] == this) {
    w.colliders[m_index] = w.colliders.back();
    w.colliders[m_index]->m_index = m_index;
    w.colliders.pop_back();
  }
}

void Collider2D::SetIsTrigger(bool trigger) {
  // The early return matters because a rebuild ends and restarts contacts, which listeners would
  // notice.
  if (m_isTrigger == trigger) return;
  m_isTrigger = trigger;
  m_dirty = true;
}

void Collider2D::SetOffset(Vector2 offset) {
  m_offset = offset;
  m_dirty = true;
}

void Collider2D::SetSharedMaterial(PhysicsMaterial2D material) {
  m_material = material;
  m_dirty = true;
}

Rigidbody2D* Collider2D::attachedRigidbody() const {
  // Every query syncs every collider, so the look-up is kept until a body comes or goes.
  const uint64_t generation = Physics2DWorld::Get().bodyGeneration;
  // Any rigidbody coming or going raises the generation, even on an unrelated object, and costs
  // each collider one new look-up. Only the collider's own object is searched, not its parents.
  if (m_rigidbodyGeneration != generation) {
    m_rigidbody = gameObject() ? gameObject()->GetComponent<Rigidbody2D>() : nullptr;
    m_rigidbodyGeneration = generation;
  }
  return m_rigidbody;
}

// Worked out from the pieces and the current transform, not from Box2D, so it needs no Sync and
// also works while the collider is disabled.
Bounds Collider2D::bounds() const {
  Pose pose = PoseOf(transform());
  std::vector<Piece> pieces;
  BuildPieces(Scale2(transform()), pieces);
  bool any = false;
  Vector2 lo, hi;
  auto add = [&](Vector2 p) {
    if (!any) {
      lo = hi = p;
      any = true;
    } else {
      lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
      hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
    }
  };
  for (const Piece& piece : pieces) {
    if (piece.kind == Piece::Circle) {
      Vector2 c = pose.ToWorld(piece.center);
      // A circle looks the same at any angle, so two opposite corners of its box are enough.
      add(c - Vector2(piece.radius, piece.radius));
      add(c + Vector2(piece.radius, piece.radius));
    } else {
      for (const Vector2& p : piece.points) add(pose.ToWorld(p));
    }
  }
  // With no pieces the bounds shrink to a single point at the offset.
  if (!any) add(pose.ToWorld(Vector2::Scale(m_offset, Scale2(transform()))));
  Bounds b;
  b.SetMinMax({lo.x, lo.y, pose.z}, {hi.x, hi.y, pose.z});
  return b;
}

bool Collider2D::OverlapPoint(Vector2 point) const {
  Pose pose = PoseOf(transform());
  Vector2 p = pose.ToLocal(point);
  std::vector<Piece> pieces;
  BuildPieces(Scale2(transform()), pieces);
  for (const Piece& piece : pieces) {
    if (piece.kind == Piece::Circle) {
      if ((p - piece.center).sqrMagnitude() <= piece.radius * piece.radius) return true;
    } else if (piece.kind == Piece::Polygon) {
      std::vector<Vector2> hull = SafeHull(piece.points);
      if (hull.empty()) continue;
      bool in = true;
      // The hull runs counter-clockwise, so a point inside is left of or on every side; the border
      // counts as inside.
      for (size_t i = 0; i < hull.size() && in; ++i) in = Cross2(hull[i], hull[(i + 1) % hull.size()], p) >= 0;
      if (in) return true;
    }
  }
  return false;
}

Vector2 Collider2D::ClosestPoint(Vector2 point) const {
  // Past this line the point is outside, so the nearest point must lie on an outline.
  if (OverlapPoint(point)) return point;
  Pose pose = PoseOf(transform());
  Vector2 p = pose.ToLocal(point);
  std::vector<Piece> pieces;
  BuildPieces(Scale2(transform()), pieces);
  bool any = false;
  Vector2 best;
  float bestD = Mathf::Infinity;
  auto consider = [&](Vector2 q) {
    float d = (q - p).sqrMagnitude();
    if (d < bestD) {
      bestD = d;
      best = q;
      any = true;
    }
  };
  for (const Piece& piece : pieces) {
    if (piece.kind == Piece::Circle) {
      Vector2 d = p - piece.center;
      // For radius 2 around (0,0) and p = (5,0) this gives (2,0). A point exactly at the centre
      // has no direction to follow, so the centre itself is used.
      consider(d.sqrMagnitude() > 0 ? piece.center + d.normalized() * piece.radius : piece.center);
    } else if (piece.kind == Piece::Edge) {
      if (piece.points.size() == 2) consider(ClosestOnSegment(p, piece.points[0], piece.points[1]));
    } else {
      for (size_t i = 0; i < piece.points.size(); ++i)
        consider(ClosestOnSegment(p, piece.points[i], piece.points[(i + 1) % piece.points.size()]));
    }
  }
  if (!any) return pose.ToWorld(Vector2::Scale(m_offset, Scale2(transform())));
  return pose.ToWorld(best);
}

void Collider2D::VisitFields(FieldVisitor& v) {
  Behaviour::VisitFields(v);
  v.Field("isTrigger", m_isTrigger);
  v.Field("offset", m_offset);
  v.Field("density", m_density);
  v.Field("friction", m_material.friction);
  v.Field("bounciness", m_material.bounciness);
  // The visitor may have written any of the fields, so a rebuild is asked for without checking.
  m_dirty = true;
}

void BoxCollider2D::VisitFields(FieldVisitor& v) {
  Collider2D::VisitFields(v);
  v.Field("size", m_size);
  m_shaped = true;
}

// Fits the box to what the object draws, unless its fields have already been visited. A drawing
// from (-1,0) to (1,3) gives size (2,3) and offset (0,1.5).
void BoxCollider2D::Awake() {
  Vector2 lo, hi;
  if (m_shaped || !detail::LocalDrawnRect(gameObject(), lo, hi)) return;
  m_size = hi - lo;
  SetOffset((lo + hi) / 2);
  MarkDirty();
}

void BoxCollider2D::BuildPieces(Vector2 scale, std::vector<Piece>& out) const {
  Vector2 c = Vector2::Scale(offset(), scale);
  // A negative scale mirrors the centre but must not make the extents negative: size 2 by 1,
  // offset (1,0) and scale (-3,2) give centre (-3,0) and half extents 3 and 1.
  float hx = std::fabs(m_size.x * scale.x) / 2, hy = std::fabs(m_size.y * scale.y) / 2;
  Piece p;
  p.kind = Piece::Polygon;
  p.points = {{c.x - hx, c.y - hy}, {c.x + hx, c.y - hy}, {c.x + hx, c.y + hy}, {c.x - hx, c.y + hy}};
  out.push_back(std::move(p));
}

void CircleCollider2D::VisitFields(FieldVisitor& v) {
  Collider2D::VisitFields(v);
  v.Field("radius", m_radius);
  m_shaped = true;
}

void CircleCollider2D::Awake() {
  Vector2 lo, hi;
  if (m_shaped || !detail::LocalDrawnRect(gameObject(), lo, hi)) return;
  // Half the longer side, so a drawing of 4 by 2 gets radius 2.
  m_radius = std::max(hi.x - lo.x, hi.y - lo.y) / 2;
  SetOffset((lo + hi) / 2);
  MarkDirty();
}

void CircleCollider2D::BuildPieces(Vector2 scale, std::vector<Piece>& out) const {
  Piece p;
  p.kind = Piece::Circle;
  p.center = Vector2::Scale(offset(), scale);
  // A circle cannot become an ellipse here, so the larger scale wins: radius 0.5 under scale (2,3)
  // becomes 1.5.
  p.radius = std::fabs(m_radius) * std::max(std::fabs(scale.x), std::fabs(scale.y));
  out.push_back(std::move(p));
}

void EdgeCollider2D::VisitFields(FieldVisitor& v) {
  Collider2D::VisitFields(v);
  v.Field("points", m_points);
}

void EdgeCollider2D::BuildPieces(Vector2 scale, std::vector<Piece>& out) const {
  // The line is open: four points make three edges, and closing it takes a last point equal to the
  // first. Fewer than two points make none.
  for (size_t i = 0; i + 1 < m_points.size(); ++i) {
    Piece p;
    p.kind = Piece::Edge;
    p.points = {Vector2::Scale(m_points[i] + offset(), scale), Vector2::Scale(m_points[i + 1] + offset(), scale)};
    out.push_back(std::move(p));
  }
}

void PolygonCollider2D::SetPathCount(int count) {
  m_paths.resize(static_cast<size_t>(std::max(0, count)));
  MarkDirty();
}

std::vector<Vector2> PolygonCollider2D::GetPath(int index) const {
  if (index < 0 || index >= pathCount()) return {};
  return m_paths[static_cast<size_t>(index)];
}

// Setting a path beyond the end grows the list, with empty paths in between, which BuildPieces
// skips.
void PolygonCollider2D::SetPath(int index, std::vector<Vector2> points) {
  if (index < 0) return;
  if (index >= pathCount()) m_paths.resize(static_cast<size_t>(index) + 1);
  m_paths[static_cast<size_t>(index)] = std::move(points);
  MarkDirty();
}

const std::vector<Vector2>& PolygonCollider2D::points() const {
  // Gives callers a reference that stays valid when there are no paths.
  static const std::vector<Vector2> empty;
  return m_paths.empty() ? empty : m_paths[0];
}

void PolygonCollider2D::VisitFields(FieldVisitor& v) {
  Collider2D::VisitFields(v);
  v.Field("paths", m_paths);
}

void PolygonCollider2D::BuildPieces(Vector2 scale, std::vector<Piece>& out) const {
  // Each path is handled on its own, so a path drawn inside another adds area and does not cut a
  // hole.
  for (const auto& path : m_paths) {
    std::vector<Vector2> pts;
    pts.reserve(path.size());
    for (const Vector2& p : path) pts.push_back(Vector2::Scale(p + offset(), scale));
    if (pts.size() < 3) continue;
    if (pts.size() <= b2_maxPolygonVertices && IsConvex(pts)) {
      Piece piece;
      piece.kind = Piece::Polygon;
      piece.points = std::move(pts);
      out.push_back(std::move(piece));
      continue;
    }
    // Box2D takes convex pieces of up to eight corners: split concave paths into triangles.
    std::vector<Vector2> verts;
    std::vector<uint32_t> idx;
    // Also reached by convex paths with too many corners. Each three indices form one triangle,
    // and triangles fit Box2D's limit.
    TriangulatePolygon({pts}, verts, idx);
    for (size_t i = 0; i + 2 < idx.size(); i += 3) {
      Piece piece;
      piece.kind = Piece::Polygon;
      piece.points = {verts[idx[i]], verts[idx[i + 1]], verts[idx[i + 2]]};
      out.push_back(std::move(piece));
    }
  }
}

// ---- Physics2D --------------------------------------------------------------------------------

Vector2 Physics2D::gravity() { return V(Physics2DWorld::Get().world.GetGravity()); }
void Physics2D::SetGravity(Vector2 g) { Physics2DWorld::Get().world.SetGravity(B(g)); }

RaycastHit2D Physics2D::Raycast(Vector2 origin, Vector2 direction, float distance, int layerMask) {
  std::vector<RaycastHit2D> all = Physics2DWorld::Get().Cast(origin, direction, distance, layerMask);
  // The list is sorted nearest first, so the front is the closest hit; a default hit stands for
  // none.
  return all.empty() ? RaycastHit2D{} : all.front();
}

std::vector<RaycastHit2D> Physics2D::RaycastAll(Vector2 origin, Vector2 direction, float distance, int layerMask) {
  return Physics2DWorld::Get().Cast(origin, direction, distance, layerMask);
}

Collider2D* Physics2D::OverlapPoint(Vector2 point, int layerMask) {
  auto& w = Physics2DWorld::Get();
  w.Sync();
  std::vector<Collider2D*> all = w.PointQuery(point, layerMask);
  // The matches are sorted by instance ID, so of several overlapping colliders the one with the
  // highest ID is returned.
  return all.empty() ? nullptr : all.back();
}

std::vector<Collider2D*> Physics2D::OverlapPointAll(Vector2 point, int layerMask) {
  auto& w = Physics2DWorld::Get();
  w.Sync();
  return w.PointQuery(point, layerMask);
}

// Steps the world whether or not automatic simulation is on.
void Physics2D::Simulate(float deltaSeconds) { Physics2DWorld::Get().Simulate(deltaSeconds); }
bool Physics2D::autoSimulation() { return Physics2DWorld::Get().autoSimulation; }
// Switching it off leaves the frame hook in place but idle, so recorded events then wait for a
// manual Simulate.
void Physics2D::SetAutoSimulation(bool on) { Physics2DWorld::Get().autoSimulation = on; }
void Physics2D::SyncTransforms() { Physics2DWorld::Get().Sync(); }
void Physics2D::InstallFrameHook() { Physics2DWorld::Get().InstallHook(); }

void RegisterPhysics2DTypes(Registry& registry) {
  registry.Register<Rigidbody2D>("Rigidbody2D", {"UnityEngine.Rigidbody2D"});
  registry.Register<BoxCollider2D>("BoxCollider2D", {"UnityEngine.BoxCollider2D"});
  registry.Register<CircleCollider2D>("CircleCollider2D", {"UnityEngine.CircleCollider2D"});
  registry.Register<EdgeCollider2D>("EdgeCollider2D", {"UnityEngine.EdgeCollider2D"});
  registry.Register<PolygonCollider2D>("PolygonCollider2D", {"UnityEngine.PolygonCollider2D"});
  // Reaching the world for the first time already installs the hook in its constructor;
  // InstallHook then replaces that one, so a single hook remains.
  Physics2D::InstallFrameHook();
}

}  // namespace engine
