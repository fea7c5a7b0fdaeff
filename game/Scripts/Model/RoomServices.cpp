/*
 * Holds the one installed service object and supplies the default behaviour for rooms that run
 * without the game's managers. Default asset requests become jobs in a single queue, which a frame
 * hook works off by loading from engine::Resources and calling back. Characters are placed through
 * the unit's drawer, with two fallbacks.
 */
#include "Scripts/Model/RoomServices.h"

#include "Scripts/Component/BaseComponent.h"
#include "Scripts/Component/Character/CharacterComponent.h"
#include "Scripts/View/CharacterRootAdapter.h"
#include "Scripts/Model/Unit/NuboUnit.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/render/Sprite.h"

namespace Rindle::Seam {

namespace {

// Returned by reference so that Install can swap the held pointer. A swap may destroy the old
// services, so a reference from Get must not be kept across Install.
std::shared_ptr<RoomServices>& Installed() {
  static std::shared_ptr<RoomServices> services = std::make_shared<RoomServices>();
  return services;
}

// The default asset queue: one answer a frame, strictly in request order, never inside the
// request call.
struct Queue {
  std::deque<std::function<void()>> pending;
  int hook = -1;
  void Push(std::function<void()> job) {
    pending.push_back(std::move(job));
    // The hook is registered by the first request and stays when the queue runs empty; -1 means
    // there is none.
    if (hook < 0) {
      hook = engine::FrameLoop::Register(engine::FramePhase::Update, -100, [this] { Pump(); }, "RoomServices.queue");
    }
  }
  void Pump() {
    if (pending.empty()) return;
    // The job leaves the queue before it runs, so its callback may push new requests or reset the
    // queue.
    auto job = std::move(pending.front());
    pending.pop_front();
    job();
  }
};

Queue& TheQueue() {
  static Queue q;
  return q;
}

}  // namespace

RoomServices& RoomServices::Get() { return *Installed(); }

void RoomServices::Install(std::shared_ptr<RoomServices> services) {
  Installed() = services ? std::move(services) : std::make_shared<RoomServices>();
}

void RoomServices::LoadPrefab(const std::string& path, PrefabDone done) {
  // The load itself happens when the job runs; path is copied because the caller's string may be
  // gone by then.
  TheQueue().Push([path, done = std::move(done)] { done(engine::Resources::Load<engine::GameObject>(path)); });
}

void RoomServices::LoadSprite(const std::string& path, SpriteDone done) {
  TheQueue().Push([path, done = std::move(done)] { done(engine::Resources::Load<engine::Sprite>(path)); });
}

void RoomServices::UnloadUnusedAssets() { engine::Resources::UnloadUnusedAssets(); }

bool RoomServices::HasSoundTable(const std::string& room) {
  std::string path = "Data/SoundData/" + room + "Data";
  return engine::Resources::Load<engine::DataRecord>(path) != nullptr ||
         engine::Resources::Load<engine::TextAsset>(path) != nullptr;
}

void RoomServices::AddCharacter(Unit::NuboUnit& unit, Component::BaseComponent* character) {
  if (!character) return;
  engine::GameObject* root = unit.CharacterRoot();
  View::CharacterRootAdapter* drawer = root ? root->GetComponent<View::CharacterRootAdapter>() : nullptr;
  // The unit's own drawer comes first, then the current one.
  if (!drawer) drawer = View::CharacterRootAdapter::Current();
  if (auto* human = dynamic_cast<Component::Character::CharacterComponent*>(character); human && drawer) {
    drawer->AddCharacter(human);
    return;
  }
  // A room scene without the drawer behaviour still keeps its characters under the drawer's
  // object, out of the room.
  if (engine::Transform* t = unit.CharacterRootTransform()) character->transform()->SetParent(t);
}

void RoomServices::ResetQueue() {
  Queue& q = TheQueue();
  q.pending.clear();
  if (q.hook >= 0) engine::FrameLoop::Unregister(q.hook);
  // Without this reset the next Push would think a hook still exists and its jobs would never run.
  q.hook = -1;
}
int RoomServices::PendingRequests() { return static_cast<int>(TheQueue().pending.size()); }

}  // namespace Rindle::Seam
