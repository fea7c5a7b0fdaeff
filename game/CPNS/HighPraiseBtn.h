#pragma once
// A store-review button: opens the app's own store page on its reviews (Android only).
#include <string>

#include "engine/core/Behaviour.h"

class HighPraiseBtn : public engine::Behaviour {
 public:
  void HighPraiseBtnClick();
  // Not used by the game's flow.
  static void OpenHighPraise();
  // -2 is Android; other values open nothing.
  static void OpenAppStore(int paltform);
  // The Android store's details page of this app, opened on its reviews.
  static std::string AndroidReviewLink();
  // The iOS store's page of the app `platformId`, with the write-review action.
  static std::string IOSReviewLink(int platformId);

 protected:
  void Start() override;
};
