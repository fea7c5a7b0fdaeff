/*
 * A collection of independent static helpers: language and pointer queries, sprite loading and
 * screenshots, colour and text parsing, bit packing and a curve. Two pieces of state outlive a
 * call, the cached language answer and the replaceable pointer query, both held in function-local
 * statics. Most helpers report failure through their return value, as null, false or a fallback,
 * so callers have to check it.
 */
#include "Scripts/Tools/Expand/MyTools.h"
#include "engine/io/JsonText.h"

#include <cctype>
#include <charconv>
#include <cstdio>
#include <fstream>
#include <mutex>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/io/Files.h"
#include "engine/log/Log.h"
#include "engine/platform/Platform.h"
#include "engine/render/Camera.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/ui/UI.h"

namespace ToolsByTovik {
namespace {
// Empty means not asked yet. A function-local static is built at first use, so it does not depend
// on the initialisation order of other files.
std::optional<bool>& CachedIsChinese() {
  static std::optional<bool> cached;
  return cached;
}
MyTools::PointerOverUIQuery& PointerQuery() {
  static MyTools::PointerOverUIQuery query;
  return query;
}

// -1 marks a character that is no hex digit; ParseHtmlColor rules these out before it combines
// digits.
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Decodes UTF-8 into UTF-16 code units; bytes that are not valid UTF-8 stand for themselves.
std::vector<uint16_t> ToUtf16(std::string_view s) {
  std::vector<uint16_t> out;
  size_t i = 0;
  while (i < s.size()) {
    auto c = static_cast<unsigned char>(s[i]);
    uint32_t cp = c;
    size_t len = 1;
    if (c >= 0xF0) {
      len = 4;
      cp = c & 0x07;
    } else if (c >= 0xE0) {
      len = 3;
      cp = c & 0x0F;
    } else if (c >= 0xC0) {
      len = 2;
      cp = c & 0x1F;
    }
    if (len > 1) {
      // A sequence cut off by the end of the text: the lead byte is emitted alone, and the bytes
      // after it get their own turn in the loop.
      if (i + len > s.size()) {
        len = 1;
        cp = c;
      } else {
        // Each following byte adds six bits: E7 86 8A starts as 7, becomes 0x1C6 and ends as
        // 0x718A.
        for (size_t k = 1; k < len; ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
      }
    }
    // Values above 16 bits need a surrogate pair: 0x1F600 less 0x10000 is 0xF600, which gives D83D
    // and DE00.
    if (cp >= 0x10000) {
      cp -= 0x10000;
      out.push_back(static_cast<uint16_t>(0xD800 + (cp >> 10)));
      out.push_back(static_cast<uint16_t>(0xDC00 + (cp & 0x3FF)));
    } else {
      out.push_back(static_cast<uint16_t>(cp));
    }
    i += len;
  }
  return out;
}
}  // namespace

// The platform is asked once; later calls return the stored answer until ResetIsChinese empties
// it.
bool MyTools::IsChinese() {
  auto& cached = CachedIsChinese();
  if (!cached) {
    std::string language = engine::ToString(engine::Platform::systemLanguage());
    cached = language == "ChineseSimplified" || language == "ChineseTraditional" || language == "Chinese";
  }
  return *cached;
}
void MyTools::ResetIsChinese() { CachedIsChinese().reset(); }

void MyTools::SetPointerOverUIQuery(PointerOverUIQuery query) { PointerQuery() = std::move(query); }
bool MyTools::IsPointerOverGameObject() { return IsPointerOverGameObject(engine::Input::mousePosition()); }
// An installed query replaces the event system entirely. Where there is no answer, from the query
// or for lack of an event system, the result is true, as if the pointer were over the UI.
bool MyTools::IsPointerOverGameObject(engine::Vector2 touchPos) {
  auto& q = PointerQuery();
  if (q) {
    std::optional<bool> hit = q(touchPos);
    return !hit.has_value() || *hit;
  }
  if (engine::EventSystem::current() == nullptr) return true;
  return !engine::EventSystem::RaycastAll(touchPos).empty();
}

// Without a main camera the result is still in screen pixels, not world units. Either way z is
// lost in the conversion to Vector2.
engine::Vector2 MyTools::TouchPosWithWorld() {
  engine::Vector3 screen = engine::Input::mousePosition();
  engine::Camera* cam = engine::Camera::main();
  if (cam == nullptr) {
    engine::Log::Error("找不到主相机");
    return screen;
  }
  return cam->ScreenToWorldPoint(screen);
}
engine::Vector2 MyTools::TouchPosWithWorld(const engine::Touch& touch) {
  engine::Vector3 screen(touch.position.x, touch.position.y, 0.0f);
  engine::Camera* cam = engine::Camera::main();
  if (cam == nullptr) {
    engine::Log::Error("找不到主相机");
    return screen;
  }
  return cam->ScreenToWorldPoint(screen);
}

std::string MyTools::GetSceneName() { return engine::SceneManager::GetActiveScene().name(); }
std::string MyTools::GetSceneName(const engine::Scene& scene) { return scene.name(); }
engine::Scene MyTools::GetActiveScene() { return engine::SceneManager::GetActiveScene(); }

std::shared_ptr<engine::Sprite> MyTools::GetLocalSprite(std::string_view path) {
  if (!engine::Files::Exists(path)) return nullptr;
  auto bytes = engine::Files::ReadBytes(path);
  if (!bytes) return nullptr;
  auto texture = std::make_shared<engine::Texture2D>(2, 2);
  if (!texture->LoadImage(*bytes)) return nullptr;
  // Measured after LoadImage, so that the rectangle fits the loaded picture and not the 2 by 2
  // start size.
  engine::Rect whole(0, 0, static_cast<float>(texture->width()), static_cast<float>(texture->height()));
  return engine::Sprite::Create(texture, whole, {0.5f, 0.5f});
}

bool MyTools::ScreenShot_Cam(engine::Camera* camera, engine::Rect rectangle, std::string_view fileName) {
  if (camera == nullptr) return false;
  // Fractions are cut off, so a width of 0.9 becomes 0 and is refused.
  int w = static_cast<int>(rectangle.width), h = static_cast<int>(rectangle.height);
  if (w <= 0 || h <= 0) return false;
  camera->gameObject()->SetActive(false);
  auto rt = std::make_shared<engine::RenderTexture>(w, h, 0);
  auto previousTarget = camera->targetTexture();
  camera->SetTargetTexture(rt);
  camera->Render();
  // ReadPixels copies from the active render texture, so rt must be active before it runs. The
  // former active texture and camera target are put back before encoding, which needs only the
  // copied pixels.
  engine::RenderTexture* previousActive = engine::RenderTexture::active();
  engine::RenderTexture::SetActive(rt.get());
  engine::Texture2D shot(w, h, engine::TextureFormat::ARGB32, false);
  shot.ReadPixels(rectangle, 0, 0);
  shot.Apply();
  engine::RenderTexture::SetActive(previousActive);
  camera->SetTargetTexture(previousTarget);
  auto png = shot.EncodeToPNG();
  return engine::Files::WriteBytes(fileName, png);
}

// Empty text counts as blank, since the loop never clears the flag. The four words must match
// exactly: "NULL" or " null" is not taken as null.
bool MyTools::IsNull(std::string_view text) {
  bool blank = true;
  for (char c : text)
    if (!std::isspace(static_cast<unsigned char>(c))) {
      blank = false;
      break;
    }
  if (blank) return true;
  return text == "None" || text == "none" || text == "null" || text == "Null";
}

// Accepts "#" with 3, 4, 6 or 8 hex digits, or a colour name in any letter case. On false, out is
// left unchanged.
bool MyTools::ParseHtmlColor(std::string_view text, engine::Color& out) {
  if (text.empty()) return false;
  if (text[0] == '#') {
    std::string_view hex = text.substr(1);
    for (char c : hex)
      if (HexDigit(c) < 0) return false;
    auto byte = [&](size_t i) { return static_cast<float>(HexDigit(hex[i]) * 16 + HexDigit(hex[i + 1])) / 255.0f; };
    // A single digit stands for itself doubled: 8 * 17 is 136, the same as hex 88.
    auto nib = [&](size_t i) { return static_cast<float>(HexDigit(hex[i]) * 17) / 255.0f; };
    switch (hex.size()) {
      case 3: out = {nib(0), nib(1), nib(2), 1.0f}; return true;
      case 4: out = {nib(0), nib(1), nib(2), nib(3)}; return true;
      case 6: out = {byte(0), byte(2), byte(4), 1.0f}; return true;
      case 8: out = {byte(0), byte(2), byte(4), byte(6)}; return true;
      default: return false;
    }
  }
  static const std::map<std::string, engine::Color, std::less<>> names = {
      {"red", {1, 0, 0, 1}},          {"cyan", {0, 1, 1, 1}},        {"blue", {0, 0, 1, 1}},
      {"darkblue", {0, 0, 160 / 255.0f, 1}}, {"lightblue", {173 / 255.0f, 216 / 255.0f, 230 / 255.0f, 1}},
      {"purple", {128 / 255.0f, 0, 128 / 255.0f, 1}}, {"yellow", {1, 1, 0, 1}}, {"lime", {0, 1, 0, 1}},
      {"fuchsia", {1, 0, 1, 1}},      {"white", {1, 1, 1, 1}},       {"silver", {192 / 255.0f, 192 / 255.0f, 192 / 255.0f, 1}},
      {"grey", {128 / 255.0f, 128 / 255.0f, 128 / 255.0f, 1}}, {"gray", {128 / 255.0f, 128 / 255.0f, 128 / 255.0f, 1}},
      {"black", {0, 0, 0, 1}},        {"orange", {1, 165 / 255.0f, 0, 1}}, {"brown", {165 / 255.0f, 42 / 255.0f, 42 / 255.0f, 1}},
      {"maroon", {128 / 255.0f, 0, 0, 1}}, {"green", {0, 128 / 255.0f, 0, 1}}, {"olive", {128 / 255.0f, 128 / 255.0f, 0, 1}},
      {"navy", {0, 0, 128 / 255.0f, 1}}, {"teal", {0, 128 / 255.0f, 128 / 255.0f, 1}}, {"aqua", {0, 1, 1, 1}},
      {"magenta", {1, 0, 1, 1}}};
  std::string lower;
  for (char c : text) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  auto it = names.find(lower);
  if (it == names.end()) return false;
  out = it->second;
  return true;
}

// The "#" is added when absent, so "FF0000" works, but a name such as "red" becomes "#red" and
// fails. Failure gives transparent black, which looks the same as a parsed "#00000000".
engine::Color MyTools::TryParseHtmlString(std::string_view text) {
  std::string s(text);
  if (s.empty() || s[0] != '#') s = "#" + s;
  engine::Color c;
  if (!ParseHtmlColor(s, c)) return {0, 0, 0, 0};
  return c;
}

// Compares each axis separately and includes the limit: (0, 0) and (1, 1) are equal at tolerance
// 1, although they lie about 1.41 apart.
bool MyTools::AboutEqualTo(engine::Vector2 a, engine::Vector2 b, float tolerance) {
  return std::fabs(a.x - b.x) <= tolerance && std::fabs(a.y - b.y) <= tolerance;
}
bool MyTools::AboutEqualTo(engine::Vector3 a, engine::Vector3 b, float tolerance) {
  return std::fabs(a.x - b.x) <= tolerance && std::fabs(a.y - b.y) <= tolerance && std::fabs(a.z - b.z) <= tolerance;
}

std::string MyTools::StringUnicode(std::string_view text) {
  std::string out;
  char buf[8];
  for (uint16_t u : ToUtf16(text)) {
    std::snprintf(buf, sizeof buf, "\\u%02x%02x", (u >> 8) & 0xFF, u & 0xFF);
    out += buf;
  }
  return out;
}

// Flag i sets bit i, so {true, false, true} gives 5. The remainder keeps the shift below 32, where
// it is defined; flag 32 therefore shares bit 0 with flag 0.
int MyTools::BooleansToInt(const std::vector<bool>& flags) {
  uint32_t bits = 0;
  for (size_t i = 0; i < flags.size(); ++i)
    if (flags[i]) bits |= 1u << (i % 32);
  return static_cast<int>(bits);
}
// The result has 32 entries whatever length was packed, lowest bit first; -1 gives 32 times true.
std::vector<bool> MyTools::IntToBooList(int bits) {
  std::vector<bool> out(32);
  for (int i = 0; i < 32; ++i) out[static_cast<size_t>(i)] = (static_cast<uint32_t>(bits) >> i) & 1u;
  return out;
}
std::array<bool, 32> MyTools::IntToBoolArray(int bits) {
  std::array<bool, 32> out{};
  for (int i = 0; i < 32; ++i) out[static_cast<size_t>(i)] = (static_cast<uint32_t>(bits) >> i) & 1u;
  return out;
}

std::string MyTools::getMemory(const void* object) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "0x%llX", static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(object)));
  return buf;
}

bool MyTools::WriteToFlie(const std::string& fullName, std::string_view text) {
  // Confined to the data folder like every other file the game writes.
  return engine::Files::WriteText(fullName, text);
}

// Blends twice: along both legs, then between the two results. t = 0 gives sp and t = 1 gives ep;
// with 0, 10, 0 on one axis, t = 0.5 gives 5, so the curve bends towards cp without reaching it. t
// is not clamped.
engine::Vector3 MyTools::BesselCurve(engine::Vector3 sp, engine::Vector3 cp, engine::Vector3 ep, float t) {
  engine::Vector3 a = sp * (1 - t) + cp * t;
  engine::Vector3 b = cp * (1 - t) + ep * t;
  return a * (1 - t) + b * t;
}

// to_chars writes the shortest text that reads back as the same float, whatever the locale, so
// 0.1f gives "0.1". It adds no terminator, hence the explicit end pointer.
std::string MyTools::FloatText(float f) {
  char buf[64];
  auto res = std::to_chars(buf, buf + sizeof buf, f);
  return std::string(buf, res.ptr);
}

bool MyTools::ScreenShot_Cam(engine::Camera* camera, std::shared_ptr<engine::RenderTexture> renderTexture,
                             engine::Texture2D& texture, std::string_view fileName) {
  if (camera == nullptr || !renderTexture) return false;
  camera->gameObject()->SetActive(true);
  auto previousTarget = camera->targetTexture();
  camera->SetTargetTexture(renderTexture);
  camera->Render();
  engine::RenderTexture* previousActive = engine::RenderTexture::active();
  engine::RenderTexture::SetActive(renderTexture.get());
  engine::Rect pixels = camera->pixelRect();
  texture.ReadPixels(pixels, 0, 0);
  texture.Apply();
  engine::RenderTexture::SetActive(previousActive);
  camera->SetTargetTexture(previousTarget);
  renderTexture.reset();
  // The name is tested only after the capture, so on a refused name the caller's texture already
  // holds the new pixels. fileName comes without its extension.
  if (!engine::Files::IsPlainName(std::string(fileName) + ".png")) return false;
  std::string path = engine::Platform::persistentDataPath() + "/" + std::string(fileName) + ".png";
  engine::Log::Info(path + " " + std::to_string(pixels.x) + "," + std::to_string(pixels.y) + "," +
                    std::to_string(pixels.width) + "," + std::to_string(pixels.height));
  return engine::Files::WriteBytes(path, texture.EncodeToPNG());
}

// out is overwritten before the test, so its content counts only when the result is true. The log
// shows at most the first 64 bytes of the text.
bool MyTools::ParseJsonArray(std::string_view json, nlohmann::ordered_json& out) {
  out = engine::json::Parse(json);
  if (out.is_discarded() || !out.is_array()) {
    engine::Log::Error("ReadJsonToList: not a JSON array: " + std::string(json.substr(0, 64)));
    return false;
  }
  return true;
}

}  // namespace ToolsByTovik
