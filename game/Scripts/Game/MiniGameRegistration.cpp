#include "Scripts/Game/MiniGameRegistration.h"

#include "Scripts/Game/ArtRoom/ArtRoomMgr.h"
#include "Scripts/Game/ArtRoom/ColorBtn.h"
#include "Scripts/Game/ArtRoom/DrawItem.h"
#include "Scripts/Game/ArtRoom/TouchScale.h"
#include "Scripts/Game/Office/OfficeGameContrl.h"
#include "Scripts/Game/Office/Questions.h"
#include "Scripts/Game/Piano/PianoContrl.h"
#include "Scripts/Game/Piano/PianoKey.h"
#include "engine/core/Registry.h"

namespace Rindle::Game {

void RegisterMiniGameTypes(engine::Registry& registry) {
  registry.Register<ArtRoomMgr>("ArtRoomMgr", {"Rindle.Game.ArtRoomMgr"});
  registry.Register<ColorBtn>("ColorBtn", {"Rindle.Game.ColorBtn"});
  registry.Register<DrawItem>("DrawItem", {"Rindle.Game.DrawItem"});
  registry.Register<TouchScale>("TouchScale", {"Rindle.Game.TouchScale"});

  registry.Register<PianoContrl>("PianoContrl", {"Rindle.Game.PianoContrl"});
  registry.Register<PianoKey>("PianoKey");
  registry.RegisterMethod<PianoContrl>("backscene", &PianoContrl::backscene);

  registry.Register<OfficeGameContrl>("OfficeGameContrl", {"Rindle.Game.OfficeGameContrl"});
  registry.Register<Questions>("Questions", {"Rindle.Game.Questions"});
  registry.RegisterMethod<OfficeGameContrl>("BackScene", &OfficeGameContrl::BackScene);
}

}  // namespace Rindle::Game
