// The schooltown executable: registers every module's types and runs the application from the
// start-up scene.
#include "engine/core/Application.h"
#include "engine/core/Registry.h"

int main(int argc, char** argv) {
  engine::RegisterCoreTypes(engine::Registry::Default());
  return engine::Application::Run(argc, argv, "Logo");
}
