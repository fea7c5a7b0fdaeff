#pragma once
// Everything of the tween module in one include: the core (Tween, Sequence, DOTween, eases),
// the object shortcuts (DOMove, DOScale, DOFade, DOKill...) and the authored components.
#include "engine/tween/Ease.h"
#include "engine/tween/Shortcuts.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenComponents.h"
