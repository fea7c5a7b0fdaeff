/*
 * Keeps local position, rotation and scale, and derives world values by walking up the parent
 * chain. Each pose change advances a global clock and stamps the transform; the matrix getters
 * compare the newest stamp on the chain with the one their cache was built at, and rebuild on a
 * difference. World setters convert into the parent's space and end in the local setters.
 * SetParent hands ownership over through SceneAccess, restores the world pose if asked, then has
 * Lifecycle refresh the active state.
 */
#include "engine/core/Transform.h"

#include <algorithm>
#include <cmath>

#include "World.h"
#include "engine/log/Log.h"

namespace engine {
namespace {

// Wraps into 0 up to but not including 360, so -90 becomes 270 and 370 becomes 10.
float NormaliseDegrees(float d) {
  d = std::fmod(d, 360.0f);
  if (d < 0) d += 360.0f;
  // A tiny negative such as -0.000001 plus 360 rounds to exactly 360 in float, which would break
  // the range.
  if (d >= 360.0f) d = 0.0f;
  return d;
}

Vector3 NormaliseEuler(Vector3 e) { return {NormaliseDegrees(e.x), NormaliseDegrees(e.y), NormaliseDegrees(e.z)}; }

float SafeDivide(float a, float b, float fallback) { return b == 0.0f ? fallback : a / b; }

// The engine's objects live on one thread; so does this clock.
uint64_t g_transformClock = 0;

}  // namespace

Transform::Transform() : m_stamp(++g_transformClock) {}

Transform::~Transform() = default;

void Transform::Touch() { m_stamp = ++g_transformClock; }

// Newest stamp among this transform and its ancestors. Stamps never repeat, so a change anywhere
// on the chain raises the result: own 5 and parent 9 give 9, and touching this one at clock 12
// gives 12.
uint64_t Transform::worldStamp() const {
  // While the clock stands still no stamp anywhere has changed, so the last walk still holds.
  if (m_chainClock == g_transformClock) return m_chainStamp;
  uint64_t stamp = m_stamp;
  for (const Transform* p = m_parent; p; p = p->m_parent) stamp = std::max(stamp, p->m_stamp);
  m_chainStamp = stamp;
  m_chainClock = g_transformClock;
  return stamp;
}

Vector3 Transform::position() const {
  return m_parent ? m_parent->localToWorldMatrix().MultiplyPoint3x4(m_localPosition) : m_localPosition;
}

void Transform::SetPosition(Vector3 position) {
  SetLocalPosition(m_parent ? m_parent->InverseTransformPoint(position) : position);
}

// Composed from the quaternions instead of taken from the matrix, so scale has no influence on it.
Quaternion Transform::rotation() const { return m_parent ? m_parent->rotation() * m_localRotation : m_localRotation; }

void Transform::SetRotation(Quaternion rotation) {
  // World is parent times local, so the inverse of the parent's rotation goes on the left.
  SetLocalRotation(m_parent ? m_parent->rotation().Inverse() * rotation : rotation);
}

// Without a parent the stored degrees are returned, so what SetEulerAngles was given reads back
// without a trip through the quaternion, apart from wrapping.
Vector3 Transform::eulerAngles() const {
  if (!m_parent) return localEulerAngles();
  return rotation().eulerAngles();
}

void Transform::SetEulerAngles(Vector3 degrees) {
  if (!m_parent) {
    SetLocalEulerAngles(degrees);
    return;
  }
  SetRotation(Quaternion::Euler(degrees));
}

// Multiplies the scales axis by axis and ignores rotation, so it cannot express the skew that a
// rotated child gets under an unevenly scaled parent.
Vector3 Transform::lossyScale() const {
  return m_parent ? Vector3::Scale(m_parent->lossyScale(), m_localScale) : m_localScale;
}

void Transform::SetLocalPosition(Vector3 position) {
  m_localPosition = position;
  Touch();
  LocalPositionChanged();
}

void Transform::SetLocalRotation(Quaternion rotation) {
  m_localRotation = rotation.normalized();
  // The stored degrees no longer describe the quaternion; localEulerAngles now derives them from
  // it.
  m_eulerValid = false;
  Touch();
}

Vector3 Transform::localEulerAngles() const { return m_eulerValid ? m_localEuler : m_localRotation.eulerAngles(); }

void Transform::SetLocalEulerAngles(Vector3 degrees) {
  // Only the stored degrees are wrapped. The quaternion is built from the input as given, which
  // describes the same rotation.
  m_localEuler = NormaliseEuler(degrees);
  m_localRotation = Quaternion::Euler(degrees).normalized();
  m_eulerValid = true;
  Touch();
}

void Transform::SetLocalScale(Vector3 scale) {
  m_localScale = scale;
  Touch();
}

void Transform::SetPositionAndRotation(Vector3 position, Quaternion rotation) {
  SetPosition(position);
  SetRotation(rotation);
}

Vector3 Transform::right() const { return rotation() * Vector3::right(); }
Vector3 Transform::up() const { return rotation() * Vector3::up(); }
Vector3 Transform::forward() const { return rotation() * Vector3::forward(); }

Matrix4x4 Transform::localToWorldMatrix() const {
  const uint64_t stamp = worldStamp();
  // The parent call below has its own cache, so after a change only the stale part of the chain is
  // rebuilt.
  if (m_worldStampCached != stamp) {
    Matrix4x4 local = Matrix4x4::TRS(m_localPosition, m_localRotation, m_localScale);
    m_world = m_parent ? m_parent->localToWorldMatrix() * local : local;
    m_worldStampCached = stamp;
  }
  return m_world;
}

Matrix4x4 Transform::worldToLocalMatrix() const {
  const uint64_t stamp = worldStamp();
  // The inverse has a separate stamp, so it is computed only when asked for, not with each matrix
  // rebuild.
  if (m_inverseStampCached != stamp) {
    m_inverse = localToWorldMatrix().inverse();
    m_inverseStampCached = stamp;
  }
  return m_inverse;
}

Vector3 Transform::TransformPoint(Vector3 p) const { return localToWorldMatrix().MultiplyPoint3x4(p); }
Vector3 Transform::InverseTransformPoint(Vector3 p) const { return worldToLocalMatrix().MultiplyPoint3x4(p); }
// Directions are only rotated and keep their length; TransformVector goes through the matrix and
// so picks up scale.
Vector3 Transform::TransformDirection(Vector3 d) const { return rotation() * d; }
Vector3 Transform::InverseTransformDirection(Vector3 d) const { return rotation().Inverse() * d; }
Vector3 Transform::TransformVector(Vector3 v) const { return localToWorldMatrix().MultiplyVector(v); }
Vector3 Transform::InverseTransformVector(Vector3 v) const { return worldToLocalMatrix().MultiplyVector(v); }

void Transform::Translate(Vector3 delta, bool relativeToSelf) {
  // A relative delta is rotated but not scaled: one unit along an own axis moves one world unit,
  // whatever the scale.
  SetPosition(position() + (relativeToSelf ? TransformDirection(delta) : delta));
}

void Transform::Rotate(Vector3 eulerDegrees, bool relativeToSelf) {
  Quaternion q = Quaternion::Euler(eulerDegrees);
  if (relativeToSelf) {
    // Holds only while the stored degrees are valid and both turns are purely about z, where
    // angles simply add: 350 plus 20 is stored as 10.
    if (m_eulerValid && eulerDegrees.x == 0 && eulerDegrees.y == 0 && m_localEuler.x == 0 && m_localEuler.y == 0) {
      // Plain 2D spins keep their exact degrees.
      SetLocalEulerAngles({0, 0, m_localEuler.z + eulerDegrees.z});
      return;
    }
    // Multiplying on the right turns about the own axes; the left multiplication below turns about
    // the world axes.
    SetLocalRotation(m_localRotation * q);
  } else {
    SetRotation(q * rotation());
  }
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
  GameObject* go = gameObject();
  if (parent == m_parent) return;
  // IsChildOf also counts the transform itself. A cycle in the parent links would keep loops such
  // as root() from ending.
  if (parent && parent->IsChildOf(this)) {
    Log::Error("SetParent: '" + GetPath() + "' cannot be parented under itself or its descendant '" +
               parent->GetPath() + "'");
    return;
  }
  if (go->isTemplate() || (parent && parent->gameObject()->isTemplate())) {
    Log::Error("SetParent: template assets cannot be re-parented ('" + GetPath() + "')");
    return;
  }
  // The world pose has to be read while m_parent is still the old parent.
  Vector3 worldPos = position();
  Quaternion worldRot = rotation();
  Vector3 worldScale = lossyScale();
  // Detach clears the object's scene, so it is remembered here for an object that becomes a root.
  SceneData* scene = go->m_scene;
  auto owned = SceneAccess::Detach(go);
  if (parent) {
    SceneAccess::AttachToParent(std::move(owned), parent);
  } else {
    SceneAccess::AttachToScene(std::move(owned), scene ? scene : ActiveSceneOrCreate());
  }
  if (worldPositionStays) {
    Vector3 parentScale = m_parent ? m_parent->lossyScale() : Vector3::one();
    // Dividing by the parent's scale keeps the world scale: 6 under a parent of 2 gives 3. On an
    // axis where the parent's scale is 0, the local scale stays as it was.
    m_localScale = {SafeDivide(worldScale.x, parentScale.x, m_localScale.x),
                    SafeDivide(worldScale.y, parentScale.y, m_localScale.y),
                    SafeDivide(worldScale.z, parentScale.z, m_localScale.z)};
    Quaternion localRot = m_parent ? m_parent->rotation().Inverse() * worldRot : worldRot;
    // SetLocalRotation would discard the stored degrees, so it is skipped when the local rotation
    // comes out unchanged.
    bool keepEuler = m_eulerValid && localRot == m_localRotation;
    if (!keepEuler) SetLocalRotation(localRot);
    m_localPosition = m_parent ? m_parent->InverseTransformPoint(worldPos) : worldPos;
  }
  // Covers the new parent and the fields written directly above. With own stamp 20, an old parent
  // at 5 and a new one at 8, both chains give 20, and the cached matrix would pass as current.
  Touch();
  if (worldPositionStays) ParentChanged(true);
  Lifecycle::Propagate(go);
}

Transform* Transform::root() const {
  const Transform* t = this;
  while (t->m_parent) t = t->m_parent;
  return const_cast<Transform*>(t);
}

Transform* Transform::GetChild(int index) const {
  if (index < 0 || index >= childCount()) return nullptr;
  return m_children[static_cast<std::size_t>(index)]->transform();
}

// Follows one child name per path part and takes the first match that is not being destroyed. It
// does not go back to try a second child of the same name. Empty parts are skipped, so "a//b"
// equals "a/b".
Transform* Transform::Find(std::string_view path) const {
  const Transform* cur = this;
  std::size_t start = 0;
  while (cur && start <= path.size()) {
    std::size_t end = path.find('/', start);
    if (end == std::string_view::npos) end = path.size();
    std::string_view part = path.substr(start, end - start);
    start = end + 1;
    if (part.empty()) continue;
    const Transform* next = nullptr;
    for (const auto& c : cur->m_children) {
      if (c->name() == part && !c->isDestroying()) {
        next = c->transform();
        break;
      }
    }
    cur = next;
  }
  // If no part named a child, cur is still this transform: an empty path gives null, while "/"
  // gives the transform itself. A failed search has left cur null.
  return cur == this ? (path.empty() ? nullptr : const_cast<Transform*>(cur)) : const_cast<Transform*>(cur);
}

// A transform counts as its own child here, and a null ancestor gives false.
bool Transform::IsChildOf(const Transform* ancestor) const {
  for (const Transform* t = this; t; t = t->m_parent) {
    if (t == ancestor) return true;
  }
  return false;
}

namespace {
std::vector<std::unique_ptr<GameObject>>* SiblingList(const Transform* t) {
  if (t->parent()) return const_cast<std::vector<std::unique_ptr<GameObject>>*>(&t->parent()->children());
  return nullptr;
}
}  // namespace

int Transform::GetSiblingIndex() const {
  const std::vector<std::unique_ptr<GameObject>>* list = SiblingList(this);
  // A root has no parent list; its siblings are the roots of its scene.
  if (!list) {
    SceneData* scene = gameObject()->m_scene;
    if (!scene) return 0;
    list = &scene->roots;
  }
  for (std::size_t i = 0; i < list->size(); ++i) {
    if ((*list)[i].get() == gameObject()) return static_cast<int>(i);
  }
  return 0;
}

void Transform::SetSiblingIndex(int index) {
  std::vector<std::unique_ptr<GameObject>>* list = nullptr;
  if (m_parent) {
    list = &m_parent->m_children;
  } else if (SceneData* scene = gameObject()->m_scene) {
    list = &scene->roots;
  }
  if (!list || list->empty()) return;
  int current = GetSiblingIndex();
  int last = static_cast<int>(list->size()) - 1;
  if (index < 0) index = 0;
  if (index > last) index = last;
  if (index == current) return;
  // The pointer is moved out before its emptied slot is erased. The index then means the final
  // position: moving A to 2 in A, B, C leaves B, C, and inserting at 2 gives B, C, A.
  auto owned = std::move((*list)[static_cast<std::size_t>(current)]);
  list->erase(list->begin() + current);
  list->insert(list->begin() + index, std::move(owned));
}

void Transform::SetAsFirstSibling() { SetSiblingIndex(0); }
// SetSiblingIndex clamps this oversized index to the last position.
void Transform::SetAsLastSibling() { SetSiblingIndex(1 << 30); }

void Transform::DetachChildren() {
  while (!m_children.empty()) m_children.back()->transform()->SetParent(nullptr, true);
}

std::string Transform::GetPath() const {
  std::string path = name();
  for (const Transform* t = m_parent; t; t = t->m_parent) path = t->name() + "/" + path;
  return path;
}

}  // namespace engine
