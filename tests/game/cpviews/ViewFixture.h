#pragma once
// The test world with the UI module, fixed frames, a null screen of 1920x1080 and captured URL
// openings. Helpers build UI objects in code.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CPNS/CPNSData.h"
#include "CPNS/CPServices.h"
#include "PromoIconManager/LocalFileManager.h"
#include "PromoIconManager/PromoIconManager.h"
#include "Scripts/Tools/Expand/MyTools.h"
#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/input/InputSystem.h"
#include "engine/io/Files.h"
#include "engine/io/TempFolder.h"
#include "engine/log/Log.h"
#include "engine/platform/MainThreadQueue.h"
#include "engine/platform/Platform.h"
#include "engine/render/RenderDevice.h"
#include "engine/time/TimingModules.h"
#include "engine/render/Camera.h"  // UI.h holds camera handles
#include "engine/ui/UI.h"
#include "game/fixture/WorldFixture.h"

namespace cpviews_test {

class ViewFixture : public corefw_test::WorldFixture {
 protected:
  ViewFixture() : WorldFixture({.timing = true, .ui = true, .screen = true}) {}
  void SetUp() override {
    WorldFixture::SetUp();
    engine::Log::SetEnabled(false);
    engine::MainThreadQueue::BindMainThread();
    ASSERT_TRUE(engine::Files::SetDataFolder(m_folder.path()));
    engine::Platform::SetOpenURLHandler([this](const std::string& url) { urls.push_back(url); });
    CPNS::CPServices::openInStore = [this](const std::string& link) { stores.push_back(link); };
    CPNS::CPServices::logAnalytics = [this](const std::string& name) { analytics.push_back(name); };
    // The views' own tests pass the parents' gate at once; the gate's own tests show it.
    CPNS::CPServices::parentGate = [this](std::function<void(bool)> answer) {
      ++gates;
      answer(true);
    };
    CPNS::CPNSData::OnLogEvent.Add([this](const std::string& name) { events.push_back(name); });
  }
  // Back to a fresh promotion state inside a test.
  static void ResetPromo() {
    CPNS::CPNSData::Reset();
    DorvoFMK::PromoIconManager::Reset();
    DorvoFMK::LocalFileManager::Reset();
  }
  static void SetLanguage(engine::SystemLanguage language) {
    engine::Platform::SetSystemLanguage(language);
    ToolsByTovik::MyTools::ResetIsChinese();
  }

  // A UI object under `parent` (the scene root when null).
  static engine::GameObject* UI(const std::string& name, engine::Transform* parent = nullptr,
                                engine::Vector2 pos = {0, 0}, engine::Vector2 size = {100, 100}) {
    engine::GameObject* go = engine::GameObject::CreateUI(name, parent);
    auto* rt = static_cast<engine::RectTransform*>(go->transform());
    rt->SetSizeDelta(size);
    rt->SetAnchoredPosition(pos);
    return go;
  }
  template <class T>
  static T* Add(const std::string& name, engine::Transform* parent = nullptr, engine::Vector2 pos = {0, 0},
                engine::Vector2 size = {100, 100}) {
    return UI(name, parent, pos, size)->AddComponent<T>();
  }
  // A button with an image, so the ray-cast can hit it.
  static engine::UI::Button* ButtonObj(const std::string& name, engine::Transform* parent = nullptr,
                                       engine::Vector2 pos = {0, 0}, engine::Vector2 size = {100, 100}) {
    engine::GameObject* go = UI(name, parent, pos, size);
    go->AddComponent<engine::UI::Image>();
    return go->AddComponent<engine::UI::Button>();
  }
  static void Click(engine::UI::Button* b) { b->onClick.Invoke(); }

  enginetest::TempFolder m_folder;
  std::vector<std::string> urls, stores, analytics, events;
  int gates = 0;  // links that asked the parents' gate
};

}  // namespace cpviews_test
