#pragma once
// A picture frame of the art classroom. When the colouring board lets its picture go within 1
// unit of the frame (and no other frame is nearer), the frame shows, two frames later, the
// capture the board took when it was touched, writes it as "<frame's data name>.png" into the
// data folder and the board moves on to its next picture. The frame keeps the file's name in
// "fillPath" (a name inside the data folder, never a path) and the line art's resource path in
// "linePath", and shows the file again on every later visit and run.
#include <memory>
#include <optional>
#include <string>

#include "Scripts/Component/BaseComponent.h"
#include "Scripts/Core/BaseEvent.h"
#include "engine/routine/Coroutine.h"

namespace engine {
class Sprite;
class SpriteRenderer;
}  // namespace engine

namespace Rindle::Component {

class DrawingBoardComponent;

class PictureFrameComponent : public BaseComponent {
 public:
  PictureFrameComponent();
  ~PictureFrameComponent() override;

  engine::Ref<engine::SpriteRenderer> line;
  engine::Ref<engine::SpriteRenderer> fill;
  std::string fillPath;
  std::string linePath;

  // Larger pictures than this (either side) are refused when a stored file is read.
  static constexpr int MaxPictureSide = 4096;
  static constexpr float TakeDistance = 1.0f;

  void Init() override;
  void SaveData() override;
  void GetData() override;
  void Reset() override {}
  void AddEvent();
  void RemoveEvent();

  void ComeIn(Core::BaseEvent& evt);

  // A file name made from a data name: separators, "..", NUL and control characters removed.
  static std::string SafeFileName(std::string_view name);
  // The stored "fillPath" as a file name inside the data folder: a plain name as it is, an
  // absolute path inside the data folder as its last part; nullopt for anything else.
  static std::optional<std::string> ResolveStored(std::string_view stored);
  // The picture in a stored file, or null (missing, unreadable, too large, not a picture).
  static std::shared_ptr<engine::Sprite> LoadPicture(const std::string& fileName);

 protected:
  void OnDestroy() override;

 private:
  engine::Coroutine IEComeIn(engine::Ref<DrawingBoardComponent> board, std::string linePathOfPicture);
  bool NearestTo(engine::Vector3 panel);
  bool m_bound = false;
};

}  // namespace Rindle::Component
