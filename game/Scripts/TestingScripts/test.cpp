/*
 * Takes the centre from the sprite itself, not the renderer, and logs a warning instead when
 * either of them is missing.
 */
#include "Scripts/TestingScripts/test.h"

#include "Scripts/Core/NuboConsole.h"
#include "engine/core/GameObject.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"

void test::Start() {
  auto* renderer = GetComponent<engine::SpriteRenderer>();
  if (!renderer || !renderer->sprite()) {
    NuboConsole::LogWarning(gameObject()->name() + ": no sprite to measure");
    return;
  }
  NuboConsole::Log(renderer->sprite()->bounds().center);
}
