/*
 * Ties particle emitters to the scene: a component that owns one emitter, a renderer that draws
 * its particles as textured quads, and the JSON form of the authored settings. Existing systems
 * sit in one shared list, which the frame loop walks through StepAll: it first steps the emitters,
 * then carries out the stop actions of effects that have ended. Playback calls can reach the
 * systems of child objects too, while each component keeps its own emitter and pending notice.
 * Loading and saving share one path, in which each settings module is turned into JSON, handed to
 * the visitor and read back.
 */
#include "engine/particles/ParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/core/Application.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"
#include "engine/core/Resources.h"
#include "engine/log/Log.h"
#include "engine/render/Camera.h"
#include "engine/time/Time.h"

namespace engine {
namespace {

using Json = nlohmann::ordered_json;

// Never destroyed: a system freed during program exit still finds its list.
std::vector<ParticleSystem*>& Systems() {
  // Holds plain pointers: the constructor adds and the destructor removes, so no entry outlives
  // its system.
  static auto* systems = new std::vector<ParticleSystem*>();
  return *systems;
}

// ---- authored data <-> JSON ------------------------------------------------------------------

Json CurveToJson(const MinMaxCurve& c) {
  if (c.constantMin == c.constantMax) return c.constantMax;
  return Json::array({c.constantMin, c.constantMax});
}
// Reads one number, a [min, max] pair or an object, where constantMin and constantMax win over min
// and max and an absent end becomes 0. Other kinds of value leave c as it was, so the default or
// earlier setting stands.
void CurveFromJson(const Json& j, MinMaxCurve& c) {
  if (j.is_number()) {
    c = MinMaxCurve(j.get<float>());
  } else if (j.is_array() && j.size() == 2 && j[0].is_number() && j[1].is_number()) {
    c = MinMaxCurve(j[0].get<float>(), j[1].get<float>());
  } else if (j.is_object()) {
    c = MinMaxCurve(j.value("constantMin", j.value("min", 0.0f)), j.value("constantMax", j.value("max", 0.0f)));
  }
}

Json ColorToJson(const Color& c) { return Json::array({c.r, c.g, c.b, c.a}); }
// Accepts three or more numbers, hex text, or an object that has at least r. Channels left out
// become 1, so a colour without alpha is opaque. The result is written only on success, which lets
// callers keep a default when the value can't be read.
bool ColorFromJson(const Json& j, Color& out) {
  if (j.is_array() && j.size() >= 3) {
    for (const Json& x : j)
      if (!x.is_number()) return false;
    out = Color(j[0].get<float>(), j[1].get<float>(), j[2].get<float>(), j.size() > 3 ? j[3].get<float>() : 1.0f);
    return true;
  }
  if (j.is_string()) {
    std::string s = j.get<std::string>();
    if (!s.empty() && s[0] == '#') s.erase(0, 1);
    if (s.size() != 6 && s.size() != 8) return false;
    float ch[4] = {1, 1, 1, 1};
    // Two digits make one channel: "#ff8000" gives 255, 128 and 0 over 255, so 1, about 0.5 and 0,
    // with alpha left at 1.
    for (std::size_t i = 0; i < s.size() / 2; ++i) {
      char* end = nullptr;
      std::string byte = s.substr(2 * i, 2);
      long v = std::strtol(byte.c_str(), &end, 16);
      if (!end || *end) return false;
      ch[i] = static_cast<float>(v) / 255.0f;
    }
    out = Color(ch[0], ch[1], ch[2], ch[3]);
    return true;
  }
  if (j.is_object() && j.contains("r")) {
    out = Color(j.value("r", 1.0f), j.value("g", 1.0f), j.value("b", 1.0f), j.value("a", 1.0f));
    return true;
  }
  return false;
}

Json GradientToJson(const MinMaxGradient& g) {
  if (g.colorMin == g.colorMax) return ColorToJson(g.colorMax);
  return Json::array({ColorToJson(g.colorMin), ColorToJson(g.colorMax)});
}
// A single colour is tried first. A pair such as [[1,0,0,1],[0,0,1,1]] can't be mistaken for one,
// since ColorFromJson wants at least three entries. Both ends must parse, or g stays unchanged.
void GradientFromJson(const Json& j, MinMaxGradient& g) {
  Color c;
  if (ColorFromJson(j, c)) {
    g = MinMaxGradient(c);
  } else if (j.is_array() && j.size() == 2) {
    Color a, b;
    if (ColorFromJson(j[0], a) && ColorFromJson(j[1], b)) g = MinMaxGradient(a, b);
  }
}

template <class E>
struct EnumNames {
  E value;
  const char* name;
};
// The texts in these tables are stored in saved data, so renaming one cuts off data that uses it.
// EnumFromJson also takes a number as a position in the table, while EnumToJson falls back to the
// enum's own value, so the entries have to follow the order of the enum.
constexpr EnumNames<ParticleSystemStopAction> kStopActions[] = {{ParticleSystemStopAction::None, "None"},
                                                               {ParticleSystemStopAction::Disable, "Disable"},
                                                               {ParticleSystemStopAction::Destroy, "Destroy"},
                                                               {ParticleSystemStopAction::Callback, "Callback"}};
constexpr EnumNames<ParticleSystemSimulationSpace> kSpaces[] = {{ParticleSystemSimulationSpace::Local, "Local"},
                                                               {ParticleSystemSimulationSpace::World, "World"}};
constexpr EnumNames<ParticleSystemShapeType> kShapes[] = {{ParticleSystemShapeType::None, "None"},
                                                         {ParticleSystemShapeType::Circle, "Circle"},
                                                         {ParticleSystemShapeType::Cone, "Cone"},
                                                         {ParticleSystemShapeType::Box, "Box"}};
constexpr EnumNames<ParticleSystemAnimationMode> kModes[] = {{ParticleSystemAnimationMode::Grid, "Grid"},
                                                            {ParticleSystemAnimationMode::Sprites, "Sprites"}};

template <class E, std::size_t N>
Json EnumToJson(E v, const EnumNames<E> (&names)[N]) {
  for (const auto& n : names)
    if (n.value == v) return n.name;
  return static_cast<int>(v);
}
// An unknown name or a number outside the table leaves v alone.
template <class E, std::size_t N>
void EnumFromJson(const Json& j, E& v, const EnumNames<E> (&names)[N]) {
  if (j.is_string()) {
    for (const auto& n : names)
      if (j.get<std::string>() == n.name) v = n.value;
  } else if (j.is_number_integer()) {
    int i = j.get<int>();
    if (i >= 0 && i < static_cast<int>(N)) v = names[i].value;
  }
}

// Writes only if the key exists with a fitting type, so partial data is laid over the current
// settings. Bool has its own branch because is_number is false for true and false. A fraction read
// into an int loses what follows the point: 2.7 becomes 2.
template <class T>
void Read(const Json& j, const char* key, T& out) {
  auto it = j.find(key);
  if (it == j.end()) return;
  if constexpr (std::is_same_v<T, bool>) {
    if (it->is_boolean()) out = it->get<bool>();
  } else {
    if (it->is_number()) out = it->get<T>();
  }
}
template <class F>
void With(const Json& j, const char* key, F f) {
  if (auto it = j.find(key); it != j.end()) f(*it);
}

Json Vec3ToJson(Vector3 v) { return Json::array({v.x, v.y, v.z}); }
// Two numbers are enough, and z then becomes 0 instead of keeping its old value.
void Vec3FromJson(const Json& j, Vector3& v) {
  if (j.is_array() && j.size() >= 2 && j[0].is_number() && j[1].is_number())
    v = {j[0].get<float>(), j[1].get<float>(), j.size() > 2 && j[2].is_number() ? j[2].get<float>() : 0.0f};
}

// The keys here and in MainFromJson together form the stored format: a new setting has to be added
// to both, or it is never written or never read.
Json MainToJson(const MainModule& m) {
  return Json{{"duration", m.duration},
              {"loop", m.loop},
              {"startDelay", m.startDelay},
              {"startLifetime", CurveToJson(m.startLifetime)},
              {"startSpeed", CurveToJson(m.startSpeed)},
              {"startSize", CurveToJson(m.startSize)},
              {"startRotation", CurveToJson(m.startRotation)},
              {"startColor", GradientToJson(m.startColor)},
              {"gravityModifier", m.gravityModifier},
              {"maxParticles", m.maxParticles},
              {"simulationSpeed", m.simulationSpeed},
              {"simulationSpace", EnumToJson(m.simulationSpace, kSpaces)},
              {"playOnAwake", m.playOnAwake},
              {"stopAction", EnumToJson(m.stopAction, kStopActions)}};
}
void MainFromJson(const Json& j, MainModule& m) {
  if (!j.is_object()) return;
  Read(j, "duration", m.duration);
  Read(j, "loop", m.loop);
  Read(j, "startDelay", m.startDelay);
  With(j, "startLifetime", [&](const Json& x) { CurveFromJson(x, m.startLifetime); });
  With(j, "startSpeed", [&](const Json& x) { CurveFromJson(x, m.startSpeed); });
  With(j, "startSize", [&](const Json& x) { CurveFromJson(x, m.startSize); });
  With(j, "startRotation", [&](const Json& x) { CurveFromJson(x, m.startRotation); });
  With(j, "startColor", [&](const Json& x) { GradientFromJson(x, m.startColor); });
  Read(j, "gravityModifier", m.gravityModifier);
  Read(j, "maxParticles", m.maxParticles);
  Read(j, "simulationSpeed", m.simulationSpeed);
  With(j, "simulationSpace", [&](const Json& x) { EnumFromJson(x, m.simulationSpace, kSpaces); });
  Read(j, "playOnAwake", m.playOnAwake);
  With(j, "stopAction", [&](const Json& x) { EnumFromJson(x, m.stopAction, kStopActions); });
}

Json EmissionToJson(const EmissionModule& e) {
  Json bursts = Json::array();
  for (const Burst& b : e.bursts)
    bursts.push_back(Json{{"time", b.time},
                          {"count", CurveToJson(b.count)},
                          {"cycleCount", b.cycleCount},
                          {"repeatInterval", b.repeatInterval}});
  return Json{{"enabled", e.enabled}, {"rateOverTime", CurveToJson(e.rateOverTime)}, {"bursts", bursts}};
}
void EmissionFromJson(const Json& j, EmissionModule& e) {
  if (!j.is_object()) return;
  Read(j, "enabled", e.enabled);
  With(j, "rateOverTime", [&](const Json& x) { CurveFromJson(x, e.rateOverTime); });
  With(j, "bursts", [&](const Json& list) {
    if (!list.is_array()) return;
    // A list replaces the old bursts as a whole, even when it is empty; without the key they stay.
    // Values absent from an entry come from a new Burst, not from the burst that was at that
    // place.
    e.bursts.clear();
    for (const Json& bj : list) {
      if (!bj.is_object()) continue;
      Burst b;
      Read(bj, "time", b.time);
      With(bj, "count", [&](const Json& x) { CurveFromJson(x, b.count); });
      Read(bj, "cycleCount", b.cycleCount);
      Read(bj, "repeatInterval", b.repeatInterval);
      e.bursts.push_back(b);
    }
  });
}

Json ShapeToJson(const ShapeModule& s) {
  return Json{{"enabled", s.enabled},         {"shapeType", EnumToJson(s.shapeType, kShapes)},
              {"radius", s.radius},           {"angle", s.angle},
              {"arc", s.arc},                 {"scale", Vec3ToJson(s.scale)},
              {"position", Vec3ToJson(s.position)}};
}
void ShapeFromJson(const Json& j, ShapeModule& s) {
  if (!j.is_object()) return;
  Read(j, "enabled", s.enabled);
  With(j, "shapeType", [&](const Json& x) { EnumFromJson(x, s.shapeType, kShapes); });
  Read(j, "radius", s.radius);
  Read(j, "angle", s.angle);
  Read(j, "arc", s.arc);
  With(j, "scale", [&](const Json& x) { Vec3FromJson(x, s.scale); });
  With(j, "position", [&](const Json& x) { Vec3FromJson(x, s.position); });
}

Json ColorOverLifetimeToJson(const ColorOverLifetimeModule& c) {
  Json keys = Json::array();
  for (const Gradient::Key& k : c.color.keys) keys.push_back(Json{{"time", k.time}, {"color", ColorToJson(k.color)}});
  return Json{{"enabled", c.enabled}, {"color", keys}};
}
void ColorOverLifetimeFromJson(const Json& j, ColorOverLifetimeModule& c) {
  if (!j.is_object()) return;
  Read(j, "enabled", c.enabled);
  With(j, "color", [&](const Json& list) {
    if (!list.is_array()) return;
    // Collected apart, so that a list with no usable entry leaves the present gradient in place.
    std::vector<Gradient::Key> keys;
    for (const Json& kj : list) {
      Gradient::Key k{0, Color::white()};
      if (!kj.is_object()) continue;
      Read(kj, "time", k.time);
      if (auto it = kj.find("color"); it != kj.end()) ColorFromJson(*it, k.color);
      keys.push_back(k);
    }
    // Gradient::Evaluate needs ascending times. The stable sort keeps keys of equal time in their
    // listed order, which decides the colours on the two sides of a hard step.
    std::stable_sort(keys.begin(), keys.end(), [](const auto& a, const auto& b) { return a.time < b.time; });
    if (!keys.empty()) c.color.keys = std::move(keys);
  });
}

Json SizeOverLifetimeToJson(const SizeOverLifetimeModule& s) {
  return Json{{"enabled", s.enabled}, {"start", s.start}, {"end", s.end}};
}
void SizeOverLifetimeFromJson(const Json& j, SizeOverLifetimeModule& s) {
  if (!j.is_object()) return;
  Read(j, "enabled", s.enabled);
  Read(j, "start", s.start);
  Read(j, "end", s.end);
}

Json SheetToJson(const TextureSheetAnimationModule& t) {
  Json sprites = Json::array();
  for (const auto& s : t.sprites) {
    std::string path = detail::AssetPathOf(s.get());
    // A sprite with no asset path is written as null and not left out, so that later sprites keep
    // their index, which is what particle frames refer to.
    sprites.push_back(path.empty() ? Json() : Json(path));
  }
  return Json{{"enabled", t.enabled},
              {"mode", EnumToJson(t.mode, kModes)},
              {"numTilesX", t.numTilesX},
              {"numTilesY", t.numTilesY},
              {"startFrame", CurveToJson(t.startFrame)},
              {"animated", t.animated},
              {"cycleCount", t.cycleCount},
              {"sprites", sprites}};
}
void SheetFromJson(const Json& j, TextureSheetAnimationModule& t) {
  if (!j.is_object()) return;
  Read(j, "enabled", t.enabled);
  With(j, "mode", [&](const Json& x) { EnumFromJson(x, t.mode, kModes); });
  Read(j, "numTilesX", t.numTilesX);
  Read(j, "numTilesY", t.numTilesY);
  With(j, "startFrame", [&](const Json& x) { CurveFromJson(x, t.startFrame); });
  Read(j, "animated", t.animated);
  Read(j, "cycleCount", t.cycleCount);
  With(j, "sprites", [&](const Json& list) {
    if (!list.is_array()) return;
    // Keep sprites that are already loaded (a copy of this very list) instead of loading again.
    std::vector<std::shared_ptr<Sprite>> sprites;
    for (std::size_t i = 0; i < list.size(); ++i) {
      const Json& e = list[i];
      // Null and other entries that are not text hold their place as an empty sprite, and Draw
      // skips particles whose frame lands on one. A failed load below keeps its place in the same
      // way.
      if (!e.is_string()) {
        sprites.push_back(nullptr);
        continue;
      }
      std::string path = e.get<std::string>();
      auto asset = std::dynamic_pointer_cast<Sprite>(detail::LoadAssetForField(path, typeid(Sprite)));
      if (!asset) Log::Warning("ParticleSystem: no sprite at " + path);
      sprites.push_back(std::move(asset));
    }
    t.sprites = std::move(sprites);
  });
}

// Carries a module through the visitor as one JSON value. The read back into the module runs
// whether or not the visitor changed j, so the two converters must agree on keys and forms.
template <class M, class To, class From>
void ModuleField(FieldVisitor& v, const char* name, M& module, To to, From from) {
  Json j = to(module);
  v.Field(name, j);
  from(j, module);
}

}  // namespace

// ------------------------------------------------------------------------------ ParticleSystem

ParticleSystem::ParticleSystem() { Systems().push_back(this); }
ParticleSystem::~ParticleSystem() { std::erase(Systems(), this); }

ParticleSystemRenderer* ParticleSystem::renderer() const {
  return gameObject() ? gameObject()->GetComponent<ParticleSystemRenderer>() : nullptr;
}

void ParticleSystem::Awake() {
  if (!gameObject()->GetComponent<ParticleSystemRenderer>()) gameObject()->AddComponent<ParticleSystemRenderer>();
}

// Starts this system alone, since each child system has its own playOnAwake and its own OnEnable.
void ParticleSystem::OnEnable() {
  if (main().playOnAwake) Play(false);
}

// Halt drops the particles and leaves no end to report. A notice still waiting is dropped as well,
// so disabling a system does not set off its stop action.
void ParticleSystem::OnDisable() {
  m_emitter.Halt();
  m_noticeDue = false;
}

// The list holds this system whatever the search returns: it is put in front when not found.
// Without an object there is nothing to search, and the list is just this system.
std::vector<ParticleSystem*> ParticleSystem::Family(bool withChildren) {
  if (!withChildren || !gameObject()) return {this};
  std::vector<ParticleSystem*> all = gameObject()->GetComponentsInChildren<ParticleSystem>(false);
  if (std::find(all.begin(), all.end(), this) == all.end()) all.insert(all.begin(), this);
  return all;
}

// A notice still waiting from the run before is dropped, as the system is running again.
void ParticleSystem::Play(bool withChildren) {
  for (ParticleSystem* s : Family(withChildren)) {
    s->m_emitter.Play();
    s->m_noticeDue = false;
  }
}

// The stop action is not carried out here. It comes from StepAll after the emitter reports that
// its particles are gone, so even a stop that clears them waits for the next step.
void ParticleSystem::Stop(bool withChildren, ParticleSystemStopBehavior behavior) {
  for (ParticleSystem* s : Family(withChildren))
    s->m_emitter.Stop(behavior == ParticleSystemStopBehavior::StopEmittingAndClear);
}

void ParticleSystem::Pause(bool withChildren) {
  for (ParticleSystem* s : Family(withChildren)) s->m_emitter.Pause();
}

void ParticleSystem::Clear(bool withChildren) {
  for (ParticleSystem* s : Family(withChildren)) s->m_emitter.Clear();
}

// Looks at its own emitter first, then at those below. StepAll relies on the child check to hold
// back a parent's notice.
bool ParticleSystem::IsAlive(bool withChildren) const {
  if (m_emitter.IsAlive()) return true;
  if (!withChildren || !gameObject()) return false;
  for (ParticleSystem* s : gameObject()->GetComponentsInChildren<ParticleSystem>(false))
    if (s != this && s->m_emitter.IsAlive()) return true;
  return false;
}

// Handlers are outside code and may change or remove the object, so StepAll makes this its last
// use of a system.
void ParticleSystem::DeliverStopped() {
  GameObject* go = gameObject();
  switch (main().stopAction) {
    case ParticleSystemStopAction::None:
      break;
    case ParticleSystemStopAction::Callback:
      for (IParticleSystemStopped* handler : go->GetComponents<IParticleSystemStopped>())
        handler->OnParticleSystemStopped();
      break;
    case ParticleSystemStopAction::Disable:
      go->SetActive(false);
      break;
    case ParticleSystemStopAction::Destroy:
      Object::Destroy(go);
      break;
  }
}

void ParticleSystem::StepAll(float dt) {
  // A copy, because handlers run below can create or free systems, which changes the shared list.
  // Systems made during this call are not in it and take their first step next time. Both loops
  // ask each Ref for its pointer again, since an earlier action may have removed the system.
  std::vector<Ref<ParticleSystem>> systems(Systems().begin(), Systems().end());
  for (const Ref<ParticleSystem>& ref : systems) {
    ParticleSystem* s = ref.get();
    if (!s || s->isDestroying() || !s->gameObject() || !s->isActiveAndEnabled()) continue;
    if (s->m_emitter.Simulate(dt, s->transform()->localToWorldMatrix())) s->m_noticeDue = true;
  }
  // A parent's notice waits for its child systems, so a whole effect has ended when it comes.
  for (const Ref<ParticleSystem>& ref : systems) {
    ParticleSystem* s = ref.get();
    if (!s || !s->m_noticeDue || s->isDestroying() || !s->isActiveAndEnabled()) continue;
    // The notice stays set, so this test is repeated on later frames until the children have
    // finished.
    if (s->IsAlive(true)) continue;
    // Cleared before the action, which may restart, disable or destroy the system.
    s->m_noticeDue = false;
    s->DeliverStopped();
  }
}

void ParticleSystem::VisitFields(FieldVisitor& v) {
  Behaviour::VisitFields(v);
  ModuleField(v, "main", m_emitter.main(), MainToJson, MainFromJson);
  ModuleField(v, "emission", m_emitter.emission(), EmissionToJson, EmissionFromJson);
  ModuleField(v, "shape", m_emitter.shape(), ShapeToJson, ShapeFromJson);
  ModuleField(v, "colorOverLifetime", m_emitter.colorOverLifetime(), ColorOverLifetimeToJson,
              ColorOverLifetimeFromJson);
  ModuleField(v, "sizeOverLifetime", m_emitter.sizeOverLifetime(), SizeOverLifetimeToJson, SizeOverLifetimeFromJson);
  ModuleField(v, "textureSheetAnimation", m_emitter.textureSheetAnimation(), SheetToJson, SheetFromJson);
  std::uint32_t seed = m_emitter.randomSeed();
  v.Field("randomSeed", seed);
  // SetRandomSeed also restarts the random stream, so it is called only if the visitor changed the
  // value; saving a running system leaves its stream alone.
  if (seed != m_emitter.randomSeed()) m_emitter.SetRandomSeed(seed);
  v.Field("useAutoRandomSeed", m_emitter.useAutoRandomSeed);
}

// ---------------------------------------------------------------------- ParticleSystemRenderer

Bounds ParticleSystemRenderer::bounds() const {
  auto* system = gameObject() ? gameObject()->GetComponent<ParticleSystem>() : nullptr;
  // Starts as a point at the object's position, so the box includes that point even when the
  // particles have drifted away from it.
  Bounds b(transform() ? transform()->position() : Vector3{}, {0, 0, 0});
  if (!system) return b;
  const bool world = system->main().simulationSpace == ParticleSystemSimulationSpace::World;
  Matrix4x4 m = transform()->localToWorldMatrix();
  for (const Particle& p : system->emitter().particles()) {
    Vector3 c = world ? p.position : m.MultiplyPoint3x4(p.position);
    // The full size goes out to each side, though an unturned square reaches only half of it: at
    // size 1, turned by 45 degrees, its corners lie about 0.71 from the centre.
    b.Encapsulate(c + Vector3{p.size, p.size, 0});
    b.Encapsulate(c - Vector3{p.size, p.size, 0});
  }
  return b;
}

// The transform places the centres of local particles, but a quad's size and rotation come from
// the particle and its sprite alone. Scaling the object therefore spreads local particles apart
// without enlarging them.
void ParticleSystemRenderer::Draw(RenderContext& ctx) {
  auto* system = gameObject()->GetComponent<ParticleSystem>();
  if (!system || system->particleCount() == 0) return;
  const ParticleEmitter& e = system->emitter();
  const TextureSheetAnimationModule& sheet = e.textureSheetAnimation();
  const bool world = e.main().simulationSpace == ParticleSystemSimulationSpace::World;
  const Matrix4x4 m = transform()->localToWorldMatrix();
  const bool spritesMode = sheet.enabled && sheet.mode == ParticleSystemAnimationMode::Sprites;
  const Texture* materialTexture = MaterialTexture();
  const BlendMode blend = MaterialBlend();
  static constexpr uint32_t kQuad[6] = {0, 1, 2, 0, 2, 3};

  for (const Particle& p : e.particles()) {
    Vector3 centre = world ? p.position : m.MultiplyPoint3x4(p.position);
    const Texture* texture = materialTexture;
    float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
    float halfW = p.size * 0.5f, halfH = p.size * 0.5f;
    if (spritesMode) {
      const std::shared_ptr<Sprite>& sprite = sheet.GetSprite(p.frame);
      if (!sprite) continue;
      texture = sprite->texture().get();
      if (texture) {
        float tw = static_cast<float>(std::max(1, texture->width()));
        float th = static_cast<float>(std::max(1, texture->height()));
        const Rect& r = sprite->textureRect();
        u0 = r.x / tw;
        u1 = (r.x + r.width) / tw;
        v0 = r.y / th;
        v1 = (r.y + r.height) / th;
      }
      const Rect& rect = sprite->rect();
      // The particle's size is the height of the sprite, and the width follows its shape: size 1
      // with a 64 by 32 rect gives half extents of 1 and 0.5.
      if (rect.height > 0) halfW = halfH * rect.width / rect.height;
    } else if (sheet.enabled && texture) {
      int tx = std::max(1, sheet.numTilesX), ty = std::max(1, sheet.numTilesY);
      // Frames run along a row, then on to the next. With 4 by 2 tiles, frame 5 is column 1, row
      // 1, so u runs from 0.25 to 0.5 and v from 0 to 0.5.
      int col = p.frame % tx, row = p.frame / tx;
      u0 = static_cast<float>(col) / tx;
      u1 = static_cast<float>(col + 1) / tx;
      // Tiles count from the top row of the picture.
      v1 = 1.0f - static_cast<float>(row) / ty;
      v0 = 1.0f - static_cast<float>(row + 1) / ty;
    }
    float a = -p.rotation * Mathf::Deg2Rad;  // authored clockwise, as the original tools show it
    float cs = std::cos(a), sn = std::sin(a);
    Vector2 corners[4] = {{-halfW, -halfH}, {halfW, -halfH}, {halfW, halfH}, {-halfW, halfH}};
    // Same order as the corners, from bottom left round to top left; kQuad makes two triangles of
    // them that share corners 0 and 2.
    Vector2 uv[4] = {{u0, v0}, {u1, v0}, {u1, v1}, {u0, v1}};
    Color32 colour = TintWithMaterial(p.color);
    WorldVertex v[4];
    for (int i = 0; i < 4; ++i) {
      Vector2 c = corners[i];
      v[i] = {centre + Vector3{c.x * cs - c.y * sn, c.x * sn + c.y * cs, 0}, uv[i], colour};
    }
    ctx.Draw(v, 4, kQuad, 6, texture, blend);
  }
}

// ----------------------------------------------------------------------------------- wiring

void RegisterParticleTypes(Registry& registry) {
  registry.Register<ParticleSystem>("ParticleSystem");
  registry.Register<ParticleSystemRenderer>("ParticleSystemRenderer");
}

void InstallParticleModule() {
  // The flag lets only the first call add the init hook, so repeated calls do not stack them up.
  static bool seedHook = false;
  if (!seedHook) {
    seedHook = true;
    Application::AddInitHook([](const AppOptions& options) {
      // Without a seed option the base keeps its value. With one, automatic seeds repeat from run
      // to run as long as systems start in the same order.
      if (options.seed) ParticleEmitter::SetAutoSeedBase(static_cast<std::uint32_t>(*options.seed));
      return true;
    });
  }
  static int hook = 0;
  // A later call replaces the frame hook, since two of them would step the systems twice per
  // frame. 0 stands for none registered yet.
  if (hook) FrameLoop::Unregister(hook);
  hook = FrameLoop::Register(FramePhase::Particles, 0, [] { ParticleSystem::StepAll(Time::deltaTime()); },
                             "particles");
}

}  // namespace engine
