// A room of 300 records: building it once its templates are in, and saving it.
// Targets: build <= 15 ms, save <= 10 ms.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "Scripts/Component/BaseComponent.h"
#include "Scripts/Manager/SceneModelManager.h"
#include "Scripts/Model/RoomServices.h"
#include "Scripts/Model/SceneModel.h"
#include "engine/core/Application.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"
#include "engine/core/Resources.h"
#include "engine/log/Log.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/Camera.h"

namespace {

using Rindle::Component::BaseComponent;
using Rindle::Manager::SceneModelManager;
using Rindle::Model::JObject;
using Rindle::Model::SceneModel;

// Measures building the scene of a 300-record room and saving it. Both benchmarks share one Room,
// made on first use: it writes small prefab files to a temporary folder, registers the component
// type they name, and fills the Restaurant model with records. It then activates that scene and
// runs some frames, all before timing starts. Between builds ClearLive removes the live objects
// but keeps the records, so CreateScene has the same input again; the save benchmark works on the
// scene that is already built.
class BenchObject : public BaseComponent {};

constexpr int kRecords = 300;
constexpr int kTemplates = 6;

struct Room {
  std::filesystem::path assets;
  std::unique_ptr<SceneModelManager> manager;
  SceneModel* model = nullptr;

  Room() {
    engine::Log::SetEnabled(false);
    // The process id keeps two runs at the same time from sharing, and deleting, one folder.
    assets = std::filesystem::temp_directory_path() / ("schooltown_bench_room_" + std::to_string(::getpid()));
    std::filesystem::create_directories(assets / "Resources/Prefabs/Bench");
    for (int t = 0; t < kTemplates; ++t)
      std::ofstream(assets / ("Resources/Prefabs/Bench/T" + std::to_string(t) + ".prefab"))
          << R"({"name": "T", "components": [{"type": "BenchObject"}]})";
    engine::Resources::SetAssetsRoot(assets);
    engine::PlayerPrefs::OpenInMemory();
    // The name must equal the "type" string in the prefab files written above.
    engine::Registry::Default().Register<BenchObject>("BenchObject");
    auto* cam = engine::GameObject::Create("Main Camera");
    cam->SetTag("MainCamera");
    cam->AddComponent<engine::Camera>();
    engine::GameObject::Create("CharacterRoot", engine::GameObject::Create("Canvas")->transform());
    auto* bg = engine::GameObject::Create("BackGround");
    engine::GameObject::Create("MaxLeft", bg->transform());
    engine::GameObject::Create("MaxRight", bg->transform());

    manager = std::make_unique<SceneModelManager>();
    manager->Init();
    engine::FrameLoop::RunFrames(70);
    model = manager->GetSceneModel("Restaurant");
    model->allJObjectDatas.Clear();
    for (int i = 0; i < kRecords; ++i) {
      Rindle::Model::BaseData d;
      d.instanceId = "Restaurant_obj_" + std::to_string(i);
      d.name = "物体" + std::to_string(i);
      // Templates repeat in turn: record 7 uses T1, and each of the six serves 50 records.
      d.abPath = "Bench/T" + std::to_string(i % kTemplates);
      d.componetType = i == 0 ? Rindle::Model::ComponentType::Ground : Rindle::Model::ComponentType::Food;
      // Record 0 is the ground and has no parent; the other 299 name it as theirs, so the
      // hierarchy is one level deep.
      d.parentId = i == 0 ? "" : "Restaurant_obj_0";
      d.firstParentId = d.parentId;
      d.localPositionX = static_cast<float>(i) * 0.1f;
      d.spritesAbPath = std::vector<std::string>{};
      JObject j = JObject::object();
      d.WriteBaseKeys(j, {d.localPositionX, 1.0f, 0.0f}, false);
      model->allJObjectDatas.Set(d.instanceId, j);
    }
    manager->SceneActive("Map", "Restaurant");
    engine::FrameLoop::RunFrames(kTemplates + 5);
  }

  void ClearLive() {
    // Only parentless objects are destroyed directly; parented ones are left to go with their
    // root. The maps are cleared after the loop because it is still walking allComponets.
    for (auto& [key, ref] : model->allComponets)
      if (BaseComponent* c = ref.get(); c && !c->transform()->parent()) engine::Object::DestroyImmediate(c->gameObject());
    model->allComponets.Clear();
    model->allDatas.Clear();
    model->containers.clear();
  }

  ~Room() {
    manager.reset();
    engine::Application::ResetWorld();
    Rindle::Seam::RoomServices::ResetQueue();
    std::error_code ec;
    // The error_code overload reports a failed delete through ec, so the destructor does not throw
    // over it.
    std::filesystem::remove_all(assets, ec);
  }
};

Room& TheRoom() {
  // The benchmark library may call a benchmark function several times to settle its iteration
  // count; the static keeps the set-up to one run.
  static Room room;
  return room;
}

void BM_BuildRoom300(benchmark::State& state) {
  Room& room = TheRoom();
  for (auto _ : state) {
    // Clearing the previous build happens with the clock paused, so only CreateScene is measured.
    state.PauseTiming();
    room.ClearLive();
    state.ResumeTiming();
    room.model->CreateScene();
  }
  state.counters["objects"] = static_cast<double>(room.model->allComponets.size());
}
BENCHMARK(BM_BuildRoom300)->Unit(benchmark::kMillisecond);

void BM_SaveRoom300(benchmark::State& state) {
  Room& room = TheRoom();
  // Makes sure there are 300 components to save, whichever benchmarks ran before this one.
  if (room.model->allComponets.size() != kRecords) {
    room.ClearLive();
    room.model->CreateScene();
  }
  for (auto _ : state) room.model->SaveScene();
  state.counters["bytes"] = static_cast<double>(engine::PlayerPrefs::GetString("Restaurantinfo").size());
}
BENCHMARK(BM_SaveRoom300)->Unit(benchmark::kMillisecond);

}  // namespace
