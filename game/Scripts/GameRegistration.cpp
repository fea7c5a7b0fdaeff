/*
 * Connects the game's modules to the engine in two steps and finds input targets by name. Type
 * registration only fills the registry it is given, while the installation fills process-wide
 * slots with creation steps, services and hooks, much of which runs later, when the hub or the
 * first scene asks for it. The target lookup is itself installed as the input player's resolver,
 * and it reads the shown room, the character drawer and the live characters afresh on each call,
 * keeping nothing between calls.
 */
#include "Scripts/GameRegistration.h"

#include <cstdlib>
#include <memory>

#include "CPNS/CPViewsRegistration.h"
#include "NuboFramework/PlatformServices.h"
#include "PromoIconManager/DorvoFMKUtils.h"
#include "PromoIconManager/PromoIconManager.h"
#include "PromoIconManager/PromoServer.h"
#include "Scripts/Component/ArtClassRoom/DrawingRegistration.h"
#include "Scripts/Component/BaseComponent.h"
#include "Scripts/Component/Character/CharacterComponent.h"
#include "Scripts/Component/Character/CharacterHooks.h"
#include "Scripts/Component/Character/CharacterRegistration.h"
#include "Scripts/Component/ItemKindsRegistration.h"
#include "Scripts/Component/Container/ContainerKindsRegistration.h"
#include "Scripts/Component/ObjectRegistration.h"
#include "Scripts/Component/ObjectServices.h"
#include "Scripts/Core/CoreRegistration.h"
#include "Scripts/Game/MiniGameRegistration.h"
#include "Scripts/Manager/AdsManager.h"
#include "Scripts/Manager/GameManager.h"
#include "Scripts/Manager/HubRegistration.h"
#include "Scripts/Manager/SceneFlowRegistration.h"
#include "Scripts/Manager/SceneModelManager.h"
#include "Scripts/Model/SceneModel.h"
#include "Scripts/Other/RoomPropsRegistration.h"
#include "Scripts/TestingScripts/TestingScriptsRegistration.h"
#include "Scripts/View/CamDrawerRegistration.h"
#include "Scripts/View/CharacterRootAdapter.h"
#include "Scripts/View/CharacterUIItem.h"
#include "Scripts/View/DrawerCharacterServices.h"
#include "Scripts/View/MiniGameS.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/input/InputSystem.h"

namespace Rindle {

namespace {

// Accepts null, so callers can pass the pointer of a reference whose object is gone. An object
// marked for destruction counts as hidden even while it is still active.
bool Shown(const Component::BaseComponent* c) {
  return c && !c->gameObject()->isDestroying() && c->gameObject()->activeInHierarchy();
}

// A component without a data record matches no name. With the name "cup" and the instanceId
// "cup_7", either text matches.
bool Named(const Component::BaseComponent& c, const std::string& name) {
  return c.data && (c.data->name == name || c.data->instanceId == name);
}

}  // namespace

engine::Transform* FindInputTarget(const std::string& name) {
  using Component::BaseComponent;
  using Component::Character::CharacterComponent;
  // The function slot is empty until a room provider is set, and again after ResetGameProcess, so
  // it is tested before the call below.
  if (name.empty() || !BaseComponent::CurrentSceneModel) return nullptr;
  Model::SceneModel* room = BaseComponent::CurrentSceneModel();
  if (!room) return nullptr;
  // By instanceId first: it is unique, while several objects may share a record name.
  if (auto* ref = room->allComponets.TryGet(name); ref && Shown(ref->get())) return (*ref)->transform();
  // Hidden objects are passed over rather than ending the search: if two share a record name and
  // the first is hidden, the second answers.
  for (auto& [id, ref] : room->allComponets)
    if (Shown(ref.get()) && Named(*ref, name)) return ref->transform();

  // The drawer is asked before the loose characters, so a character with a visible slot answers
  // with the slot and not with its own transform.
  if (View::CharacterRootAdapter* drawer = View::CharacterRootAdapter::Current()) {
    for (auto& slot : drawer->characterItems) {
      CharacterComponent* character = slot ? slot->Character() : nullptr;
      // Only the name is tested on the character; visibility is judged on the slot, since that is
      // what gets touched.
      if (!character || !Named(*character, name)) continue;
      engine::RectTransform* rect = slot->transform();
      // A hidden slot doesn't end the search, so the same character can still be found by the last
      // loop.
      if (rect && !rect->gameObject()->isDestroying() && rect->gameObject()->activeInHierarchy()) return rect;
    }
  }
  // Characters standing in the room (the roster keeps the others hidden).
  for (CharacterComponent* character : engine::FindObjectsOfType<CharacterComponent>())
    if (Shown(character) && Named(*character, name)) return character->transform();
  return nullptr;
}

// Installs no services and starts nothing. It has to run again after ResetGameProcess, which
// clears the default registry.
void RegisterGameTypes(engine::Registry& registry) {
  Core::RegisterCoreFrameworkTypes(registry);
  Manager::RegisterHubTypes(registry);
  Manager::RegisterSceneFlowTypes(registry);
  NuboFWK::PlatformServices::RegisterTypes(registry);
  CPNS::RegisterCPViewTypes(registry);
  View::RegisterMapViewTypes(registry);
  Component::RegisterObjectTypes(registry);
  Component::RegisterItemKindTypes(registry);
  Component::RegisterDrawingTypes(registry);
  Component::Container::RegisterContainerKinds(registry);
  Component::Character::RegisterCharacterTypes(registry);
  View::RegisterCamDrawerTypes(registry);
  RegisterTestingScripts(registry);
  Other::RegisterRoomPropTypes(registry);
  Game::RegisterMiniGameTypes(registry);
}

void InstallGame() {
  using Manager::GameManager;
  // The lambda delays AdsManager::Instance() until the hub runs its Ads step, so wiring the game
  // doesn't yet create the manager or start the ads SDK.
  GameManager::SetCreator(GameManager::CreationStep::Ads,
                          [](GameManager& hub) { hub.SetAds(Manager::AdsManager::Instance()); });
  Manager::InstallSceneFlowModules();
  Manager::InstallRoomModules();
  Component::InstallItemKinds();
  Component::Container::InstallContainerKinds();
  // Objects reach hands, heads and characters through the characters' services.
  Component::ObjectServices::Install(std::make_shared<Component::Character::CharacterObjectServices>());
  Component::Character::Seam::CharacterServices::Install(std::make_shared<View::DrawerCharacterServices>());
  NuboFWK::PlatformServices::Install();
  CPNS::InstallCPViews();
  engine::InputScriptPlayer::SetObjectResolver(FindInputTarget);

  // Set before the hook below is added, so the address is in place when AutoLoad runs. An unset
  // variable gives null and leaves the address as it is.
  if (const char* address = std::getenv("SCHOOLTOWN_PROMO_SERVER")) DorvoFMK::PromoServer::SetAddress(address);
  engine::Application::AddAfterFirstSceneLoadHook([] {
    DorvoFMK::DorvoFMKUtils::Init();
    DorvoFMK::PromoIconManager::AutoLoad();
  });
}

}  // namespace Rindle
