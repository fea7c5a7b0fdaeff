/*
 * Awake looks up the bar and starts a tween that reads its present value through one lambda and
 * writes through another.
 */
#include "Scripts/TestingScripts/aaa.h"

#include "Scripts/View/UIProgressBar.h"
#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"
#include "engine/tween/DOTween.h"

void aaa::VisitFields(engine::FieldVisitor& v) {
  engine::Behaviour::VisitFields(v);
  v.Field("progressBar", progressBar);
}

void aaa::Awake() {
  progressBar = GetComponent<Rindle::View::UIProgressBar>();
  // The lambdas copy this reference instead of capturing the behaviour, and test it on each use.
  engine::Ref<Rindle::View::UIProgressBar> bar = progressBar;
  if (!bar) return;
  engine::DOTween::To([bar] { return bar ? bar->Value() : 0.0f; },
                      [bar](float value) {
                        if (bar) bar->SetValue(value);
                      },
                      1.0f, 3.0f)
      .SetTarget(bar.get(), [bar] { return static_cast<bool>(bar); });
}
