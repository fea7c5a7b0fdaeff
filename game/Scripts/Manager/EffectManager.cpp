/*
 * Plays named particle effects and reuses their instances. Prefabs load asynchronously into a
 * table by name; showing an effect takes an inactive instance of that name or instantiates the
 * prefab, wires its callbacks and returns a shared record. Each instance carries an EffectAction
 * component that passes engine events to callback lists, and these events move the record through
 * its play states until it is inactive and free for the next showing. Callbacks and timers hold
 * records weakly, and a reused instance gets a new record, so handles from an earlier showing lose
 * their hold on it.
 */
#include "Scripts/Manager/EffectManager.h"

#include <algorithm>

#include "Scripts/Core/Loader/DownLoadManager.h"
#include "Scripts/Core/NuboConsole.h"
#include "Scripts/Tools/Timer/Timer.h"
#include "engine/log/Log.h"

namespace Rindle::Manager {

namespace {
// Runs a copy: the callbacks may clear or extend the list they come from.
void RunAll(const std::vector<EffectInfo::Callback>& list) {
  std::vector<EffectInfo::Callback> copy = list;
  for (auto& cb : copy)
    if (cb) cb();
}
}  // namespace

// ---- EffectAction ----

void EffectInfo::EffectAction::Start() {
  RunAll(onStart);
  // Asks the particle system to report its end; OnParticleSystemStopped, and with it the onStop
  // list, depends on this setting.
  if (auto* ps = particle.get()) ps->main().stopAction = engine::ParticleSystemStopAction::Callback;
}

void EffectInfo::EffectAction::OnParticleSystemStopped() {
  engine::Log::Info("粒子停止");
  RunAll(onStop);
}

void EffectInfo::EffectAction::OnEnable() { RunAll(onEnable); }

void EffectInfo::EffectAction::OnDisable() {
  RunAll(onDisable);
  // Callbacks last for one showing, so a reused instance starts without the previous user's.
  // onDestroy is kept, because it holds the link that disposes the record.
  onStart.clear();
  onDisable.clear();
  onEnable.clear();
  onStop.clear();
}

void EffectInfo::EffectAction::OnDestroy() {
  RunAll(onDestroy);
  onStart.clear();
  onDestroy.clear();
  onStop.clear();
  onDisable.clear();
  onEnable.clear();
}

// ---- EffectInfo ----

EffectInfo::EffectInfo() : InstanceId(counter++) {}

// Setting the same particle again does nothing, which avoids a second EffectAction. Null only
// clears the reference. The record's name should be set beforehand, since it is copied to the
// component here.
void EffectInfo::SetParticle(engine::ParticleSystem* particle) {
  if (particle == _particle.get()) return;
  _particle = particle;
  if (!particle) return;
  renderer = particle->renderer();
  auto* action = particle->gameObject()->AddComponent<EffectAction>();
  effectAction = action;
  BindDispose();
  action->particle = particle;
  action->name = name;
}

void EffectInfo::BindDispose() {
  EffectAction* action = effectAction.get();
  if (!action) return;
  // The record must already be owned by a shared_ptr, otherwise this pointer is empty and
  // destruction would not dispose the record. Being weak, it doesn't let the component keep the
  // record alive.
  std::weak_ptr<EffectInfo> weak = weak_from_this();
  action->onDestroy.push_back([weak] {
    if (auto self = weak.lock()) self->Dispose();
  });
}

void EffectInfo::SetTarget(engine::Transform* target) {
  // A disposed record has no instance to move, so only the target is remembered.
  if (loadState != LoadState::Dispose) {
    if (engine::Transform* t = transform.get()) t->SetParent(target);
  }
  _target = target;
}

void EffectInfo::SetIsLoop(bool /*value*/) {
  if (auto* ps = Particle()) ps->main().loop = true;
}

// Gives -1 when there is no renderer.
int EffectInfo::Order() const {
  auto* r = renderer.get();
  return r ? r->sortingOrder() : -1;
}

void EffectInfo::SetOrder(int order) {
  if (auto* r = renderer.get()) r->SetSortingOrder(order);
}

engine::ParticleSystemAnimationMode EffectInfo::animationModule() const {
  auto* ps = Particle();
  return ps ? ps->textureSheetAnimation().mode : engine::ParticleSystemAnimationMode::Grid;
}

void EffectInfo::SetanimationModule(engine::ParticleSystemAnimationMode mode) {
  if (auto* ps = Particle()) ps->textureSheetAnimation().mode = mode;
}

int EffectInfo::SpriteCount() const {
  auto* ps = Particle();
  return ps ? ps->textureSheetAnimation().spriteCount() : 0;
}

void EffectInfo::SetSprite(int index, std::shared_ptr<engine::Sprite> sprite) {
  auto* ps = Particle();
  if (!ps) return;
  auto& sheet = ps->textureSheetAnimation();
  if (sheet.mode != engine::ParticleSystemAnimationMode::Sprites) sheet.mode = engine::ParticleSystemAnimationMode::Sprites;
  // An index outside the sheet is ignored, though the mode has already been switched: with three
  // sprites, 0 to 2 are replaced and 3 does nothing.
  if (index >= 0 && index < sheet.spriteCount()) sheet.SetSprite(index, std::move(sprite));
}

void EffectInfo::SetSprite(std::shared_ptr<engine::Sprite> sprite) {
  auto* ps = Particle();
  if (!ps) return;
  auto& sheet = ps->textureSheetAnimation();
  // Replaces the first sprite, or adds one when the sheet is empty, as there is then no index 0 to
  // set.
  if (sheet.spriteCount() > 0)
    sheet.SetSprite(0, std::move(sprite));
  else
    sheet.AddSprite(std::move(sprite));
}

void EffectInfo::SetColor(engine::Color color) {
  if (auto* ps = Particle()) ps->main().startColor = color;
}

// This and the other registrations need the component that SetParticle adds; before that, or once
// it is gone, the callback is dropped silently.
void EffectInfo::OnStart(Callback action) {
  if (auto* a = effectAction.get()) a->onStart.push_back(std::move(action));
}
void EffectInfo::OnEnable(Callback action) {
  if (auto* a = effectAction.get()) a->onEnable.push_back(std::move(action));
}
void EffectInfo::OnStop(Callback action) {
  if (auto* a = effectAction.get()) a->onStop.push_back(std::move(action));
}
void EffectInfo::OnDestroy(Callback action) {
  if (auto* a = effectAction.get()) a->onDestroy.push_back(std::move(action));
}
void EffectInfo::OnDisable(Callback action) {
  if (auto* a = effectAction.get()) a->onDisable.push_back(std::move(action));
}

// Runs both on request and from the component's onDestroy list. InstanceId is left alone, so
// Creator can pass it to the record that takes over the place.
void EffectInfo::Dispose() {
  name.clear();
  if (engine::ParticleSystem* ps = _particle.get()) {
    engine::GameObject* go = ps->gameObject();
    // When the instance's own destruction led here, it must not be destroyed a second time.
    if (!go->isDestroying()) engine::Object::Destroy(go);
  }
  _particle = nullptr;
  prefab.reset();
  transform = nullptr;
  playState = EffectState::None;
  loadState = LoadState::Dispose;
}

// Moves the instance and its state to `next` and blanks this record, so whoever still holds it can
// no longer stop or move an effect that now belongs to someone else. `next` must be owned by a
// shared_ptr for BindDispose to work.
void EffectInfo::HandOver(EffectInfo& next) {
  next.name = name;
  next.prefab = prefab;
  next.playState = playState;
  next.loadState = loadState;
  next.transform = transform;
  next.effectAction = effectAction;
  next._particle = _particle;
  next._target = _target;
  next.renderer = renderer;
  next._isLoop = _isLoop;
  next.InstanceId = InstanceId;
  if (EffectAction* action = effectAction.get()) {
    // The old list would dispose the old record. It is emptied, earlier users' destroy callbacks
    // included, and the new record is bound instead, which requires next.effectAction to be set
    // already.
    action->onDestroy.clear();
    next.BindDispose();
  }
  name.clear();
  prefab.reset();
  transform = nullptr;
  effectAction = nullptr;
  _particle = nullptr;
  _target = nullptr;
  renderer = nullptr;
  playState = EffectState::None;
  loadState = LoadState::None;
}

// ---- EffectManager ----

EffectManager::EffectManager() {
  // The keys are the names callers pass to ShowEffect, so they must match exactly. Two names may
  // share a path; each still gets its own table entry and its own instances.
  Paths = {
      {"东西销毁生成特效", "Prefabs/Effects/eat"},
      {"换装特效", "Prefabs/Effects/ChangeCloth"},
      {"打扫灰尘特效", "Prefabs/Effects/dust"},
      {"美术馆蜥蜴食物特效", "Prefabs/Effects/art.lizard.food"},
      {"音乐室钢琴特效", "Prefabs/Effects/piano.note.effect"},
      {"音乐室其他乐器特效", "Prefabs/Effects/other.muisc.instrument.note"},
      {"音乐室锯末", "Prefabs/Effects/carve.wood.sawdust"},
      {"小游戏胜利", "Prefabs/Effects/finish.or.victory"},
      {"灭火器的烟", "Prefabs/Effects/extinguisher.smoke"},
      {"小游戏的小胜利效果", "Prefabs/Effects/finish.or.victory.star"},
      {"实验室气泡", "Prefabs/Effects/bubble"},
      {"撒糖和盐", "Prefabs/Effects/salt"},
      {"水壶浇水", "Prefabs/Effects/kettle.water"},
      {"播种", "Prefabs/Effects/sow.seeds"},
      {"小游戏的烟花胜利效果", "Prefabs/Effects/mini.game.small.victory"},
      {"空调的风", "Prefabs/Effects/air.conditioner.wind"},
      {"音箱声音的音波", "Prefabs/Effects/music.sound"},
      {"其他的乐器的特效", "Prefabs/Effects/other.muisc.instrument.note"},
      {"钢琴小游戏的音符", "Prefabs/Effects/piano.game.note.effect"},
      {"向下喷水的特效", "Prefabs/Effects/water.drops"},
      {"小星星", "Prefabs/Effects/unlock.star"},
      {"干冰特效", "Prefabs/Effects/co2"},
  };
}

// Only requests the loads. An effect asked for before its prefab has arrived is logged and comes
// back as null.
void EffectManager::Init() {
  for (const auto& [name, path] : Paths) LoadPrefab(name, path);
}

void EffectManager::LoadPrefab(const std::string& name, const std::string& path) {
  auto info = std::make_shared<PrefabInfo>(PrefabInfo{name, path, nullptr});
  // The table owns the entry before the load begins, so the weak pointer in the callback is valid
  // even if the asset arrives at once.
  prefabInfos[name] = info;
  std::weak_ptr<PrefabInfo> weak = info;
  DownLoadManager::Instance()->LoadAsync<engine::GameObject>(path, [weak](std::shared_ptr<engine::GameObject> prefab) {
    if (auto i = weak.lock()) i->prefab = std::move(prefab);
  });
}

// Takes over the first disposed place before growing the list, which keeps the list near the
// largest number of instances alive together.
EffectManager::Info EffectManager::Creator(const std::string& /*name*/) {
  for (auto& slot : effectInfos) {
    if (slot->loadState == LoadState::Dispose) {
      // The place is reused, the record is not: whoever kept the disposed one keeps a dead one.
      auto fresh = std::make_shared<EffectInfo>();
      fresh->InstanceId = slot->InstanceId;
      fresh->loadState = LoadState::Completed;
      slot = fresh;
      return fresh;
    }
  }
  auto info = std::make_shared<EffectInfo>();
  info->playState = EffectState::None;
  info->loadState = LoadState::Completed;
  effectInfos.push_back(info);
  return info;
}

// Tries reuse first: an instance qualifies when its name matches and it is IsDisactive. One that
// has only stopped doesn't qualify until it is switched off.
EffectManager::Info EffectManager::GetEffect(const std::string& name) {
  for (auto& slot : effectInfos) {
    if (slot->playState == EffectState::IsDisactive && slot->name == name) {
      engine::ParticleSystem* ps = slot->Particle();
      // An instance destroyed from outside leaves a record without a particle, which can't be
      // shown again.
      if (!ps) continue;
      auto next = std::make_shared<EffectInfo>();
      slot->HandOver(*next);
      slot = next;
      // Set after HandOver, which copied IsDisactive, and before activation, so the same search
      // can't pick this instance twice.
      next->playState = EffectState::IsActive;
      ps->gameObject()->SetActive(true);
      return next;
    }
  }
  auto row = prefabInfos.find(name);
  if (row == prefabInfos.end()) {
    engine::Log::Error("找不到" + name);
    return nullptr;
  }
  std::shared_ptr<PrefabInfo> prefab = row->second;
  if (!prefab->prefab) {
    NuboConsole::LogError(name + " 特效未加载");
    return nullptr;
  }
  engine::GameObject* instance = engine::Object::Instantiate(prefab->prefab.get());
  if (!instance) return nullptr;
  // Instances are kept for reuse across scenes, so a scene change must not destroy them.
  engine::Object::DontDestroyOnLoad(instance);
  auto* particle = instance->GetComponent<engine::ParticleSystem>();
  if (!particle) {
    NuboConsole::LogError(prefab->path + " 没有粒子");
    engine::Object::Destroy(instance);
    return nullptr;
  }
  // The record is taken only after the particle check, so a prefab without particles leaves no
  // empty record in the list.
  Info info = Creator(name);
  info->name = name;
  info->prefab = prefab;
  info->SetParticle(particle);
  info->transform = particle->transform();
  return info;
}

// Wires the way back to reuse. When the particles stop, the state becomes IsStoped and the object
// is switched off; that triggers OnDisable, which sets IsDisactive, and GetEffect can then pick
// it. The wiring is repeated for each showing because OnDisable empties the lists.
EffectManager::Info EffectManager::SelectEffect(const std::string& name) {
  Info info = GetEffect(name);
  if (!info) return nullptr;
  std::weak_ptr<EffectInfo> weak = info;
  info->OnStop([weak] {
    auto self = weak.lock();
    if (!self) return;
    self->playState = EffectState::IsStoped;
    if (auto* ps = self->Particle()) ps->gameObject()->SetActive(false);
  });
  info->OnDisable([weak] {
    if (auto self = weak.lock()) self->playState = EffectState::IsDisactive;
  });
  return info;
}

// Plays once at a world position. Null means the name is unknown, its prefab is not loaded or the
// instance could not be made, so callers must test the result.
EffectManager::Info EffectManager::ShowEffect(const std::string& name, engine::Vector3 pos) {
  Info info = SelectEffect(name);
  if (!info) return nullptr;
  info->playState = EffectState::IsPlaying;
  info->loadState = LoadState::Completed;
  if (auto* t = info->transform.get()) t->SetPosition(pos);
  if (auto* ps = info->Particle()) ps->Play();
  return info;
}

EffectManager::Info EffectManager::ShowEffect(const std::string& name, engine::Transform* transform) {
  // A null transform falls back to a default Vector3 instead of failing.
  return ShowEffect(name, transform ? transform->position() : engine::Vector3{});
}

EffectManager::Info EffectManager::ShowEffect(const std::string& name, engine::Vector3 pos, float time) {
  Info info = ShowEffect(name, pos);
  if (!info) return nullptr;
  std::weak_ptr<EffectInfo> weak = info;
  // If the instance has been reused before the time is up, the old record is blank and Close
  // returns at its check, so the new showing isn't cut short. The manager itself is captured
  // directly and has to outlive the timer.
  ToolsByTovik::Timer::Timer::Creator(time, nullptr).SetCallBack([this, weak] {
    if (auto self = weak.lock()) Close(self);
  });
  return info;
}

EffectManager::Info EffectManager::ShowEffect(const std::string& name, engine::Transform* transform, float timer) {
  return ShowEffect(name, transform ? transform->position() : engine::Vector3{}, timer);
}

EffectManager::Info EffectManager::ShowEffect(const std::string& name, engine::Transform* target,
                                              engine::Vector3 localPos) {
  Info info = SelectEffect(name);
  if (!info) return nullptr;
  info->playState = EffectState::IsPlaying;
  info->loadState = LoadState::Completed;
  // The parent is set before the local position, which is meant relative to that target.
  info->SetTarget(target);
  info->SetIsLoop(true);
  if (auto* t = info->transform.get()) t->SetLocalPosition(localPos);
  return info;
}

EffectManager::Info EffectManager::ShowEffect(const std::string& name, engine::Transform* target,
                                              engine::Vector3 localPos, float timer) {
  Info info = ShowEffect(name, target, localPos);
  if (!info) return nullptr;
  std::weak_ptr<EffectInfo> weak = info;
  ToolsByTovik::Timer::Timer::Creator(timer, nullptr).SetCallBack([this, weak] {
    // Stop, unlike Close, leaves the object active; the stop callback wired in SelectEffect
    // switches it off when the particle system reports its end.
    if (auto self = weak.lock()) Stop(self);
  });
  return info;
}

// True also for a record that outlived its particle, so a handle that was disposed or handed over
// counts as missing.
bool EffectManager::IsNullOrMiss(const Info& info) const { return !info || !info->Particle(); }

void EffectManager::Stop(const Info& info) {
  if (IsNullOrMiss(info)) return;
  info->playState = EffectState::IsStoped;
  // Detached from its target, so that destroying the target doesn't take the reusable instance
  // with it.
  info->SetTarget(nullptr);
  info->Particle()->Stop();
}

void EffectManager::Close(const Info& info) {
  if (IsNullOrMiss(info)) return;
  Stop(info);
  // Written after Stop, which sets IsStoped. The instance is free for reuse at once, without
  // waiting for the particles to end.
  info->playState = EffectState::IsDisactive;
  info->Particle()->gameObject()->SetActive(false);
}

// A null argument finds nothing; without that test it would match records whose particle is gone.
EffectManager::Info EffectManager::FindEffect(engine::ParticleSystem* particle) const {
  for (const Info& i : effectInfos)
    if (particle && i->Particle() == particle) return i;
  return nullptr;
}

// Counts both IsActive, a reused instance not yet started, and IsPlaying; stopped and inactive
// ones are left out.
EffectManager::Info EffectManager::FindActiveEffect(engine::ParticleSystem* particle) const {
  for (const Info& i : effectInfos)
    if (particle && i->Particle() == particle &&
        (i->playState == EffectState::IsPlaying || i->playState == EffectState::IsActive))
      return i;
  return nullptr;
}

// Returns its own list of shared records, so the caller may stop or close them while walking it.
std::vector<EffectManager::Info> EffectManager::FindAllActiveEffect() const {
  std::vector<Info> out;
  for (const Info& i : effectInfos)
    if (i->Particle() && (i->playState == EffectState::IsPlaying || i->playState == EffectState::IsActive))
      out.push_back(i);
  return out;
}

}  // namespace Rindle::Manager
