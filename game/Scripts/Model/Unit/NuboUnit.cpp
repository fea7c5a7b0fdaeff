#include "Scripts/Model/Unit/NuboUnit.h"

#include "Scripts/Component/BaseComponent.h"
#include "Scripts/Core/NuboConsole.h"
#include "Scripts/Manager/SceneModelManager.h"
#include "Scripts/Model/RoomServices.h"
#include "Scripts/Model/SceneModel.h"
#include "Scripts/View/MovingCam.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/log/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/ui/UI.h"

namespace Rindle::Unit {

namespace {
std::map<std::string, NuboUnit::Factory>& Classes() {
  static std::map<std::string, NuboUnit::Factory> classes;
  return classes;
}
std::string VectorText(engine::Vector3 v) {
  return "(" + NuboConsole::ToText(v.x) + ", " + NuboConsole::ToText(v.y) + ", " + NuboConsole::ToText(v.z) + ")";
}
}  // namespace

NuboUnit::NuboUnit(Model::SceneModel* model) : m_model(model) {}
NuboUnit::~NuboUnit() = default;

std::shared_ptr<INuboObject> NuboUnit::Clone() const {
  return std::const_pointer_cast<NuboUnit>(shared_from_this());
}

const std::string& NuboUnit::RoomName() const {
  static const std::string none;
  return m_model ? m_model->name : none;
}

NuboAction<> NuboUnit::PlayBGMAction() {
  return NuboAction<>(this, "NuboUnit.PlayBGM", [this] { PlayBGM(); });
}

engine::Camera* NuboUnit::UICamera() const { return m_UICamera.get(); }
engine::Camera* NuboUnit::MainCamera() const { return m_MainCamera.get(); }
View::MovingCam* NuboUnit::MovingCam() const {
  auto* cam = m_MainCamera.get();
  return cam ? cam->gameObject()->GetComponent<View::MovingCam>() : nullptr;
}
engine::Canvas* NuboUnit::Canvas() const { return m_Canvas.get(); }
engine::GameObject* NuboUnit::CharacterRoot() const { return m_CharacterRoot.get(); }
engine::Transform* NuboUnit::CharacterRootTransform() const {
  auto* go = m_CharacterRoot.get();
  return go ? go->transform() : nullptr;
}
engine::SpriteRenderer* NuboUnit::LightSr() const { return m_LightSr.get(); }

engine::Camera* NuboUnit::ReferenceCamera() const {
  if (auto* c = UICamera()) return c;
  if (auto* c = MainCamera()) return c;
  return engine::Camera::main();
}

void NuboUnit::Init() {
  engine::GameObject* ui = engine::GameObject::Find("UICamera");
  m_UICamera = ui ? ui->GetComponent<engine::Camera>() : nullptr;
  engine::GameObject* canvas = engine::GameObject::Find("Canvas");
  m_Canvas = canvas ? canvas->GetComponent<engine::Canvas>() : nullptr;
  engine::Transform* root = canvas ? canvas->transform()->Find("CharacterRoot") : nullptr;
  m_CharacterRoot = root ? root->gameObject() : nullptr;
  m_MainCamera = engine::Camera::main();
  engine::Camera* main = m_MainCamera.get();
  engine::Transform* light = main ? main->transform()->Find("light") : nullptr;
  m_LightSr = light ? light->gameObject()->GetComponent<engine::SpriteRenderer>() : nullptr;
  if (!isInitialization) {
    // The limits of the first visit serve every later one.
    engine::GameObject* right = engine::GameObject::Find("BackGround/MaxRight");
    engine::GameObject* left = engine::GameObject::Find("BackGround/MaxLeft");
    if (right) m_Right = right->transform()->position();
    if (left) m_Left = left->transform()->position();
    if (!right || !left) engine::Log::Error("BackGround/MaxLeft or BackGround/MaxRight missing in " + RoomName());
    NuboConsole::Log(VectorText(m_Right) + RoomName());
    NuboConsole::Log(VectorText(m_Left) + RoomName());
    isInitialization = true;
  }
  if (auto* moving = MovingCam()) moving->Init();
  Seam::RoomServices::Get().AddHideViewListener(PlayBGMAction());
}

void NuboUnit::OnDisable() {
  auto& services = Seam::RoomServices::Get();
  services.RemoveHideViewListener(PlayBGMAction());
  services.StopAll();
  services.UnLoad(RoomName());
  if (auto* g = Ground.get()) g->Dispose(true);
  Ground = nullptr;
}

NuboUnit* NuboUnit::CurUnit() {
  Model::SceneModel* m = Manager::SceneModelManager::Active()->ActiveSceneModel();
  return m ? m->Unit() : nullptr;
}

NuboUnit* NuboUnit::FindUnit(const std::string& name) {
  auto* manager = Manager::SceneModelManager::Active();
  if (!manager->HasScene(name)) return nullptr;
  Model::SceneModel* m = manager->GetSceneModel(name);
  return m ? m->Unit() : nullptr;
}

void NuboUnit::RegisterClass(const std::string& fullName, Factory factory) { Classes()[fullName] = std::move(factory); }

std::shared_ptr<NuboUnit> NuboUnit::CreateByName(const std::string& fullName, Model::SceneModel* model) {
  auto it = Classes().find(fullName);
  if (it == Classes().end()) return nullptr;
  return it->second(model);
}

}  // namespace Rindle::Unit
