#pragma once
// The rate button: shows its Chinese or English label ("lang/zh", "lang/en" below it) and
// opens the review page of the store named by the configuration's storePlatform.
#include <string>

#include "engine/core/Behaviour.h"

class RateUs : public engine::Behaviour {
 public:
  // The review link for a store platform; "" for stores without one.
  std::string GetURL(std::string platform);

 protected:
  void Start() override;
};
