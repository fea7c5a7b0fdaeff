#pragma once
// The classroom test (scene "testing"): loads the six pupils and then the teacher under this
// object (the loading panel counts the seven), each from "DragonBones/TestingGame/<name>". The
// test itself is run by the teacher (Teacher) and the pupils (Student). Without its teacher the
// game cannot be played; it is logged, the panel is ended and Back still leads out.
#include <array>
#include <string>

#include "Scripts/Game/Testing/Teacher.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace Rindle::Game {

class TestingGame : public engine::Behaviour {
 public:
  engine::Ref<Teacher> teacher;
  std::array<std::string, 6> studentsNames{"jiao_g1", "jiao_h1", "jiao_lu1", "jiao_mao1", "jiao_niao1", "jiao_shi1"};

  static constexpr const char* Folder = "DragonBones/TestingGame/";
  static constexpr const char* TeacherName = "j_jiaoshi_tu";
  static constexpr int AssetCount = 7;

 protected:
  void Start() override;
  void OnDestroy() override;
};

}  // namespace Rindle::Game
