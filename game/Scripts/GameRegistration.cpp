#include "Scripts/GameRegistration.h"

#include <cstdlib>
#include <memory>

#include "CPNS/CPViewsRegistration.h"
#include "NuboFramework/PlatformServices.h"
#include "PromoIconManager/DorvoFMKUtils.h"
#include "PromoIconManager/PromoIconManager.h"
#include "PromoIconManager/PromoServer.h"
#include "Scripts/Component/Character/CharacterHooks.h"
#include "Scripts/Component/Character/CharacterRegistration.h"
#include "Scripts/Component/ObjectRegistration.h"
#include "Scripts/Component/ObjectServices.h"
#include "Scripts/Core/CoreRegistration.h"
#include "Scripts/Manager/AdsManager.h"
#include "Scripts/Manager/GameManager.h"
#include "Scripts/Manager/HubRegistration.h"
#include "Scripts/Manager/SceneFlowRegistration.h"
#include "Scripts/Manager/SceneModelManager.h"
#include "Scripts/View/CamDrawerRegistration.h"
#include "Scripts/View/DrawerCharacterServices.h"
#include "Scripts/View/MiniGameS.h"
#include "engine/core/Application.h"

namespace Rindle {

void RegisterGameTypes(engine::Registry& registry) {
  Core::RegisterCoreFrameworkTypes(registry);
  Manager::RegisterHubTypes(registry);
  Manager::RegisterSceneFlowTypes(registry);
  NuboFWK::PlatformServices::RegisterTypes(registry);
  CPNS::RegisterCPViewTypes(registry);
  View::RegisterMapViewTypes(registry);
  Component::RegisterObjectTypes(registry);
  Component::Character::RegisterCharacterTypes(registry);
  View::RegisterCamDrawerTypes(registry);
}

void InstallGame() {
  using Manager::GameManager;
  GameManager::SetCreator(GameManager::CreationStep::Ads,
                          [](GameManager& hub) { hub.SetAds(Manager::AdsManager::Instance()); });
  Manager::InstallSceneFlowModules();
  Manager::InstallRoomModules();
  // Objects reach hands, heads and characters through the characters' services.
  Component::ObjectServices::Install(std::make_shared<Component::Character::CharacterObjectServices>());
  Component::Character::Seam::CharacterServices::Install(std::make_shared<View::DrawerCharacterServices>());
  NuboFWK::PlatformServices::Install();

  if (const char* address = std::getenv("SCHOOLTOWN_PROMO_SERVER")) DorvoFMK::PromoServer::SetAddress(address);
  engine::Application::AddAfterFirstSceneLoadHook([] {
    DorvoFMK::DorvoFMKUtils::Init();
    DorvoFMK::PromoIconManager::AutoLoad();
  });
}

}  // namespace Rindle
