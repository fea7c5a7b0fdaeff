#pragma once
// Collider bounds use the engine's one axis-aligned box.
#include "engine/math/Bounds.h"
