/*
 * Builds and searches the tree of game objects and gives components access to their owner and to
 * the lifecycle. A GameObject owns its components, with the Transform in slot 0, and the Transform
 * owns the child objects, so freeing one object frees the tree below it. New objects and
 * components are linked in first and then handed to Lifecycle, which runs their hooks. Raw
 * pointers returned from here do not own anything. The lookups by name, path or tag walk the
 * loaded scenes depth-first and return objects that are active in the hierarchy.
 */
#include "engine/core/GameObject.h"

#include "World.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Registry.h"
#include "engine/log/Log.h"

namespace engine {

GameObject::GameObject(Token, std::string name) : Object(std::move(name)) {
  // Slot 0 belongs to the Transform for the object's whole life; the destructor and
  // EnsureRectTransform rely on that.
  m_components.emplace_back(new Transform());
  m_transform = static_cast<Transform*>(m_components.back().get());
  m_transform->m_gameObject = this;
}

GameObject::~GameObject() {
  // Children go first, then the components from the last added; the Transform (which owns the
  // children) stays until the end. Each component leaves the list before it dies, so a
  // destructor that looks up its siblings never meets a half-destroyed one.
  while (!m_transform->m_children.empty()) {
    std::unique_ptr<GameObject> child = std::move(m_transform->m_children.back());
    m_transform->m_children.pop_back();
    child.reset();
  }
  while (m_components.size() > 1) {
    std::unique_ptr<Component> c = std::move(m_components.back());
    m_components.pop_back();
    c.reset();
  }
  m_components.clear();
}

GameObject* GameObject::Create(std::string name) { return Create(std::move(name), nullptr); }

GameObject* GameObject::Create(std::string name, Transform* parent) {
  auto owned = SceneAccess::NewDetached(std::move(name));
  GameObject* go = owned.get();
  if (parent) {
    SceneAccess::AttachToParent(std::move(owned), parent);
  } else {
    SceneAccess::AttachToScene(std::move(owned), ActiveSceneOrCreate());
  }
  // Has to follow the attachment: an object counts as active just when it has a scene and an
  // active parent, or no parent.
  Lifecycle::Propagate(go);
  return go;
}

GameObject* GameObject::CreateUI(std::string name, Transform* parent) {
  GameObject* go = Create(std::move(name), parent);
  go->EnsureRectTransform();
  return go;
}

RectTransform* GameObject::rectTransform() const { return dynamic_cast<RectTransform*>(m_transform); }

// Swaps the plain Transform for a RectTransform and carries its state over. The old Transform is
// freed, so pointers to it taken earlier must be fetched again through transform(). An object that
// already has a RectTransform is left as it is.
RectTransform* GameObject::EnsureRectTransform() {
  if (auto* rt = dynamic_cast<RectTransform*>(m_transform)) return rt;
  std::unique_ptr<RectTransform> rt(new RectTransform());
  Transform* old = m_transform;
  rt->m_gameObject = this;
  rt->m_localPosition = old->m_localPosition;
  rt->m_localRotation = old->m_localRotation;
  rt->m_localScale = old->m_localScale;
  rt->m_localEuler = old->m_localEuler;
  rt->m_eulerValid = old->m_eulerValid;
  rt->m_parent = old->m_parent;
  // Moving the list keeps the children alive when the old Transform dies; their parent pointers
  // are then aimed at the new one.
  rt->m_children = std::move(old->m_children);
  for (auto& child : rt->m_children) child->m_transform->m_parent = rt.get();
  RectTransform* raw = rt.get();
  m_transform = raw;
  m_components[0] = std::move(rt);  // frees the old Transform
  raw->m_syncing = true;
  // Keeps the object where it was: with a local position of (30, 20) and an anchor reference of
  // (10, 5) the anchored position becomes (20, 15).
  raw->m_anchoredPosition = Vector2(raw->m_localPosition) - raw->AnchorReference();
  raw->m_syncing = false;
  return raw;
}

// Owner, factory and type name are set before OnAttached, because that call may run Awake and
// OnEnable at once, and those hooks may use them.
Component* GameObject::AttachComponent(std::unique_ptr<Component> component, Factory factory) {
  Component* c = component.get();
  c->m_gameObject = this;
  c->m_factory = factory;
  c->m_typeName = Registry::Default().NameOf(std::type_index(typeid(*c)));
  m_components.push_back(std::move(component));
  Lifecycle::OnAttached(c);
  return c;
}

Component* GameObject::AddComponent(std::string_view typeName) {
  const Registry& registry = Registry::Default();
  auto factory = registry.FactoryFor(typeName);
  if (!factory) {
    Log::Error("AddComponent: unknown component type '" + std::string(typeName) + "' on " + PathOf(this));
    return nullptr;
  }
  return AttachComponent(factory(), factory);
}

Component* GameObject::GetComponentAt(int index) const {
  if (index < 0 || index >= static_cast<int>(m_components.size())) return nullptr;
  return m_components[static_cast<std::size_t>(index)].get();
}

// Sets the object's own switch. Whether it is really active also depends on its ancestors, which
// Propagate works out; under an inactive parent just the switch changes.
void GameObject::SetActive(bool value) {
  if (m_activeSelf == value) return;
  m_activeSelf = value;
  Lifecycle::Propagate(this);
}

void GameObject::SetTag(std::string tag) { m_tag = tag.empty() ? kUntagged : std::move(tag); }

Scene GameObject::scene() const { return m_scene ? Scene(m_scene->handle) : Scene(); }

void GameObject::DestroyRequested(bool immediate) { Lifecycle::DestroyGameObject(this, immediate); }

namespace {

// Empty parts are dropped, so "/a//b/" gives "a" and "b". The parts are views into `path` and must
// not outlive its text.
std::vector<std::string_view> SplitPath(std::string_view path) {
  std::vector<std::string_view> parts;
  std::size_t start = 0;
  while (start <= path.size()) {
    std::size_t end = path.find('/', start);
    if (end == std::string_view::npos) end = path.size();
    if (end > start) parts.push_back(path.substr(start, end - start));
    start = end + 1;
  }
  return parts;
}

// Follows parts[first] onwards, one level per part. The first child of that name that is not being
// destroyed decides the way; siblings of the same name are not tried after it. With no parts left
// it returns `from` itself.
GameObject* WalkDown(GameObject* from, const std::vector<std::string_view>& parts, std::size_t first) {
  GameObject* cur = from;
  for (std::size_t i = first; i < parts.size() && cur; ++i) {
    GameObject* next = nullptr;
    for (const auto& c : cur->transform()->children()) {
      if (!c->isDestroying() && c->name() == parts[i]) {
        next = c.get();
        break;
      }
    }
    cur = next;
  }
  return cur;
}

// Depth-first over loaded scenes; `fn` returns true to stop.
template <class F>
bool VisitAll(GameObject* go, F& fn) {
  if (go->isDestroying()) return false;
  if (fn(go)) return true;
  for (const auto& c : go->transform()->children()) {
    if (VisitAll(c.get(), fn)) return true;
  }
  return false;
}

template <class F>
void VisitLoaded(F fn) {
  // The two callbacks have opposite senses: VisitAll returns true to stop, while ForEachLoadedRoot
  // goes on as long as it gets true.
  detail::ForEachLoadedRoot([&](GameObject* root) { return !VisitAll(root, fn); });
}

}  // namespace

// With a leading '/' the first part must name a root; without it, "Panel/Title" may start at any
// depth. A match that is inactive does not end the search, so a later active one can still be
// found. An empty string or "/" gives null.
GameObject* GameObject::Find(std::string_view nameOrPath) {
  if (nameOrPath.empty()) return nullptr;
  bool rootOnly = nameOrPath.front() == '/';
  auto parts = SplitPath(nameOrPath);
  if (parts.empty()) return nullptr;
  GameObject* found = nullptr;
  if (rootOnly) {
    detail::ForEachLoadedRoot([&](GameObject* root) {
      if (root->isDestroying() || root->name() != parts[0]) return true;
      GameObject* hit = WalkDown(root, parts, 1);
      if (hit && hit->activeInHierarchy()) found = hit;
      return found == nullptr;
    });
    return found;
  }
  VisitLoaded([&](GameObject* go) {
    if (go->name() != parts[0]) return false;
    GameObject* hit = WalkDown(go, parts, 1);
    if (hit && hit->activeInHierarchy()) found = hit;
    return found != nullptr;
  });
  return found;
}

GameObject* GameObject::FindWithTag(std::string_view tag) {
  GameObject* found = nullptr;
  VisitLoaded([&](GameObject* go) {
    if (go->activeInHierarchy() && go->CompareTag(tag)) found = go;
    return found != nullptr;
  });
  return found;
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(std::string_view tag) {
  std::vector<GameObject*> out;
  VisitLoaded([&](GameObject* go) {
    if (go->activeInHierarchy() && go->CompareTag(tag)) out.push_back(go);
    // Returning false keeps the walk going, so the matches are gathered in depth-first order.
    return false;
  });
  return out;
}

// ---- Component / Behaviour ----------------------------------------------------------------

Component::~Component() = default;

Transform* Component::transform() const { return m_gameObject ? m_gameObject->transform() : nullptr; }

// Returns a reference, so a component without an object needs a static string to refer to.
const std::string& Component::name() const {
  static const std::string empty;
  return m_gameObject ? m_gameObject->name() : empty;
}

void Component::SetName(std::string name) {
  if (m_gameObject) m_gameObject->SetName(std::move(name));
}

const std::string& Component::tag() const {
  static const std::string untagged = GameObject::kUntagged;
  return m_gameObject ? m_gameObject->tag() : untagged;
}

bool Component::CompareTag(std::string_view tag) const { return m_gameObject && m_gameObject->CompareTag(tag); }

// Gives for example "Player (Image)", or "Player (Component)" when no type name was registered.
std::string Component::ToString() const {
  std::string type = typeName();
  return name() + " (" + (type.empty() ? "Component" : type) + ")";
}

const std::string& Component::typeName() const {
  static const std::string empty;
  return m_typeName ? *m_typeName : empty;
}

void Component::DestroyRequested(bool immediate) { Lifecycle::DestroyComponent(this, immediate); }

// Takes the behaviour out of the global list and stops its coroutines, so neither can reach freed
// memory. OnDisable and OnDestroy are not delivered from here, since the derived part is already
// gone.
Behaviour::~Behaviour() {
  Lifecycle::OnDetachedBehaviour(this);
  CoroutineScheduler::StopAllFor(this);
}

void Behaviour::SetEnabled(bool enabled) { Lifecycle::SetEnabled(this, enabled); }

bool Behaviour::isActiveAndEnabled() const {
  return m_enabled && gameObject() && gameObject()->activeInHierarchy() && !isDestroying();
}

// An empty routine is handed back without an error. The enabled flag is not tested: a disabled
// behaviour on an active object may run coroutines, which matches SetEnabled leaving them running.
Coroutine Behaviour::StartCoroutine(Coroutine routine) {
  if (!routine) return routine;
  if (isDestroying() || !gameObject() || !gameObject()->activeInHierarchy()) {
    Log::Error("StartCoroutine: '" + PathOf(gameObject()) +
               "' is inactive or being destroyed; the routine is not started");
    return Coroutine();
  }
  return CoroutineScheduler::Start(this, std::move(routine));
}

void Behaviour::StopCoroutine(const Coroutine& routine) { CoroutineScheduler::Stop(this, routine); }

void Behaviour::StopAllCoroutines() { CoroutineScheduler::StopAllFor(this); }

}  // namespace engine
