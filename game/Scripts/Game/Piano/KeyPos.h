#pragma once
// One note marker of a score page: where it sits on the page and its colour.
#include "Scripts/Core/Halvo/MyColor.h"
#include "engine/math/Math.h"

class KeyPos {
 public:
  engine::Vector2 localPosintion;
  Rindle::Halvo::MyColor color;
};
