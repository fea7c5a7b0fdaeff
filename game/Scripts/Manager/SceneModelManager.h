#pragma once
// Registry of the seven room models, owner of the character roster shared by every room, and
// the answer to "which container takes this object". Built at start-up (Init): the room models
// with their units, the roster from "humaninfo" (or the shipped roster) and the outfit table;
// it then enters, saves and disposes rooms on the loading manager's transition events.
#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Scripts/Component/Container/ContainerInfo.h"
#include "Scripts/Core/Singleton.h"
#include "Scripts/Model/BaseData.h"
#include "Scripts/Model/ClothesInfo.h"
#include "Scripts/Model/OrderedMap.h"
#include "engine/core/Ref.h"

namespace Rindle::Component {
class BaseComponent;
}
namespace Rindle::Model {
class SceneModel;
}
namespace Rindle::Seam {
class IContainer;
}

namespace Rindle::Manager {

// A drop candidate; the manager answers with the containers' own search.
using ContainerInfo = Component::Container::ContainerInfo;

class SceneModelManager : public Core::Singleton<SceneModelManager> {
 public:
  SceneModelManager();
  ~SceneModelManager() override;

  void Init() override;

  // The manager the rooms talk to: the last one initialised (the game's singleton; a test's
  // own instance while it lives).
  static SceneModelManager* Active();

  Model::OrderedMap<std::unique_ptr<Model::SceneModel>> allScenes;
  static constexpr std::array<const char*, 7> ALLSCENENAME{"Restaurant", "PlayGround", "ArtClassRoom", "MusicRoom",
                                                          "ClassRoom",  "Laboratory", "OfficeRoom"};
  std::vector<std::shared_ptr<Model::BaseData>> m_AllHumanDatas;
  Model::OrderedMap<engine::Ref<Component::BaseComponent>> AllHuman;
  Model::OrderedMap<Model::ClothesInfo> m_AllClothes;
  int superhigh = 0;
  bool skyState = true;
  bool ResetWorldData = false;
  int firstPlayingGame = 0;

  std::vector<std::shared_ptr<Model::BaseData>>& AllHumanDatas() { return m_AllHumanDatas; }
  Model::OrderedMap<Model::ClothesInfo>& AllClothes() { return m_AllClothes; }
  Model::SceneModel* ActiveSceneModel() const { return m_ActiveSceneModel; }

  bool HasScene(const std::string& name) const;
  Model::SceneModel* GetSceneModel(const std::string& name);
  Model::SceneModel* GetSceneModelByInstanceID(const std::string& id);
  void ReadJson();
  void SceneActive(const std::string& scene1, const std::string& scene2);
  void SaveScene(const std::string& scene1, const std::string& scene2);
  void DestoyScene(const std::string& scene1, const std::string& scene2);
  void FitCamera();
  std::vector<ContainerInfo> GetContainers(Component::BaseComponent* componet);
  Component::BaseComponent* GetContainer(Component::BaseComponent* cpt);
  std::vector<Component::BaseComponent*> GetBiotices();
  void MoveDataToStartScene(const std::string& json);
  void MoveDataToStartScene(const Model::JObject& jObject);
  void CleanGameData();
  std::optional<std::string> TranslatedIntoCN(const std::string& sceneName) const;
  void SetBannerHight(int adHight);
  void StartLoad(const std::string& sceneName);
  float ScreeRatio() const { return 1.0f; }

  // The roster text: stored "humaninfo", else the shipped roster.
  static std::string RosterText();
  // The elements of a roster text that can make characters (objects with readable ids), each
  // with the record the roster keeps of it; the others are logged and skipped. A text that is
  // no array logs "严重错误：尝试创建失败！" and gives none.
  static std::vector<std::pair<Model::JObject, std::shared_ptr<Model::BaseData>>> RosterElements(
      const std::string& text);
  // The rooms a record's home is: its exact "sceneName" when that is a room, else the room
  // names found in its instanceId that are not part of a longer room name found there.
  static std::vector<std::string> HomeRooms(const Model::JObject& jObject);

 private:
  void RequestCharacter(size_t index, const Model::JObject& element);
  void Show(bool visible);

  Model::SceneModel* m_ActiveSceneModel = nullptr;
  std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
  int m_rosterBuild = 0;
};

// Fills the start-up hub's SceneModel creation slot and binds the rooms to the game's own
// managers (asset queue, loading panel, sound, analytics). main calls it beside the other
// module installs; tests install their own RoomServices instead.
void InstallRoomModules();

}  // namespace Rindle::Manager
