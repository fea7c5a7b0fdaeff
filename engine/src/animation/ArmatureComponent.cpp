/*
 * Puts an armature on a game object: it builds the runtime armature from its data, advances the
 * active ones from a frame hook and draws each slot as a textured quad. The armature is built on
 * first use and rebuilt when the data changes, carrying listeners, flips and time scale over.
 * Components enter themselves in a shared list when constructed, and AdvanceAll walks that list.
 * The functions at the end register the component types, the loader for armature assets and the
 * hook.
 */
#include "engine/animation/ArmatureComponent.h"

#include <algorithm>
#include <cmath>

#include "engine/animation/SpriteSheetAnimation.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"
#include "engine/core/Resources.h"
#include "engine/log/Log.h"
#include "engine/time/Time.h"

namespace engine {
namespace {

// Never destroyed: a component freed during program exit still finds its list.
std::vector<ArmatureComponent*>& Components() {
  static auto* components = new std::vector<ArmatureComponent*>();
  return *components;
}

}  // namespace

ArmatureComponent::ArmatureComponent() { Components().push_back(this); }
ArmatureComponent::~ArmatureComponent() { std::erase(Components(), this); }

Armature* ArmatureComponent::armature() {
  // The field visitor can replace m_data without calling Build; comparing pointers catches that
  // here. The armature shares ownership of its data, so the old address can't be reused while the
  // armature exists. With null data both pointers are null and the empty armature is kept.
  if (!m_armature || m_builtFrom != m_data.get()) Build();
  return m_armature.get();
}

void ArmatureComponent::Build() {
  auto fresh = std::make_unique<Armature>(m_data);
  fresh->SetComponent(this);
  // On a rebuild the live armature's values are carried over, since the fields may be older;
  // VisitFields is where they are brought up to date.
  if (m_armature) {
    fresh->TakeEventListeners(*m_armature);
    fresh->SetFlipX(m_armature->flipX());
    fresh->SetFlipY(m_armature->flipY());
    fresh->animation().SetTimeScale(m_armature->animation().timeScale());
  } else {
    fresh->SetFlipX(m_flipX);
    fresh->SetFlipY(m_flipY);
    fresh->animation().SetTimeScale(m_timeScale);
  }
  m_armature = std::move(fresh);
  m_builtFrom = m_data.get();
  m_sprites.clear();
  // Play comes after the swap, so it acts on the new armature; with no name or no data the set-up
  // pose stays.
  if (!m_animationName.empty() && m_data) m_armature->animation().Play(m_animationName, m_playTimes);
}

void ArmatureComponent::SetArmatureData(std::shared_ptr<ArmatureData> data) {
  m_data = std::move(data);
  Build();
}

int ArmatureComponent::AddDBEventListener(const std::string& type, Armature::Listener listener) {
  return armature()->AddEventListener(type, std::move(listener));
}

void ArmatureComponent::RemoveDBEventListener(const std::string& type, int id) {
  armature()->RemoveEventListener(type, id);
}

void ArmatureComponent::AdvanceAll(float dt) {
  // A copy is walked because a listener called during AdvanceTime may create or destroy
  // components, which changes the shared list. A component created that way first moves on the
  // next call.
  std::vector<Ref<ArmatureComponent>> all(Components().begin(), Components().end());
  for (const Ref<ArmatureComponent>& ref : all) {
    ArmatureComponent* c = ref.get();
    if (!c || c->isDestroying() || !c->gameObject() || !c->gameObject()->activeInHierarchy() || !c->enabled())
      continue;
    if (c->gameObject()->isTemplate()) continue;
    c->armature()->AdvanceTime(dt);
  }
}

const std::shared_ptr<Sprite>& ArmatureComponent::SpriteFor(const std::string& path) {
  auto it = m_sprites.find(path);
  if (it == m_sprites.end()) {
    auto sprite = Resources::Load<Sprite>(path);
    if (!sprite) Log::Warning("Armature \"" + armature()->name() + "\": no sprite at " + path);
    // A missing sprite is stored as null, so its warning appears once for a path and not on each
    // draw, until Build clears the cache.
    it = m_sprites.emplace(path, std::move(sprite)).first;
  }
  return it->second;
}

void ArmatureComponent::Draw(RenderContext& ctx) {
  Armature* arm = armature();
  static constexpr uint32_t kQuad[6] = {0, 1, 2, 0, 2, 3};
  const Matrix4x4 object = transform()->localToWorldMatrix();
  const float fx = arm->flipX() ? -1.0f : 1.0f, fy = arm->flipY() ? -1.0f : 1.0f;
  for (const Slot& slot : arm->slots()) {
    std::string path = slot.currentDisplay();
    if (path.empty()) continue;
    const std::shared_ptr<Sprite>& sprite = SpriteFor(path);
    if (!sprite) continue;
    const SlotPose& p = slot.pose();
    const Texture* tex = sprite->texture().get();
    float tw = tex ? static_cast<float>(std::max(1, tex->width())) : 1.0f;
    float th = tex ? static_cast<float>(std::max(1, tex->height())) : 1.0f;
    const Rect& tr = sprite->textureRect();
    float u0 = tr.x / tw, u1 = (tr.x + tr.width) / tw, v0 = tr.y / th, v1 = (tr.y + tr.height) / th;
    Vector2 lo = sprite->localMin(), hi = sprite->localMax();
    Vector2 local[4] = {{lo.x, lo.y}, {hi.x, lo.y}, {hi.x, hi.y}, {lo.x, hi.y}};
    Vector2 uv[4] = {{u0, v0}, {u1, v0}, {u1, v1}, {u0, v1}};
    float a = p.rotation * Mathf::Deg2Rad;
    float cs = std::cos(a), sn = std::sin(a);
    Color32 colour = TintWithMaterial(Color(1, 1, 1, p.alpha));
    WorldVertex v[4];
    for (int i = 0; i < 4; ++i) {
      // Scale comes first, then rotation, then the slot's offset, then the flip. A corner at x 1
      // with scale 2 in an unrotated slot at 3 lands at 5, and at -5 with flipX.
      float x = local[i].x * p.scaleX, y = local[i].y * p.scaleY;
      // Slot space, then the armature's flip (a mirror about the object's origin).
      Vector3 inArmature{(x * cs - y * sn + p.x) * fx, (x * sn + y * cs + p.y) * fy, 0};
      v[i] = {object.MultiplyPoint3x4(inArmature), uv[i], colour};
    }
    KeepUnmirrored(*sprite, v);
    ctx.Draw(v, 4, kQuad, 6, tex, MaterialBlend());
  }
}

void ArmatureComponent::VisitFields(FieldVisitor& v) {
  Renderer::VisitFields(v);
  v.Field("armatureData", m_data);
  v.Field("animationName", m_animationName);
  v.Field("playTimes", m_playTimes);
  // Live values once the armature exists, so a copy keeps what the original shows now.
  if (m_armature) {
    m_flipX = m_armature->flipX();
    m_flipY = m_armature->flipY();
    m_timeScale = m_armature->animation().timeScale();
  }
  v.Field("flipX", m_flipX);
  v.Field("flipY", m_flipY);
  v.Field("timeScale", m_timeScale);
  // The visitor may have written new values, so they go back to the live armature; with one that
  // only reads, this changes nothing.
  if (m_armature) {
    m_armature->SetFlipX(m_flipX);
    m_armature->SetFlipY(m_flipY);
    m_armature->animation().SetTimeScale(m_timeScale);
  }
}

void RegisterArmatureFollower(Registry& registry);

void RegisterAnimationTypes(Registry& registry) {
  registry.Register<ArmatureComponent>("ArmatureComponent");
  registry.Register<SpriteSheetAnimation>("SpriteSheetAnimation");
  RegisterArmatureFollower(registry);
}

void InstallAnimationModule() {
  Resources::RegisterLoader<ArmatureData>("armature", {".ske.json", ".armature.json"}, [](const AssetFile& file) {
    std::string text;
    if (!file.ReadBytes(text)) return std::shared_ptr<Object>();
    std::string error;
    auto data = ArmatureData::Parse(text, &error);
    if (!data) {
      Log::Error("Armature " + file.resourcePath + file.extension + ": " + error);
      return std::shared_ptr<Object>();
    }
    // Data without a name takes the last part of its path: chars/hero gives hero. Without a slash
    // rfind returns npos, and adding 1 wraps to 0, so the whole path is used.
    if (data->name().empty()) data->SetName(file.resourcePath.substr(file.resourcePath.rfind('/') + 1));
    return std::static_pointer_cast<Object>(data);
  });
  static int hook = 0;
  // Installing again replaces the earlier hook; two of them would advance the armatures twice in a
  // frame.
  if (hook) FrameLoop::Unregister(hook);
  hook = FrameLoop::Register(FramePhase::Animation, 0, [] { ArmatureComponent::AdvanceAll(Time::deltaTime()); },
                             "armatures");
}

}  // namespace engine
