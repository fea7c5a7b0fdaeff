#pragma once
// A recommended app (its picture and store link). The hub keeps a list of these that the
// game's flow never fills.
#include <memory>
#include <string>

namespace engine {
class Sprite;
}

class RecommendApp {
 public:
  RecommendApp(std::shared_ptr<engine::Sprite> sprite, std::string link)
      : sprite(std::move(sprite)), link(std::move(link)) {}

  std::shared_ptr<engine::Sprite> sprite;
  std::string link;
  // The sprite of a more-apps badge.
  static inline std::shared_ptr<engine::Sprite> moreAppSpr;
};
