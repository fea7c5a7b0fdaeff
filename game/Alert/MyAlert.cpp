/*
 * Carries an answer handler from the caller to the tapped button. Show stores it in the shared
 * slot, ShowAlertDialog copies it into a proxy for the plugin, and the tap posts it to the main
 * thread. Because of that copy, setting the slot for a later dialog does not change the one
 * already open.
 */
#include "Alert/MyAlert.h"

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/log/Log.h"
#include "engine/platform/MainThreadQueue.h"
#include "engine/platform/Platform.h"

namespace {

engine::Ref<MyAlert> s_instance;

}  // namespace

MyAlert* MyAlert::GetInstance() {
  if (MyAlert* live = s_instance.get()) return live;
  engine::GameObject* go = engine::GameObject::Create("MyAlert");
  MyAlert* alert = go->AddComponent<MyAlert>();
  s_instance = alert;
  return alert;
}

void MyAlert::Show(const std::vector<std::string>& texts, std::function<void(int)> answer) {
  CallBack = std::move(answer);
  GetInstance()->ShowAlertDialog(texts);
}

std::shared_ptr<sdk::IAlertPlugin> MyAlert::PluginInstance() { return sdk::AlertPlugin(); }

void MyAlert::ShowAlertDialog(const std::vector<std::string>& strings) {
  // Three means title, message and one button. On this return and the next the answer handler is
  // not called.
  if (strings.size() < 3) {
    engine::Log::Error("AlertView requires at least 3 strings");
    return;
  }
  if (engine::Platform::platform() != engine::RuntimePlatform::Android) {
    engine::Log::Warning("AlertView not supported on this platform");
    return;
  }
  PluginInstance()->ShowAlertView(strings, std::make_shared<AlertViewCallback>(CallBack));
}

void MyAlert::AlertViewCallback::onButtonTapped(int index) {
  engine::Log::Info("Button tapped: " + std::to_string(index));
  if (!alertHandler) return;
  // The handler is copied into the task, so the task does not depend on the proxy still existing
  // when the queue is drained.
  engine::MainThreadQueue::Post([handler = alertHandler, index] { handler(index); });
}
