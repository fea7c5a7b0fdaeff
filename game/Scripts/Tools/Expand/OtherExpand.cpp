/*
 * Supplies the non-template half of the JSON readers, plus sprite, PNG and camera helpers.
 * ConvertJToken in the header hands string values to the two parsers: ParseNumberText throws on a
 * bad text, while ParseBoolText returns false and its caller throws. No state is kept between
 * calls.
 */
#include "Scripts/Tools/Expand/OtherExpand.h"

#include <cctype>
#include <cstdlib>

#include "Scripts/Core/NuboConsole.h"
#include "engine/io/Files.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"

OtherExpand::JObject OtherExpand::FloatToJson(double value) {
  // nlohmann dumps a non-finite number as null, which would read back as the default, so texts
  // carry these values.
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
  return value;
}

double OtherExpand::ParseNumberText(const std::string& text, bool integral) {
  size_t b = 0, e = text.size();
  while (b < e && std::isspace(static_cast<unsigned char>(text[b]))) ++b;
  while (e > b && std::isspace(static_cast<unsigned char>(text[e - 1]))) --e;
  std::string t = text.substr(b, e - b);
  if (!integral) {
    if (t == "Infinity" || t == "+Infinity") return std::numeric_limits<double>::infinity();
    if (t == "-Infinity") return -std::numeric_limits<double>::infinity();
    if (t == "NaN") return std::numeric_limits<double>::quiet_NaN();
  }
  if (t.empty()) throw std::invalid_argument("not a number: \"" + text + "\"");
  char* end = nullptr;
  double d = std::strtod(t.c_str(), &end);
  // strtod stops at the first character it cannot use, so "12abc" fails here instead of reading as
  // 12.
  if (end != t.c_str() + t.size()) throw std::invalid_argument("not a number: \"" + text + "\"");
  // strtod also takes "1.5", "1e3" and "Infinity"; the character test rejects them for integer
  // types.
  if (integral) {
    // Integer texts must be whole numbers.
    for (char c : t)
      if (!(std::isdigit(static_cast<unsigned char>(c)) || c == '-' || c == '+'))
        throw std::invalid_argument("not an integer: \"" + text + "\"");
  }
  return d;
}

bool OtherExpand::ParseBoolText(const std::string& text, bool& out) {
  std::string t;
  // Drops blanks inside the text too, so " Tr ue " reads as true; `out` stays untouched on
  // failure.
  for (char c : text)
    if (!std::isspace(static_cast<unsigned char>(c))) t += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (t == "true") {
    out = true;
    return true;
  }
  if (t == "false") {
    out = false;
    return true;
  }
  return false;
}

void OtherExpand::SetSprite(engine::SpriteRenderer* spriteRenderer, std::shared_ptr<engine::Sprite> sprite,
                            const std::function<void()>& callback) {
  if (spriteRenderer == nullptr) return;
  spriteRenderer->SetSprite(std::move(sprite));
  if (callback) callback();
}

std::string OtherExpand::SaveTexture2DToLocal(const engine::Texture2D& texture, std::string path) {
  // The length test comes first because size() - 4 would wrap on shorter paths. Case matters:
  // "a.PNG" becomes "a.PNG.png".
  if (path.size() < 4 || path.compare(path.size() - 4, 4, ".png") != 0) path += ".png";
  auto png = texture.EncodeToPNG();
  if (!engine::Files::WriteBytes(path, png)) return {};
  return path;
}

void OtherExpand::FitCamera(engine::Camera* camera) {
  if (camera == nullptr) return;
  float width = static_cast<float>(engine::Screen::width());
  float height = static_cast<float>(engine::Screen::height());
  if (width <= 0 || height <= 0) return;
  if (width / height < 1.7777778f) {
    // At 1024x768, size 5 becomes 5 * 0.75 / 0.5625 = 6.67. The current size is the input, so a
    // second call enlarges it again, to 8.89.
    camera->SetOrthographicSize(camera->orthographicSize() * (height / width) / 0.5625f);
    NuboConsole::Log(camera->ToString() + "   " + ToolsByTovik::MyTools::FloatText(camera->orthographicSize()));
  }
}
