#pragma once
// 3D colliders for touch picking, and the ray casts against them.
//
// Colliders are behaviours on scene objects; they take the full world transform of their
// object (position, rotation, scale, parents) at the moment of each query, so moving an object
// needs no sync step. A collider counts while it is enabled and its object is active in the
// hierarchy and not being destroyed. Trigger colliders are hit like solid ones.
#include <cstdint>
#include <limits>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Registry.h"
#include "engine/physics/Bounds.h"
#include "engine/physics/Ray.h"

namespace engine {

struct VectorPicture;
class Collider;

struct RaycastHit {
  float distance = 0;
  Vector3 point;
  Vector3 normal;
  Collider* collider = nullptr;
  Transform* transform = nullptr;  // the collider's object's transform
  GameObject* gameObject() const;
};

class Collider : public Behaviour {
 public:
  ~Collider() override;

  bool isTrigger() const { return m_isTrigger; }
  void SetIsTrigger(bool trigger) { m_isTrigger = trigger; }
  // World-space axis-aligned bounds of the collider's shape.
  virtual Bounds bounds() const = 0;
  // The hit of `ray` with this collider within maxDistance (ignores enabled/active state).
  bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance) const;

  void VisitFields(FieldVisitor& v) override;

 protected:
  Collider();
  // Intersection in the collider's local space: the ray is o + t d (d not normalised); on a
  // hit returns the entry parameter t >= 0 and the local normal.
  virtual bool RaycastLocal(Vector3 o, Vector3 d, float& t, Vector3& normal) const = 0;

 private:
  friend class Physics;
  bool m_isTrigger = false;
  size_t m_index = 0;  // position in the live collider list
  // The transform's inverse as of its world stamp: a touch casts several rays at colliders
  // that have not moved since the last one.
  mutable uint64_t m_inverseStamp = 0;
  mutable Matrix4x4 m_inverse;
  mutable bool m_flat = false;
};

// Added at run time to an object that draws a sprite or a vector picture, and given no size
// before it wakes, the box takes the drawing's rectangle (depth 0.2); otherwise a unit cube.
class BoxCollider : public Collider {
 public:
  Vector3 center() const { return m_center; }
  void SetCenter(Vector3 c) {
    m_center = c;
    m_shaped = true;
  }
  Vector3 size() const { return m_size; }
  void SetSize(Vector3 s) {
    m_size = s;
    m_shaped = true;
  }
  Bounds bounds() const override;
  void VisitFields(FieldVisitor& v) override;

 protected:
  void Awake() override;
  bool RaycastLocal(Vector3 o, Vector3 d, float& t, Vector3& normal) const override;

 private:
  Vector3 m_center{0, 0, 0};
  Vector3 m_size{1, 1, 1};
  bool m_shaped = false;  // set or authored: no fitting
};

// What a component that draws a vector picture offers to a MeshCollider on the same object:
// the picture in local units (see ToLocalUnits), or nullptr while it has none.
class IColliderMeshSource {
 public:
  virtual ~IColliderMeshSource() = default;
  virtual const VectorPicture* colliderPicture() const = 0;
};

// A flat or 3D triangle mesh in local space. Triangles are hit from either side. Without a
// mesh of its own the collider uses the picture of an IColliderMeshSource on its object (the
// vector renderer), looked up at each query, so the picture may arrive later.
class MeshCollider : public Collider {
 public:
  void SetMesh(std::vector<Vector3> vertices, std::vector<uint32_t> indices);
  // Every shape of the picture, at z = 0.
  void SetMesh(const VectorPicture& localPicture);
  void ClearMesh();
  const std::vector<Vector3>& vertices() const { return m_vertices; }
  const std::vector<uint32_t>& indices() const { return m_indices; }
  Bounds bounds() const override;

 protected:
  bool RaycastLocal(Vector3 o, Vector3 d, float& t, Vector3& normal) const override;

 private:
  const VectorPicture* SourcePicture() const;
  std::vector<Vector3> m_vertices;
  std::vector<uint32_t> m_indices;
  Vector3 m_min, m_max;
};

class Physics {
 public:
  static constexpr int IgnoreRaycastLayer = 2;
  static constexpr int DefaultRaycastLayers = ~(1 << IgnoreRaycastLayer);
  static constexpr int AllLayers = ~0;

  // Every collider the ray meets within maxDistance on the layers of layerMask, nearest first.
  // Equal distances: the collider whose object lies at the smaller world z first, then the
  // one created first. A collider the ray starts inside is not hit.
  static std::vector<RaycastHit> RaycastAll(const Ray& ray, float maxDistance = Mathf::Infinity,
                                            int layerMask = DefaultRaycastLayers);
  // The nearest hit, as the first element of RaycastAll.
  static bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = Mathf::Infinity,
                      int layerMask = DefaultRaycastLayers);

  // Live colliders (engine-internal and tests).
  static const std::vector<Collider*>& colliders();
};

// Registers BoxCollider and MeshCollider.
void RegisterPhysicsTypes(Registry& registry);

}  // namespace engine
