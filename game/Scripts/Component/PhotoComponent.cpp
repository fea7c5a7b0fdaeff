/*
 * Shows a stored picture file on the child "photo" and keeps the file's extension in the record.
 * GetData() marks the photo as old and restores its extension; LoadAssets() then builds the file
 * name, checks path and size, and decodes the picture. GetData() must therefore run before
 * LoadAssets(), or no file is looked for.
 */
#include "Scripts/Component/PhotoComponent.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <system_error>

#include "Scripts/Core/NuboConsole.h"
#include "Scripts/Tools/Expand/MyTools.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/io/Files.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"

namespace Rindle::Component {

std::optional<std::string> PhotoComponent::FileName(const std::string& instanceId, const std::string& ext) {
  // Takes unsigned char because isalnum is undefined for negative char values, which bytes above
  // 127 can be.
  auto safe = [](unsigned char c) { return std::isalnum(c) || c == '_' || c == '-' || c == '.'; };
  if (instanceId.empty() || instanceId == "." || instanceId == ".." ||
      !std::all_of(instanceId.begin(), instanceId.end(), safe)) {
    NuboConsole::LogError("photo: refused id " + instanceId);
    return std::nullopt;
  }
  // Only the comparison uses lower case. The result keeps the stored spelling, so "a-1" with
  // ".JPG" gives "a-1.JPG", which matters where file names are case-sensitive.
  std::string lower = ext;
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
  if (lower != ".png" && lower != ".jpg" && lower != ".jpeg") {
    NuboConsole::LogError("photo: refused extension " + ext);
    return std::nullopt;
  }
  return instanceId + ext;
}

void PhotoComponent::FindPhoto() {
  engine::Transform* child = transform()->Find("photo");
  photo = engine::Ref<engine::SpriteRenderer>(child ? child->gameObject()->GetComponent<engine::SpriteRenderer>() : nullptr);
}

void PhotoComponent::Init() {
  if (!photo) FindPhoto();
  BaseComponent::Init();
  DragDrop::Install();
  // Looks again without a test, so photo follows whichever child exists once the base set-up is
  // done.
  FindPhoto();
}

void PhotoComponent::LoadAssets() {
  if (isOld) {
    if (!photo) FindPhoto();
    std::shared_ptr<engine::Sprite> picture;
    if (auto name = FileName(data->instanceId, ext)) {
      // Only the file itself, inside the data folder; Files refuses anything else.
      if (auto full = engine::Files::FullPath(*name)) {
        std::error_code error;
        const uintmax_t size = std::filesystem::file_size(*full, error);
        // The limit is 8,388,608 bytes, and a file of exactly that size is still read. A missing
        // file sets the error code instead of throwing, and passes both branches without a log
        // line.
        if (!error && size > MAX_FILE_BYTES) {
          NuboConsole::LogError("photo: " + *name + " is " + std::to_string(size) + " bytes, not read");
        } else if (!error) {
          picture = ToolsByTovik::MyTools::GetLocalSprite(*name);
        }
      }
    }
    // Runs after a refusal too: the null picture then replaces whatever the renderer showed.
    if (auto* r = photo.get()) r->SetSprite(picture);
  }
  BaseComponent::LoadAssets();
}

void PhotoComponent::SaveData() {
  BaseComponent::SaveData();
  jObject["ext"] = ext;
}

void PhotoComponent::GetData() {
  BaseComponent::GetData();
  const std::string stored = Model::RecordJson::ReadString(jObject, "ext");
  // A record without an extension keeps the present one, ".jpg" unless changed.
  if (!ToolsByTovik::MyTools::IsNull(stored)) ext = stored;
  isOld = true;
}

void PhotoComponent::Reset() {
  BaseComponent::Reset();
  engine::GameObject* go = engine::GameObject::Create("photo");
  go->transform()->SetParent(transform(), false);
  go->transform()->SetLocalPosition({0, 0, 0});
  photo = engine::Ref<engine::SpriteRenderer>(go->AddComponent<engine::SpriteRenderer>());
}

}  // namespace Rindle::Component
