#include "Scripts/TestingScripts/loadingtestani.h"

#include "engine/core/Registry.h"
#include "engine/render/Light.h"
#include "engine/tween/DOTween.h"

void loadingtestani::VisitFields(engine::FieldVisitor& v) {
  engine::Behaviour::VisitFields(v);
  v.Field("colors", colors);
  v.Field("_light", _light);
}

void loadingtestani::Start() {
  // An endless loop of nothing would never yield a frame's worth of time: no colours, no cycle.
  if (!_light || colors.empty()) return;
  m_sequence = engine::DOTween::Sequence();
  for (const engine::Color& c : colors) m_sequence.Append(engine::DOColor(_light.get(), c, 1.5f));
  engine::Ref<engine::Light> light = _light;
  m_sequence.SetLoops(-1).SetTarget(light.get(), [light] { return static_cast<bool>(light); });
}

void loadingtestani::OnDestroy() { m_sequence.Kill(false); }
