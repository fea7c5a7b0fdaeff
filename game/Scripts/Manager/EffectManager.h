#pragma once
// Named particle effects: each name maps to a template under "Prefabs/Effects/", requested once
// when the manager starts. Instances are pooled per name: an effect that has finished or been
// closed is hidden and shown again for the next request of the same name.
//
// A record handed out by ShowEffect stands for that one show. When the pool gives the instance
// to a later show, that show gets a fresh record and the old one is retired (no particle
// system, so Stop, Close and the setters do nothing), so a caller keeping a record, or a timed
// close, never reaches somebody else's show.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Scripts/Core/Singleton.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/math/Math.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/Sprite.h"

namespace Rindle::Manager {

struct PrefabInfo {
  std::string name;
  std::string path;
  std::shared_ptr<engine::GameObject> prefab;  // empty until its load arrives
};

enum class EffectState { None = 0, IsPlaying = 1, IsPause = 2, IsStoped = 3, IsActive = 4, IsDisactive = 5 };
enum class LoadState { None = 0, Loading = 1, Completed = 2, Dispose = 3 };

class EffectInfo : public std::enable_shared_from_this<EffectInfo> {
 public:
  using Callback = std::function<void()>;

  // Sits on every effect instance and reports its particle system's life.
  class EffectAction : public engine::Behaviour, public engine::IParticleSystemStopped {
   public:
    std::string name;
    engine::Ref<engine::ParticleSystem> particle;
    std::vector<Callback> onStart, onDestroy, onStop, onDisable, onEnable;

    void OnParticleSystemStopped() override;

   protected:
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
  };

  EffectInfo();

  std::string name;
  std::shared_ptr<PrefabInfo> prefab;
  EffectState playState = EffectState::None;
  LoadState loadState = LoadState::None;
  engine::Ref<engine::Transform> transform;
  engine::Ref<EffectAction> effectAction;
  engine::Ref<engine::ParticleSystem> _particle;
  engine::Ref<engine::Transform> _target;
  engine::Ref<engine::ParticleSystemRenderer> renderer;
  bool _isLoop = false;
  unsigned int InstanceId = 0;
  static inline unsigned int counter = 0;

  engine::ParticleSystem* Particle() const { return _particle.get(); }
  void SetParticle(engine::ParticleSystem* particle);
  engine::Transform* Target() const { return _target.get(); }
  void SetTarget(engine::Transform* target);
  bool IsLoop() const { return _isLoop; }
  // Switches looping on; the value is not consulted.
  void SetIsLoop(bool value);
  // The renderer's sorting order; -1 without a renderer.
  int Order() const;
  void SetOrder(int order);
  engine::ParticleSystemAnimationMode animationModule() const;
  void SetanimationModule(engine::ParticleSystemAnimationMode mode);
  int SpriteCount() const;
  void SetSprite(int index, std::shared_ptr<engine::Sprite> sprite);
  void SetSprite(std::shared_ptr<engine::Sprite> sprite);
  void SetColor(engine::Color color);

  void OnStart(Callback action);
  void OnEnable(Callback action);
  void OnStop(Callback action);
  void OnDestroy(Callback action);
  void OnDisable(Callback action);

  void Dispose();

  // Moves this record's instance to `next` (a later show from the pool) and retires this one.
  void HandOver(EffectInfo& next);
  // The action's destruction disposes this record.
  void BindDispose();
};

class EffectManager : public Core::Singleton<EffectManager> {
 public:
  using Info = std::shared_ptr<EffectInfo>;

  EffectManager();

  std::vector<Info> effectInfos;
  std::map<std::string, std::shared_ptr<PrefabInfo>> prefabInfos;
  std::vector<std::pair<std::string, std::string>> Paths;

  void Init() override;

  Info ShowEffect(const std::string& name, engine::Vector3 pos);
  Info ShowEffect(const std::string& name, engine::Transform* transform);
  Info ShowEffect(const std::string& name, engine::Vector3 pos, float time);
  Info ShowEffect(const std::string& name, engine::Transform* transform, float timer);
  Info ShowEffect(const std::string& name, engine::Transform* target, engine::Vector3 localPos);
  Info ShowEffect(const std::string& name, engine::Transform* target, engine::Vector3 localPos, float timer);

  void Stop(const Info& info);
  void Close(const Info& info);
  bool IsNullOrMiss(const Info& info) const;

  // The record showing `particle`; the active one (playing or shown again); every active one.
  Info FindEffect(engine::ParticleSystem* particle) const;
  Info FindActiveEffect(engine::ParticleSystem* particle) const;
  std::vector<Info> FindAllActiveEffect() const;

 private:
  void LoadPrefab(const std::string& name, const std::string& path);
  Info Creator(const std::string& name);
  Info GetEffect(const std::string& name);
  Info SelectEffect(const std::string& name);
  void Destroy(const Info& info) {
    if (info) info->Dispose();
  }
};

}  // namespace Rindle::Manager
