/*
 * Fills a type registry with the behaviours of the mini-games, game by game, so that they can be
 * looked up by string. The first argument of a registration is the main name, the optional list
 * holds a further spelling, and the class itself comes from the template argument. Method
 * registrations tie a string to a member function of a class registered just before them. The
 * function keeps no state of its own, so the strings are what callers by name depend on.
 */
#include "Scripts/Game/MiniGameRegistration.h"

#include "Scripts/Game/ArtRoom/ArtRoomMgr.h"
#include "Scripts/Game/ArtRoom/ColorBtn.h"
#include "Scripts/Game/ArtRoom/DrawItem.h"
#include "Scripts/Game/ArtRoom/TouchScale.h"
#include "Scripts/Game/Basketball/AnimationPanel.h"
#include "Scripts/Game/Basketball/Basketball.h"
#include "Scripts/Game/Cooking/Ingredient.h"
#include "Scripts/Game/Cooking/IngredientItem.h"
#include "Scripts/Game/Cooking/Jam.h"
#include "Scripts/Game/OffLight/Light.h"
#include "Scripts/Game/OffLight/LightingGroup.h"
#include "Scripts/Game/Testing/Student.h"
#include "Scripts/Game/Testing/Teacher.h"
#include "Scripts/Game/Testing/TestingGame.h"
#include "Scripts/Game/Office/OfficeGameContrl.h"
#include "Scripts/Game/Office/Questions.h"
#include "Scripts/Game/Piano/PianoContrl.h"
#include "Scripts/Game/Piano/PianoKey.h"
#include "Scripts/View/LaboratoryMiniGameView.h"
#include "engine/core/Registry.h"

namespace Rindle::Game {

void RegisterMiniGameTypes(engine::Registry& registry) {
  registry.Register<ArtRoomMgr>("ArtRoomMgr", {"Rindle.Game.ArtRoomMgr"});
  registry.Register<ColorBtn>("ColorBtn", {"Rindle.Game.ColorBtn"});
  registry.Register<DrawItem>("DrawItem", {"Rindle.Game.DrawItem"});
  registry.Register<TouchScale>("TouchScale", {"Rindle.Game.TouchScale"});

  registry.Register<PianoContrl>("PianoContrl", {"Rindle.Game.PianoContrl"});
  registry.Register<PianoKey>("PianoKey");
  // The string repeats the C++ spelling, lower case here and BackScene in the other games.
  // Renaming the C++ method changes the pointer, but the string has to stay as the button asks for
  // it.
  registry.RegisterMethod<PianoContrl>("backscene", &PianoContrl::backscene);

  registry.Register<OfficeGameContrl>("OfficeGameContrl", {"Rindle.Game.OfficeGameContrl"});
  registry.Register<Questions>("Questions", {"Rindle.Game.Questions"});
  registry.RegisterMethod<OfficeGameContrl>("BackScene", &OfficeGameContrl::BackScene);

  registry.Register<Basketball>("Basketball", {"Rindle.Game.Basketball"});
  registry.Register<AnimationPanel>("AnimationPanel");
  registry.RegisterMethod<Basketball>("BackScene", &Basketball::BackScene);

  registry.Register<Jam>("Jam", {"Rindle.Game.Jam"});
  registry.Register<Ingredient>("Ingredient", {"Rindle.Game.Ingredient"});
  registry.Register<IngredientItem>("IngredientItem", {"Rindle.Game.IngredientItem"});
  registry.RegisterMethod<Jam>("BackScene", &Jam::BackScene);

  registry.Register<LightingGroup>("LightingGroup", {"Rindle.Game.LightingGroup"});
  // Only the full name: the engine's own light is "Light", and the two must not replace each
  // other whichever registers last.
  registry.Register<Light>("Rindle.Game.Light");
  registry.RegisterMethod<LightingGroup>("BackScene", &LightingGroup::BackScene);

  registry.Register<TestingGame>("TestingGame", {"Rindle.Game.TestingGame"});
  registry.Register<Student>("Student", {"Rindle.Game.Student"});
  registry.Register<Teacher>("Teacher", {"Rindle.Game.Teacher"});

  // This class lives in the View namespace, so its long spelling starts with Rindle.View instead
  // of Rindle.Game.
  registry.Register<View::LaboratoryMiniGameView>("LaboratoryMiniGameView", {"Rindle.View.LaboratoryMiniGameView"});
}

}  // namespace Rindle::Game
