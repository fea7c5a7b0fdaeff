#pragma once
// The promotion pages' world: an event system, a canvas holding the CPManager, an icon cache
// whose entries a test makes ready, pending or failed without any download.
#include "CPNS/CPManager.h"
#include "CPNS/CPViewsRegistration.h"
#include "ViewFixture.h"
#include "engine/core/Registry.h"
#include "engine/render/Sprite.h"

namespace cpviews_test {

class PageFixture : public ViewFixture {
 protected:
  void SetUp() override {
    ViewFixture::SetUp();
    engine::RegisterUITypes(engine::Registry::Default());
    CPNS::RegisterCPViewTypes(engine::Registry::Default());
    engine::GameObject::Create("EventSystem")->AddComponent<engine::EventSystem>();
    canvas = UI("Canvas", nullptr, {0, 0}, {1920, 1080});
    canvas->AddComponent<engine::Canvas>();
    manager = UI("CPManager", canvas->transform(), {0, 0}, {1920, 1080})->AddComponent<CPNS::CPManager>();
    DorvoFMK::LocalFileManager::Instance()->DoInit();
  }

  // A sprite the disk cache already holds for `url`.
  std::shared_ptr<engine::Sprite> Cached(const std::string& url) {
    auto entry = DorvoFMK::LocalFileManager::Instance()->Get(url);
    entry->state = DorvoFMK::LocalFileManager::IconState::READY;
    entry->iconSpr = engine::Sprite::CreatePlaceholder(url, {8, 8});
    return entry->iconSpr;
  }
  // An icon whose download never ends.
  static void Pending(const std::string& url) {
    DorvoFMK::LocalFileManager::Instance()->Get(url)->state = DorvoFMK::LocalFileManager::IconState::LOADING;
  }
  static void Failed(const std::string& url) {
    DorvoFMK::LocalFileManager::Instance()->Get(url)->state = DorvoFMK::LocalFileManager::IconState::FAILED;
  }
  // The pending icon of `url` arrives now.
  static void Arrive(const std::string& url) {
    auto entry = DorvoFMK::LocalFileManager::Instance()->Get(url);
    entry->iconSpr = engine::Sprite::CreatePlaceholder(url, {8, 8});
    entry->state = DorvoFMK::LocalFileManager::IconState::READY;
    auto listeners = std::move(entry->listeners);
    entry->listeners.clear();
    for (auto& l : listeners) l(entry->iconSpr);
  }

  engine::GameObject* canvas = nullptr;
  CPNS::CPManager* manager = nullptr;
};

}  // namespace cpviews_test
