#pragma once
// 2D physics on Box2D: rigid bodies, box/circle/edge/polygon colliders, ray casts, trigger
// and collision notices.
//
// Ownership and timing:
// - One world for the whole program. Bodies and fixtures are made, rebuilt and removed lazily,
//   at the sync that runs before every step and before every query, so components may be
//   added, changed, enabled or destroyed at any time outside the physics step.
// - A collider belongs to the Rigidbody2D on its own object; without one it is a static
//   collider at its object's transform. Colliders on children of a body are static colliders
//   of their own.
// - The step runs in the frame loop's physics phase with the frame's scaled delta time (in
//   sub-steps of at most 1/60 s; nothing at time scale 0). After the step, bodies write their
//   pose to their transforms (z is kept), then the notices collected during the step are
//   delivered: to every ICollisionListener2D component on each of the two objects (disabled
//   behaviours included, as with the original engine's physics messages).
// - A transform moved by game code moves its body at the next sync (a teleport).
#include <cstdint>
#include <limits>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Registry.h"
#include "engine/physics/Bounds.h"

namespace engine {

class Collider2D;
class Rigidbody2D;

enum class RigidbodyType2D { Dynamic = 0, Kinematic = 1, Static = 2 };
enum class ForceMode2D { Force = 0, Impulse = 1 };

struct PhysicsMaterial2D {
  float friction = 0.4f;
  float bounciness = 0.0f;
};

struct RaycastHit2D {
  Vector2 point;
  Vector2 normal;
  float distance = 0;
  float fraction = 0;  // of the requested distance (of the cast length for an endless ray)
  Collider2D* collider = nullptr;
  Rigidbody2D* rigidbody = nullptr;
  Transform* transform = nullptr;
  explicit operator bool() const { return collider != nullptr; }
};

struct ContactPoint2D {
  Vector2 point;
  Vector2 normal;  // points from the other collider towards the receiving one
};

// What a collision notice carries, seen from the receiving object: `collider()` is the other
// object's collider, `otherCollider()` the receiver's own.
class Collision2D {
 public:
  Collider2D* collider() const { return m_collider.get(); }
  Collider2D* otherCollider() const { return m_otherCollider.get(); }
  Rigidbody2D* rigidbody() const { return m_rigidbody.get(); }
  Rigidbody2D* otherRigidbody() const { return m_otherRigidbody.get(); }
  // The other object (nullptr when it has been freed since).
  GameObject* gameObject() const;
  Transform* transform() const;
  Vector2 relativeVelocity() const { return m_relativeVelocity; }
  const std::vector<ContactPoint2D>& contacts() const { return m_contacts; }
  int contactCount() const { return static_cast<int>(m_contacts.size()); }

 private:
  friend struct Physics2DWorld;
  Ref<Collider2D> m_collider, m_otherCollider;
  Ref<Rigidbody2D> m_rigidbody, m_otherRigidbody;
  Vector2 m_relativeVelocity;
  std::vector<ContactPoint2D> m_contacts;
};

// Implemented by behaviours that want the 2D physics notices of their object. All run on the
// main thread after the step, never inside Box2D. `other` may be nullptr in an exit notice
// when the other collider has been freed.
class ICollisionListener2D {
 public:
  virtual ~ICollisionListener2D() = default;
  virtual void OnTriggerEnter2D(Collider2D* other) {}
  virtual void OnTriggerExit2D(Collider2D* other) {}
  virtual void OnCollisionEnter2D(const Collision2D& collision) {}
  virtual void OnCollisionExit2D(const Collision2D& collision) {}
};

class Rigidbody2D : public Behaviour {
 public:
  Rigidbody2D();
  ~Rigidbody2D() override;

  RigidbodyType2D bodyType() const { return m_bodyType; }
  void SetBodyType(RigidbodyType2D type);
  bool isKinematic() const { return m_bodyType == RigidbodyType2D::Kinematic; }
  void SetIsKinematic(bool k) { SetBodyType(k ? RigidbodyType2D::Kinematic : RigidbodyType2D::Dynamic); }
  // A body that is not simulated takes no part in the step, in contacts or in queries.
  bool simulated() const { return m_simulated; }
  void SetSimulated(bool simulated);

  Vector2 velocity() const;
  void SetVelocity(Vector2 v);
  // Degrees per second, counter-clockwise.
  float angularVelocity() const;
  void SetAngularVelocity(float degreesPerSecond);
  // Mass of the body whatever its colliders' sizes (1 by default).
  float mass() const { return m_mass; }
  void SetMass(float mass);
  float gravityScale() const { return m_gravityScale; }
  void SetGravityScale(float scale);
  float drag() const { return m_drag; }
  void SetDrag(float drag);
  float angularDrag() const { return m_angularDrag; }
  void SetAngularDrag(float drag);
  bool freezeRotation() const { return m_freezeRotation; }
  void SetFreezeRotation(bool freeze);

  // Force: applied over the next step. Impulse: changes the velocity at once by impulse / mass.
  void AddForce(Vector2 force, ForceMode2D mode = ForceMode2D::Force);
  void AddTorque(float torque, ForceMode2D mode = ForceMode2D::Force);
  // World pose of the body (the transform's x, y and z angle at the last sync or step).
  Vector2 position() const;
  float rotation() const;
  bool IsAwake() const;
  void WakeUp();
  void Sleep();

  void VisitFields(FieldVisitor& v) override;

 private:
  friend struct Physics2DWorld;
  RigidbodyType2D m_bodyType = RigidbodyType2D::Dynamic;
  bool m_simulated = true;
  float m_mass = 1.0f, m_gravityScale = 1.0f, m_drag = 0.0f, m_angularDrag = 0.05f;
  bool m_freezeRotation = false;
  Vector2 m_velocity;       // kept while there is no body
  float m_angularVelocity = 0;
  Vector2 m_pendingForce, m_pendingImpulse;
  float m_pendingTorque = 0, m_pendingAngularImpulse = 0;
  void* m_body = nullptr;   // b2Body
  Vector2 m_syncedPos;
  float m_syncedAngle = 0;  // radians
  uint64_t m_syncedStamp = 0;  // the transform's world stamp when last synced
  size_t m_index = 0;
};

class Collider2D : public Behaviour {
 public:
  ~Collider2D() override;

  bool isTrigger() const { return m_isTrigger; }
  void SetIsTrigger(bool trigger);
  Vector2 offset() const { return m_offset; }
  void SetOffset(Vector2 offset);
  PhysicsMaterial2D sharedMaterial() const { return m_material; }
  void SetSharedMaterial(PhysicsMaterial2D material);
  float density() const { return m_density; }

  // World axis-aligned bounds of the shape (z: the object's world z, no depth), computed from
  // the current transform even while the collider is disabled.
  Bounds bounds() const;
  // The Rigidbody2D on the same object, if any.
  Rigidbody2D* attachedRigidbody() const;
  // True when the world point lies inside the shape (never for edge colliders).
  bool OverlapPoint(Vector2 point) const;
  // The point of the shape nearest to `point` (the point itself when inside).
  Vector2 ClosestPoint(Vector2 point) const;

  void VisitFields(FieldVisitor& v) override;

 protected:
  Collider2D();
  // Shape pieces in the local frame of the object, scale applied; the world builds fixtures
  // from them. Polygons are convex with 3..8 points.
  struct Piece {
    enum Kind { Circle, Polygon, Edge } kind = Polygon;
    std::vector<Vector2> points;  // polygon corners, or the two edge ends
    Vector2 center;               // circle
    float radius = 0;
  };
  virtual void BuildPieces(Vector2 scale, std::vector<Piece>& out) const = 0;
  void MarkDirty() { m_dirty = true; }

 private:
  friend struct Physics2DWorld;
  bool m_isTrigger = false;
  Vector2 m_offset;
  PhysicsMaterial2D m_material;
  float m_density = 1.0f;
  bool m_dirty = true;
  std::vector<void*> m_fixtures;  // b2Fixture*
  void* m_body = nullptr;         // the body holding the fixtures
  void* m_ownBody = nullptr;      // static body when there is no Rigidbody2D
  Vector2 m_builtScale{1, 1};
  int m_builtLayer = 0;
  Vector2 m_syncedPos;
  float m_syncedAngle = 0;
  uint64_t m_syncedStamp = 0;  // the transform's world stamp when last synced
  mutable Rigidbody2D* m_rigidbody = nullptr;
  mutable uint64_t m_rigidbodyGeneration = 0;
  size_t m_index = 0;
};

// Box and circle added at run time to an object that draws a sprite or a vector picture,
// with no shape set before they wake, fit the drawing (the circle its larger half-side).
class BoxCollider2D : public Collider2D {
 public:
  Vector2 size() const { return m_size; }
  void SetSize(Vector2 size) {
    m_size = size;
    m_shaped = true;
    MarkDirty();
  }
  void VisitFields(FieldVisitor& v) override;

 protected:
  void Awake() override;
  void BuildPieces(Vector2 scale, std::vector<Piece>& out) const override;

 private:
  Vector2 m_size{1, 1};
  bool m_shaped = false;
};

class CircleCollider2D : public Collider2D {
 public:
  float radius() const { return m_radius; }
  void SetRadius(float r) {
    m_radius = r;
    m_shaped = true;
    MarkDirty();
  }
  void VisitFields(FieldVisitor& v) override;

 protected:
  void Awake() override;
  void BuildPieces(Vector2 scale, std::vector<Piece>& out) const override;

 private:
  float m_radius = 0.5f;
  bool m_shaped = false;
};

// A polyline that collides on both sides.
class EdgeCollider2D : public Collider2D {
 public:
  const std::vector<Vector2>& points() const { return m_points; }
  // Fewer than two distinct points make no shape (the collider hits nothing).
  void SetPoints(std::vector<Vector2> points) {
    m_points = std::move(points);
    MarkDirty();
  }
  int pointCount() const { return static_cast<int>(m_points.size()); }
  int edgeCount() const { return m_points.size() < 2 ? 0 : static_cast<int>(m_points.size()) - 1; }
  void VisitFields(FieldVisitor& v) override;

 protected:
  void BuildPieces(Vector2 scale, std::vector<Piece>& out) const override;

 private:
  std::vector<Vector2> m_points{{-0.5f, 0}, {0.5f, 0}};
};

// One or more closed paths, each filled (concave paths are split into triangles).
class PolygonCollider2D : public Collider2D {
 public:
  int pathCount() const { return static_cast<int>(m_paths.size()); }
  void SetPathCount(int count);
  std::vector<Vector2> GetPath(int index) const;
  void SetPath(int index, std::vector<Vector2> points);
  // Path 0.
  const std::vector<Vector2>& points() const;
  void SetPoints(std::vector<Vector2> points) { SetPath(0, std::move(points)); }
  void VisitFields(FieldVisitor& v) override;

 protected:
  void BuildPieces(Vector2 scale, std::vector<Piece>& out) const override;

 private:
  std::vector<std::vector<Vector2>> m_paths{{{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}}};
};

class Physics2D {
 public:
  static constexpr int IgnoreRaycastLayer = 2;
  static constexpr int DefaultRaycastLayers = ~(1 << IgnoreRaycastLayer);
  static constexpr int AllLayers = ~0;

  static Vector2 gravity();
  static void SetGravity(Vector2 g);

  // The first collider along the ray within `distance` (endless by default) on the layers of
  // layerMask. A ray that starts inside a collider hits it at once: distance 0, fraction 0,
  // point = origin, normal = -direction. An empty hit (false) when nothing is met.
  static RaycastHit2D Raycast(Vector2 origin, Vector2 direction, float distance = Mathf::Infinity,
                              int layerMask = DefaultRaycastLayers);
  // Every collider along the ray, one hit each, nearest first (those containing the origin
  // first, at distance 0).
  static std::vector<RaycastHit2D> RaycastAll(Vector2 origin, Vector2 direction, float distance = Mathf::Infinity,
                                              int layerMask = DefaultRaycastLayers);
  // A collider containing the point (the last created one when several do), or nullptr.
  static Collider2D* OverlapPoint(Vector2 point, int layerMask = DefaultRaycastLayers);
  static std::vector<Collider2D*> OverlapPointAll(Vector2 point, int layerMask = DefaultRaycastLayers);

  // One step of `deltaSeconds` (in sub-steps of at most 1/60 s), then the pose write-back and
  // the notices. The frame hook calls it with Time::deltaTime() while autoSimulation is on.
  static void Simulate(float deltaSeconds);
  static bool autoSimulation();
  static void SetAutoSimulation(bool on);
  // Applies pending transform, component and enable changes to the bodies now.
  static void SyncTransforms();
  // (Re)installs the physics-phase frame hook; done on first use, needed again only after a
  // test has cleared the frame loop's hooks.
  static void InstallFrameHook();
};

// Registers Rigidbody2D and the four collider kinds.
void RegisterPhysics2DTypes(Registry& registry);

}  // namespace engine
