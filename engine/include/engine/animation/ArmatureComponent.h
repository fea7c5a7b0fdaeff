#pragma once
// ArmatureComponent: an armature on a scene object, advanced once per frame in the animation
// phase with the scaled frame time, and drawn as one renderer (its slots in data order, each
// showing the sprite of its current display) at the renderer's sorting order.
//
//   auto* uac = go->GetComponent<ArmatureComponent>();
//   uac->AddDBEventListener(EventObject::COMPLETE, [](const std::string&, const EventObject& e) {
//     if (e.animationState.name == "dj") ...
//   });
//   uac->animation().Play("dj", 1);
//   uac->armature()->SetFlipX(true);
//   uac->armature()->GetSlot("Penzai_9")->SetDisplayIndex(1);
//
// Authored fields: "armatureData" (resource path of the data file, see ArmatureData.h; the
// kind reads "<path>.ske.json" or "<path>.armature.json", so a template and its armature data
// may share a path such as "DragonBones/TestingGame/j_jiaoshi_tu"), "animationName" (played
// with "playTimes" when the armature is first used; none when empty), "flipX", "flipY",
// "timeScale", and the renderer's "sortingOrder".
//
// An inactive object's armature does not advance. Listeners belong to the component and stay
// when the data is replaced.
#include <map>
#include <memory>
#include <string>

#include "engine/animation/Armature.h"
#include "engine/render/Renderer.h"

namespace engine {

class ArmatureComponent : public Renderer {
 public:
  ArmatureComponent();
  ~ArmatureComponent() override;

  // The armature instance; without data it is an empty armature (no slots, no animations).
  Armature* armature();
  Animation& animation() { return armature()->animation(); }

  const std::shared_ptr<ArmatureData>& armatureData() const { return m_data; }
  // Replaces the armature (listeners are kept); the start animation plays again.
  void SetArmatureData(std::shared_ptr<ArmatureData> data);

  const std::string& animationName() const { return m_animationName; }
  void SetAnimationName(std::string name) { m_animationName = std::move(name); }

  int AddDBEventListener(const std::string& type, Armature::Listener listener);
  void RemoveDBEventListener(const std::string& type, int id);
  bool HasDBEventListener(const std::string& type) { return armature()->HasEventListener(type); }

  // Every live armature component advances by dt (the frame hook passes Time::deltaTime()).
  static void AdvanceAll(float dt);

  void Draw(RenderContext& ctx) override;
  bool alwaysDraw() const override { return true; }
  void VisitFields(FieldVisitor& visitor) override;

 private:
  void Build();
  const std::shared_ptr<Sprite>& SpriteFor(const std::string& path);

  std::shared_ptr<ArmatureData> m_data;
  std::string m_animationName;
  int m_playTimes = -1;
  bool m_flipX = false, m_flipY = false;
  float m_timeScale = 1;
  std::unique_ptr<Armature> m_armature;
  const ArmatureData* m_builtFrom = nullptr;
  std::map<std::string, std::shared_ptr<Sprite>> m_sprites;
};

class Registry;
void RegisterAnimationTypes(Registry& registry);
// The armature data resource kind and the animation phase hook; calling it again replaces the
// hook.
void InstallAnimationModule();

}  // namespace engine
