#pragma once
// The utility plugin's alert-close proxy. OnClosed comes on the plugin's thread and only
// queues the close (callback and index published together under one lock); the main-thread
// partner behaviour runs the handlers in its next frame, in the order the closes came. Two
// closes before that frame both run: keeping only the last would lose the first answer.
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <utility>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "sdk/UtilsPlugin.h"

namespace NuboFWK::Utils {

class AlertCloseListener : public sdk::IAlertCloseListener {
 public:
  // The pending closes, shared by the proxy and its behaviour.
  struct Slot {
    std::mutex mutex;
    std::deque<std::pair<std::function<void(int)>, int>> pending;

    void Put(std::function<void(int)> cb, int idx);
    // Main thread: runs the pending closes in arrival order and clears them; closes that come
    // meanwhile wait for the next frame.
    void Run();
  };

  // The main-thread partner, on a scene object "AlertCloseListener" kept across scene loads.
  class MonoObject : public engine::Behaviour {
   public:
    std::shared_ptr<Slot> slot;
    // Fills the slot from code (main thread).
    void InvokeCallback(std::function<void(int)> action, int index);

   protected:
    void Update() override;
  };

  AlertCloseListener();
  // Plugin thread.
  void OnClosed(int index) override;

  // Main thread: the handler of the next close.
  void SetOnClosedCallback(std::function<void(int)> callback);
  // Main thread: the partner behaviour, made again if a teardown took it.
  MonoObject* monoObject();
  const std::shared_ptr<Slot>& slot() const { return m_slot; }

 private:
  std::mutex m_mutex;
  std::function<void(int)> OnClosedCallback;
  std::shared_ptr<Slot> m_slot = std::make_shared<Slot>();
  engine::Ref<MonoObject> m_monoObject;
};

}  // namespace NuboFWK::Utils
