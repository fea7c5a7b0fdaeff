/*
 * Enters seven behaviour types in the given registry, each under a string equal to its class name;
 * the string is a separate literal, so renaming a class does not change the name it is registered
 * under.
 */
#include "Scripts/TestingScripts/TestingScriptsRegistration.h"

#include "Scripts/TestingScripts/Example.h"
#include "Scripts/TestingScripts/Test2.h"
#include "Scripts/TestingScripts/aaa.h"
#include "Scripts/TestingScripts/loadingtestani.h"
#include "Scripts/TestingScripts/test.h"
#include "Scripts/TestingScripts/test4.h"
#include "Scripts/TestingScripts/testSave.h"
#include "engine/core/Registry.h"

void RegisterTestingScripts(engine::Registry& registry) {
  registry.Register<aaa>("aaa");
  registry.Register<Example>("Example");
  registry.Register<loadingtestani>("loadingtestani");
  registry.Register<test>("test");
  registry.Register<Test2>("Test2");
  registry.Register<test4>("test4");
  registry.Register<testSave>("testSave");
}
