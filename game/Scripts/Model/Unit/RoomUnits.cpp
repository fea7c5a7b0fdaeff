/*
 * Names the background sound of six room units and registers all seven classes with NuboUnit, so
 * that a room's unit can be built from its name.
 */
#include "Scripts/Model/Unit/RoomUnits.h"

#include "Scripts/Model/RoomServices.h"

namespace Rindle::Unit {

void PlayGround::PlayBGM() { Seam::RoomServices::Get().PlayBGM("0操场背景"); }
// The restaurant's background sound goes through the ordinary sound call.
void Restaurant::PlayBGM() { Seam::RoomServices::Get().Play("0背景音乐"); }
void ArtClassRoom::PlayBGM() { Seam::RoomServices::Get().PlayBGM("bgm_0"); }
void ClassRoom::PlayBGM() { Seam::RoomServices::Get().PlayBGM("0教室背景"); }
void Laboratory::PlayBGM() { Seam::RoomServices::Get().PlayBGM("0背景"); }
void OfficeRoom::PlayBGM() { Seam::RoomServices::Get().PlayBGM("0背景"); }

namespace {
// The key comes from T::ClassName, so PlayGround registers as Rindle.Unit.PlayGround. The factory
// captures nothing and needs T to be constructible from a SceneModel pointer.
template <class T> void Register() {
  NuboUnit::RegisterClass(std::string("Rindle.Unit.") + T::ClassName,
                          [](Model::SceneModel* model) { return std::make_shared<T>(model); });
}
}  // namespace

void RegisterRoomUnits() {
  Register<PlayGround>();
  Register<Restaurant>();
  Register<ArtClassRoom>();
  Register<MusicRoom>();
  Register<ClassRoom>();
  Register<Laboratory>();
  Register<OfficeRoom>();
}

}  // namespace Rindle::Unit
