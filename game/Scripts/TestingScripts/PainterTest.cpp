/*
 * Start fills in the painter's area and size before Init, then shows the sprite it creates; Update
 * and OnDestroy hand the per-frame upload and the disposal to the painter.
 */
#include "Scripts/TestingScripts/PainterTest.h"

#include "Scripts/TestingScripts/Paint.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"

PainterTest::PainterTest() : paint(std::make_unique<Rindle::Other::Paint>()) {}
PainterTest::~PainterTest() = default;

void PainterTest::Start() {
  auto* sr = showSr.get();
  if (!sr) sr = GetComponent<engine::SpriteRenderer>();
  if (!sr) return;
  showSr = engine::Ref<engine::SpriteRenderer>(sr);
  // Read before the scale changes below, so the paint area is the rectangle the sprite covered
  // until then.
  engine::Bounds b = sr->bounds();
  paint->paintArae = Rindle::Halvo::MyRect(b.min().x, b.min().y, b.size().x, b.size().y);
  if (sr->sprite() && sr->sprite()->texture()) {
    // The cast drops the fraction: a width of 100 gives 66.
    paint->texWidth = static_cast<int>(static_cast<float>(sr->sprite()->texture()->width()) / 1.5f);
    paint->texHeight = static_cast<int>(static_cast<float>(sr->sprite()->texture()->height()) / 1.5f);
  }
  sr->transform()->SetLocalScale({1.5f, 1.5f, 1.5f});
  paint->Init();
  sr->SetSprite(paint->CreateSprite());
}

void PainterTest::Update() { paint->UpdateTexture(); }

void PainterTest::OnDestroy() { paint->Dispose(); }
