#pragma once
// Position, rotation and scale of a GameObject, and its place in the hierarchy.
//
// Ownership: a Transform owns its child GameObjects (in sibling order); a root object is owned
// by its scene. Euler angles are degrees. World values come from the parent chain; the world
// matrix and its inverse are kept until this transform or one above it changes (each change
// takes a new stamp from one process-wide clock, and a cached matrix is valid while no stamp
// on the way up is newer than it).
#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Math.h"

namespace engine {

class SceneData;

class Transform : public Component {
 public:
  ~Transform() override;

  // World pose.
  Vector3 position() const;
  void SetPosition(Vector3 position);
  Quaternion rotation() const;
  void SetRotation(Quaternion rotation);
  Vector3 eulerAngles() const;
  void SetEulerAngles(Vector3 degrees);
  // World scale as the product of the chain's scales (rotation ignored, like lossyScale).
  Vector3 lossyScale() const;

  // Local pose (relative to the parent, or the world for a root).
  Vector3 localPosition() const { return m_localPosition; }
  void SetLocalPosition(Vector3 position);
  Quaternion localRotation() const { return m_localRotation; }
  void SetLocalRotation(Quaternion rotation);
  // The degrees last set (normalised to [0, 360)), or derived from the rotation.
  Vector3 localEulerAngles() const;
  void SetLocalEulerAngles(Vector3 degrees);
  Vector3 localScale() const { return m_localScale; }
  void SetLocalScale(Vector3 scale);
  void SetPositionAndRotation(Vector3 position, Quaternion rotation);

  Vector3 right() const;
  Vector3 up() const;
  Vector3 forward() const;

  Matrix4x4 localToWorldMatrix() const;
  Matrix4x4 worldToLocalMatrix() const;
  // Changes whenever the world pose may have changed (this transform's local values, its
  // parent, or anything above): systems that mirror transforms compare it with the stamp they
  // last saw instead of recomputing poses.
  uint64_t worldStamp() const;
  Vector3 TransformPoint(Vector3 localPoint) const;
  Vector3 InverseTransformPoint(Vector3 worldPoint) const;
  Vector3 TransformDirection(Vector3 localDirection) const;
  Vector3 InverseTransformDirection(Vector3 worldDirection) const;
  Vector3 TransformVector(Vector3 localVector) const;
  Vector3 InverseTransformVector(Vector3 worldVector) const;

  void Translate(Vector3 delta, bool relativeToSelf = true);
  void Rotate(Vector3 eulerDegrees, bool relativeToSelf = true);

  // Hierarchy.
  Transform* parent() const { return m_parent; }
  // Re-parents; with worldPositionStays the world position, rotation and scale are kept,
  // otherwise the local values are. nullptr makes it a root of its current scene. Parenting
  // under itself or one of its descendants is refused (logged, nothing changes). The object's
  // activity in the hierarchy follows the new parent (enable/disable hooks run).
  void SetParent(Transform* parent, bool worldPositionStays = true);
  Transform* root() const;
  int childCount() const { return static_cast<int>(m_children.size()); }
  // nullptr when out of range.
  Transform* GetChild(int index) const;
  // Child by name or relative path ("Panel/Back"), inactive ones included; nullptr if none.
  Transform* Find(std::string_view relativePath) const;
  bool IsChildOf(const Transform* ancestor) const;  // true for itself too
  int GetSiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsFirstSibling();
  void SetAsLastSibling();
  void DetachChildren();
  // "Root/Child/Leaf".
  std::string GetPath() const;

  // Owned children, in order (engine-internal users walk them without copying).
  const std::vector<std::unique_ptr<GameObject>>& children() const { return m_children; }

 protected:
  Transform();
  // RectTransform keeps its anchored position in step with the local position.
  virtual void LocalPositionChanged() {}
  // After a re-parent: keepWorld = the world pose was kept (else the authored local values).
  virtual void ParentChanged(bool keepWorld) {}
  // Call after changing the local values or the parent.
  void Touch();
  Vector3 m_localPosition{0, 0, 0};

 private:
  friend class GameObject;
  friend struct SceneAccess;
  friend class RectTransform;

  Quaternion m_localRotation = Quaternion::identity();
  Vector3 m_localScale{1, 1, 1};
  Vector3 m_localEuler{0, 0, 0};
  bool m_eulerValid = true;
  Transform* m_parent = nullptr;
  std::vector<std::unique_ptr<GameObject>> m_children;
  uint64_t m_stamp;
  mutable uint64_t m_worldStampCached = 0, m_inverseStampCached = 0;
  mutable uint64_t m_chainStamp = 0, m_chainClock = 0;  // worldStamp() as of the clock's value
  mutable Matrix4x4 m_world, m_inverse;
};

}  // namespace engine

#include "engine/core/GameObject.h"
