/*
 * Builds a paper object through the clone factory on each tap, unless the room is full. The limit
 * is checked against the room's stored records, so sheets kept from earlier visits and those of
 * other printers count too. Position, random picture and parent are handed to the factory's item;
 * the counter and the sound follow.
 */
#include "Scripts/Other/Printer.h"

#include <any>

#include "Scripts/Component/ObjectServices.h"
#include "Scripts/Core/ComponentFactory.h"
#include "Scripts/Core/Loader/DownLoadManager.h"
#include "Scripts/Manager/SoundManager.h"
#include "Scripts/Model/SceneModel.h"
#include "engine/core/Transform.h"
#include "engine/log/Log.h"
#include "engine/platform/Random.h"

namespace Rindle::Other {

namespace {
const std::vector<std::string>& DefaultSheets() {
  static const std::vector<std::string> paths = {
      "Atlas/OfficeRoom/bangong1/Bangong1_37", "Atlas/OfficeRoom/bangong1/Bangong1_39",
      "Atlas/OfficeRoom/bangong1/Bangong1_40", "Atlas/OfficeRoom/bangong1/Bangong1_41"};
  return paths;
}
// Must equal the "abPath" in a sheet's record, or SheetsInRoom would count none and the limit
// would not apply.
constexpr const char* kSheetTemplate = "Common/打印机纸张";
}  // namespace

Printer::Printer(Component::BaseComponent* cpt) : Printer(cpt, DefaultSheets()) {}
Printer::Printer(Component::BaseComponent* cpt, std::vector<std::string> spriteabs)
    : target(cpt), SPRITEABPATHS(std::move(spriteabs)) {}

void Printer::Wire() {
  Component::BaseComponent* cpt = target.get();
  if (!cpt) return;
  Listen(cpt->onTouchUp, "Creator", [this](Manager::VTouchInfo*) { Creator(); });
  point = engine::Ref<engine::Transform>(cpt->transform()->Find("point"));
  DisposeOnDestroy(cpt);
}

// Without an active room the count is 0, so the limit does not stop a print. Records that are not
// JSON objects are skipped before their key is read.
int Printer::SheetsInRoom() {
  Model::SceneModel* room = Component::ObjectServices::Get().ActiveSceneModel();
  if (!room) return 0;
  int n = 0;
  for (auto& [id, record] : room->allJObjectDatas)
    if (record.is_object() && record.value("abPath", std::string()) == kSheetTemplate) ++n;
  return n;
}

void Printer::Creator() {
  Component::BaseComponent* cpt = target.get();
  if (!cpt || SPRITEABPATHS.empty()) return;
  // With 29 sheets one more is printed; with 30 the tap ends here.
  if (SheetsInRoom() >= MaxSheets) {
    engine::Log::Warning("the printer prints no more: the room holds " + std::to_string(MaxSheets) + " sheets");
    return;
  }
  auto item = Core::ComponentFactory::Instance()->BuildComponent(Core::CloneType::Paper);
  if (!item) return;
  // A printer without a "point" child prints at its own origin.
  const engine::Vector3 at = point ? point->localPosition() : engine::Vector3{0, 0, 0};
  const std::string& sheet = SPRITEABPATHS[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(SPRITEABPATHS.size())))];
  item->BuildComponent({std::any(cpt), std::any(at), std::any(sheet)});
  // Counts prints by this prop since it was made, and plays no part in the room limit.
  ++m_counter;
  Manager::SoundManager::Instance()->Play(SoundName);
}

void Printer::OnDestroy() { Manager::DownLoadManager::Instance()->SubRefrenceCount(PATH); }

}  // namespace Rindle::Other
