/*
 * Answers ray casts against box and mesh colliders by testing them one at a time. Colliders join a
 * shared list when constructed and leave it when destroyed; a query walks that list, drops those
 * that are inactive, being destroyed or on an unwanted layer, and sorts the hits.
 * Collider::Raycast turns the world ray into the collider's local space, hands it to the shape's
 * RaycastLocal and turns the answer back into world terms. RaycastLocal therefore never deals with
 * position, rotation or scale.
 */
#include "engine/physics/Physics.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/vector/VectorPicture.h"
#include "physics/RendererFit.h"

namespace engine {
namespace {

// A function-local static is built on first use, so a collider constructed during static
// initialisation still finds a list to join.
std::vector<Collider*>& Live() {
  static std::vector<Collider*> list;
  return list;
}

float Det3(const Matrix4x4& m) {
  return m.at(0, 0) * (m.at(1, 1) * m.at(2, 2) - m.at(1, 2) * m.at(2, 1)) -
         m.at(0, 1) * (m.at(1, 0) * m.at(2, 2) - m.at(1, 2) * m.at(2, 0)) +
         m.at(0, 2) * (m.at(1, 0) * m.at(2, 1) - m.at(1, 1) * m.at(2, 0));
}

// Moves all eight corners because a rotated box can have any of them outermost. The bits of i pick
// the corner: i = 5 (binary 101) takes hi.x, lo.y, hi.z.
Bounds WorldBoundsOf(const Transform* t, Vector3 lo, Vector3 hi) {
  Matrix4x4 m = t ? t->localToWorldMatrix() : Matrix4x4::identity();
  Bounds b;
  bool first = true;
  for (int i = 0; i < 8; ++i) {
    Vector3 c{(i & 1) ? hi.x : lo.x, (i & 2) ? hi.y : lo.y, (i & 4) ? hi.z : lo.z};
    Vector3 w = m.MultiplyPoint3x4(c);
    // The first corner replaces the default bounds; encapsulating into them would drag whatever
    // point they start at into the result.
    if (first) {
      b = Bounds(w, Vector3::zero());
      first = false;
    } else {
      b.Encapsulate(w);
    }
  }
  return b;
}

bool Counts(const Collider* c, int layerMask) {
  const GameObject* go = c->gameObject();
  if (!go || c->isDestroying() || go->isDestroying()) return false;
  if (!c->isActiveAndEnabled()) return false;
  int layer = go->layer();
  // The range check comes before the shift, since shifting by a negative count or by 32 and more
  // is undefined.
  return layer >= 0 && layer < 32 && (layerMask & (1 << layer)) != 0;
}

}  // namespace

GameObject* RaycastHit::gameObject() const { return collider ? collider->gameObject() : nullptr; }

Collider::Collider() {
  m_index = Live().size();
  Live().push_back(this);
}

// The last collider takes the freed slot, so the list does not stay in creation order and queries
// must sort for themselves. If this collider is itself last, it is copied onto itself and popped.
Collider::~Collider() {
  auto& list = Live();
  // Swap-remove; the moved collider learns its new place.
  if (m_index < list.size() && list[m_index] == this) {
    list[m_index] = list.back();
    list[m_index]->m_index = m_index;
    list.pop_back();
  }
}

void Collider::VisitFields(FieldVisitor& v) {
  Behaviour::VisitFields(v);
  v.Field("isTrigger", m_isTrigger);
}

bool Collider::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance) const {
  const Transform* t = transform();
  if (!t || ray.direction.sqrMagnitude() == 0) return false;
  // The inverse matrix is kept until the transform's world stamp changes, so repeated rays at a
  // resting collider do not invert again.
  const uint64_t stamp = t->worldStamp();
  if (stamp != m_inverseStamp) {
    // A zero scale flattens the collider away; it cannot be hit.
    m_flat = std::fabs(Det3(t->localToWorldMatrix())) < 1e-12f;
    m_inverse = t->worldToLocalMatrix();
    m_inverseStamp = stamp;
  }
  if (m_flat) return false;
  const Matrix4x4& inv = m_inverse;
  // The direction is left unnormalised on purpose. With scale 2, a unit box at the origin and a
  // ray from z = -10 along +z, the local origin is -5 and the local direction 0.5, so the face at
  // -0.5 gives (-0.5 + 5) / 0.5 = 9, the true distance to the world face at -1.
  Vector3 o = inv.MultiplyPoint3x4(ray.origin);
  Vector3 d = inv.MultiplyVector(ray.direction);
  float param;
  Vector3 localNormal;
  // The local ray keeps the world parameter, so `param` is the world distance.
  if (!RaycastLocal(o, d, param, localNormal)) return false;
  // Written as a negated comparison so that a NaN parameter is rejected too.
  if (!(param <= maxDistance)) return false;
  hit.distance = param;
  hit.point = ray.GetPoint(param);
  // Normals go through the inverse transpose.
  Vector3 n{inv.at(0, 0) * localNormal.x + inv.at(1, 0) * localNormal.y + inv.at(2, 0) * localNormal.z,
            inv.at(0, 1) * localNormal.x + inv.at(1, 1) * localNormal.y + inv.at(2, 1) * localNormal.z,
            inv.at(0, 2) * localNormal.x + inv.at(1, 2) * localNormal.y + inv.at(2, 2) * localNormal.z};
  hit.normal = n.normalized();
  hit.collider = const_cast<Collider*>(this);
  hit.transform = const_cast<Transform*>(t);
  return true;
}

// ---- BoxCollider ----------------------------------------------------------------------------

Bounds BoxCollider::bounds() const {
  Vector3 h{std::fabs(m_size.x) / 2, std::fabs(m_size.y) / 2, std::fabs(m_size.z) / 2};
  return WorldBoundsOf(transform(), m_center - h, m_center + h);
}

void BoxCollider::VisitFields(FieldVisitor& v) {
  Collider::VisitFields(v);
  v.Field("center", m_center);
  v.Field("size", m_size);
  // Tells Awake that the fields have been visited, so it must not replace them with the drawing's
  // size.
  m_shaped = true;
}

void BoxCollider::Awake() {
  Vector2 lo, hi;
  if (m_shaped || !detail::LocalDrawnRect(gameObject(), lo, hi)) return;
  m_center = {(lo.x + hi.x) / 2, (lo.y + hi.y) / 2, 0};
  m_size = {hi.x - lo.x, hi.y - lo.y, 0.2f};
}

// Slab test: the ray is inside the box while it is between the two planes of all three axes, so
// the latest entry (tmin) must not come after the earliest exit (tmax).
bool BoxCollider::RaycastLocal(Vector3 o, Vector3 d, float& t, Vector3& normal) const {
  const float lo[3] = {m_center.x - std::fabs(m_size.x) / 2, m_center.y - std::fabs(m_size.y) / 2,
                       m_center.z - std::fabs(m_size.z) / 2};
  const float hi[3] = {m_center.x + std::fabs(m_size.x) / 2, m_center.y + std::fabs(m_size.y) / 2,
                       m_center.z + std::fabs(m_size.z) / 2};
  const float oo[3] = {o.x, o.y, o.z}, dd[3] = {d.x, d.y, d.z};
  float tmin = -Mathf::Infinity, tmax = Mathf::Infinity;
  int axis = -1;
  float sign = 0;
  for (int i = 0; i < 3; ++i) {
    // A ray parallel to this pair of planes never crosses them; it either lies between them
    // throughout or misses. This also avoids dividing by zero.
    if (dd[i] == 0) {
      if (oo[i] < lo[i] || oo[i] > hi[i]) return false;
      continue;
    }
    float t1 = (lo[i] - oo[i]) / dd[i], t2 = (hi[i] - oo[i]) / dd[i];
    // Travelling towards + enters through the low face, whose normal is -1. If the planes are met
    // in the other order, the entry is the high face with normal +1.
    float s = -1;
    if (t1 > t2) {
      std::swap(t1, t2);
      s = 1;
    }
    if (t1 > tmin) {
      tmin = t1;
      axis = i;
      sign = s;
    }
    tmax = std::min(tmax, t2);
    if (tmin > tmax) return false;
  }
  // Starting inside (or behind the box) is no hit, as with the original engine's ray casts.
  if (axis < 0 || tmin < 0) return false;
  t = tmin;
  normal = Vector3::zero();
  (axis == 0 ? normal.x : axis == 1 ? normal.y : normal.z) = sign;
  return true;
}

// ---- MeshCollider ---------------------------------------------------------------------------

void MeshCollider::SetMesh(std::vector<Vector3> vertices, std::vector<uint32_t> indices) {
  // Drops a trailing incomplete triangle: 7 indices become 6.
  indices.resize(indices.size() / 3 * 3);
  for (uint32_t i : indices)
    if (i >= vertices.size()) {
      // A broken index list would read outside the vertices; keep no mesh instead.
      ClearMesh();
      return;
    }
  m_vertices = std::move(vertices);
  m_indices = std::move(indices);
  m_min = m_max = m_vertices.empty() ? Vector3::zero() : m_vertices[0];
  for (const Vector3& p : m_vertices) {
    m_min = {std::min(m_min.x, p.x), std::min(m_min.y, p.y), std::min(m_min.z, p.z)};
    m_max = {std::max(m_max.x, p.x), std::max(m_max.y, p.y), std::max(m_max.z, p.z)};
  }
}

void MeshCollider::SetMesh(const VectorPicture& picture) {
  std::vector<Vector3> v;
  std::vector<uint32_t> idx;
  for (const VectorShape& s : picture.shapes) {
    // Each shape numbers its vertices from 0, so its indices shift by those already added: after a
    // first shape of 4 vertices, index 0 of the second becomes 4.
    uint32_t base = static_cast<uint32_t>(v.size());
    for (const Vector2& p : s.vertices) v.push_back({p.x, p.y, 0});
    for (uint32_t i : s.indices) idx.push_back(base + i);
  }
  SetMesh(std::move(v), std::move(idx));
}

void MeshCollider::ClearMesh() {
  m_vertices.clear();
  m_indices.clear();
  m_min = m_max = Vector3::zero();
}

// A mesh of the collider's own wins; the picture from a source component is consulted only while
// there are no indices. It is looked up on each call, so bounds and ray casts follow the current
// picture.
const VectorPicture* MeshCollider::SourcePicture() const {
  if (!m_indices.empty() || !gameObject()) return nullptr;
  const IColliderMeshSource* src = gameObject()->GetComponent<IColliderMeshSource>();
  return src ? src->colliderPicture() : nullptr;
}

Bounds MeshCollider::bounds() const {
  if (const VectorPicture* pic = SourcePicture()) {
    Rect r = pic->ContentBounds();
    return WorldBoundsOf(transform(), {r.xMin(), r.yMin(), 0}, {r.xMax(), r.yMax(), 0});
  }
  if (m_indices.empty()) return Bounds(transform() ? transform()->position() : Vector3::zero(), Vector3::zero());
  return WorldBoundsOf(transform(), m_min, m_max);
}

bool MeshCollider::RaycastLocal(Vector3 o, Vector3 d, float& t, Vector3& normal) const {
  if (const VectorPicture* pic = SourcePicture()) {
    if (std::fabs(d.z) < 1e-12f) return false;
    // The picture lies in the local plane z = 0, so this is where the ray crosses it: from z = -6
    // with direction z 2, tt = 3. Negative means the plane is behind.
    float tt = -o.z / d.z;
    if (tt < 0) return false;
    Vector3 p = o + d * tt;
    for (const VectorShape& s : pic->shapes) {
      if (s.ContainsPoint({p.x, p.y})) {
        t = tt;
        normal = {0, 0, d.z > 0 ? -1.0f : 1.0f};
        return true;
      }
    }
    return false;
  }
  bool any = false;
  float best = Mathf::Infinity;
  for (size_t i = 0; i + 2 < m_indices.size(); i += 3) {
    const Vector3& a = m_vertices[m_indices[i]];
    const Vector3& b = m_vertices[m_indices[i + 1]];
    const Vector3& c = m_vertices[m_indices[i + 2]];
    Vector3 e1 = b - a, e2 = c - a;
    // Möller-Trumbore intersection: u and w are the weights of b and c at the crossing, inside
    // when neither is negative and their sum is at most 1. Testing the size of det, not its sign,
    // lets both faces be hit.
    Vector3 pv = Vector3::Cross(d, e2);
    float det = Vector3::Dot(e1, pv);
    if (std::fabs(det) < 1e-12f) continue;
    float inv = 1.0f / det;
    Vector3 tv = o - a;
    float u = Vector3::Dot(tv, pv) * inv;
    if (u < 0 || u > 1) continue;
    Vector3 qv = Vector3::Cross(tv, e1);
    float w = Vector3::Dot(d, qv) * inv;
    if (w < 0 || u + w > 1) continue;
    float tt = Vector3::Dot(e2, qv) * inv;
    if (tt >= 0 && tt < best) {
      best = tt;
      Vector3 n = Vector3::Cross(e1, e2).normalized();
      // Turned against the ray, so the normal does not depend on the triangle's winding.
      normal = Vector3::Dot(n, d) > 0 ? -n : n;
      any = true;
    }
  }
  if (any) t = best;
  return any;
}

// ---- Physics --------------------------------------------------------------------------------

const std::vector<Collider*>& Physics::colliders() { return Live(); }

std::vector<RaycastHit> Physics::RaycastAll(const Ray& ray, float maxDistance, int layerMask) {
  std::vector<RaycastHit> hits;
  if (ray.direction.sqrMagnitude() == 0) return hits;
  for (Collider* c : Live()) {
    if (!Counts(c, layerMask)) continue;
    RaycastHit h;
    if (c->Raycast(ray, h, maxDistance)) hits.push_back(h);
  }
  // Equal distances fall back to lower z, then to instance ID, so the order does not depend on the
  // collider list.
  std::sort(hits.begin(), hits.end(), [](const RaycastHit& a, const RaycastHit& b) {
    if (a.distance != b.distance) return a.distance < b.distance;
    float za = a.transform->position().z, zb = b.transform->position().z;
    if (za != zb) return za < zb;
    return a.collider->GetInstanceID() < b.collider->GetInstanceID();
  });
  return hits;
}

bool Physics::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, int layerMask) {
  std::vector<RaycastHit> all = RaycastAll(ray, maxDistance, layerMask);
  if (all.empty()) return false;
  hit = all.front();
  return true;
}

void RegisterPhysicsTypes(Registry& registry) {
  registry.Register<BoxCollider>("BoxCollider", {"UnityEngine.BoxCollider"});
  registry.Register<MeshCollider>("MeshCollider", {"UnityEngine.MeshCollider"});
}

}  // namespace engine
