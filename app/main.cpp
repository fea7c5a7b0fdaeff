// The schooltown executable: the engine and the game wired together, then the application run
// from the start-up scene.
#include "Wiring.h"
#include "engine/core/Application.h"

int main(int argc, char** argv) {
  schooltown::InstallEngineAndGame();
  return engine::Application::Run(argc, argv, "Logo");
}
