#pragma once
// A photo: its picture is a file in the app's data folder named after the photo's instanceId
// and extension ("ext"), drawn into the child "photo". A photo read from a record shows its
// file; a missing or refused file leaves it blank.
//
// The file name comes from stored records, so it is checked before anything is read: the id may
// hold only letters, digits, '_', '-' and '.', the extension must be .png, .jpg or .jpeg, the
// path stays inside the data folder, and files above MAX_FILE_BYTES are not decoded.
#include <cstdint>
#include <optional>
#include <string>

#include "Scripts/Component/BaseComponent.h"
#include "Scripts/Component/DragDrop.h"

namespace Rindle::Component {

class PhotoComponent : public BaseComponent, public IDragKind {
 public:
  bool isOld = false;
  std::string ext = ".jpg";
  engine::Ref<engine::SpriteRenderer> photo;

  static constexpr uintmax_t MAX_FILE_BYTES = 8u * 1024u * 1024u;

  void Init() override;
  void SaveData() override;
  void GetData() override;
  void Reset() override;
  void LoadAssets() override;

  // The file name of a photo, or none (logged) when the id or extension is not allowed.
  static std::optional<std::string> FileName(const std::string& instanceId, const std::string& ext);

 private:
  void FindPhoto();
};

}  // namespace Rindle::Component
