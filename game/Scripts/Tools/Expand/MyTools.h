#pragma once
// Grab bag of small helpers: the language test behind every two-language text, the null-like
// text test that record readers use, colour parsing, bit packing and a few scene queries.
#include <any>
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <type_traits>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/math/Math.h"

namespace engine {
class Camera;
class RenderTexture;
class Texture2D;
class Scene;
class Sprite;
struct Touch;
}  // namespace engine

namespace ToolsByTovik {

class MyTools {
 public:
  MyTools() = delete;

  // True when the system language is Chinese (simplified or traditional); computed on first
  // read and kept for the run.
  static bool IsChinese();
  // Forgets the cached answer (tests that switch the system language).
  static void ResetIsChinese();

  // Pointer over the user interface: true when there is no event system; otherwise true when
  // a user-interface ray cast at the point hits an element. The engine's event system answers
  // unless a query is installed (tests; nullopt = no event system in the scene).
  using PointerOverUIQuery = std::function<std::optional<bool>(engine::Vector2 screenPoint)>;
  static void SetPointerOverUIQuery(PointerOverUIQuery query);
  static bool IsPointerOverGameObject();
  static bool IsPointerOverGameObject(engine::Vector2 touchPos);
  template <class E> static bool IsPointerOverGameObjectBytovik(const E&) { return IsPointerOverGameObject(); }

  // The mouse (or touch) position in world x and y by the main camera; without a main camera
  // the screen position, with an error log.
  static engine::Vector2 TouchPosWithWorld();
  static engine::Vector2 TouchPosWithWorld(const engine::Touch& touch);

  static std::string GetSceneName();
  static std::string GetSceneName(const engine::Scene& scene);
  static engine::Scene GetActiveScene();

  // Null when no file exists at `path` (inside the data folder); else the picture as a sprite
  // of the whole texture, pivot at the centre.
  static std::shared_ptr<engine::Sprite> GetLocalSprite(std::string_view path);
  // Renders the camera into a picture of `rectangle` and writes it as PNG to the data folder
  // under `fileName`. Returns false when it could not be written.
  static bool ScreenShot_Cam(engine::Camera* camera, engine::Rect rectangle, std::string_view fileName);
  // Renders the camera into `renderTexture`, reads the camera's pixel rectangle into `texture`
  // and writes it as fileName + ".png" in the data folder; logs the path and the rectangle.
  static bool ScreenShot_Cam(engine::Camera* camera, std::shared_ptr<engine::RenderTexture> renderTexture,
                             engine::Texture2D& texture, std::string_view fileName);

  // Null-like text: null, empty or blanks, or exactly "None", "none", "null", "Null".
  static bool IsNull(std::string_view text);
  static bool IsNull(const char* text) { return text == nullptr || IsNull(std::string_view(text)); }
  static bool IsNull(const std::string& text) { return IsNull(std::string_view(text)); }
  static bool IsNull(const std::optional<std::string>& text) { return !text || IsNull(std::string_view(*text)); }

  static engine::Color Clear_Color() { return {1, 1, 1, 0}; }
  // "#" is put in front when missing; all components 0 when the text does not parse.
  static engine::Color TryParseHtmlString(std::string_view text);
  // The engine's HTML colour parser: #RGB, #RGBA, #RRGGBB, #RRGGBBAA or a colour name.
  static bool ParseHtmlColor(std::string_view text, engine::Color& out);

  static bool AboutEqualTo(engine::Vector2 a, engine::Vector2 b, float tolerance = 0.01f);
  static bool AboutEqualTo(engine::Vector3 a, engine::Vector3 b, float tolerance = 0.01f);
  // Every UTF-16 code unit as "\u" and four lowercase hex digits.
  static std::string StringUnicode(std::string_view text);
  static std::string ToUniCode(std::string_view text) { return StringUnicode(text); }
  // Bit i set when flag i is true (i taken modulo 32), and back to 32 flags.
  static int BooleansToInt(const std::vector<bool>& flags);
  static std::vector<bool> IntToBooList(int bits);
  static std::array<bool, 32> IntToBoolArray(int bits);
  template <class T> static bool IsReallyNull(const T* object) { return object == nullptr; }
  // "0x" and an uppercase hexadecimal identifier of the object.
  static std::string getMemory(const void* object);
  // Creates or overwrites the file with the text. Returns false when it cannot be written.
  static bool WriteToFlie(const std::string& fullName, std::string_view text);
  // The object's text form; logs "写入完成" once written.
  template <class T>
    requires(!std::is_convertible_v<const T&, std::string_view>)
  static bool WriteToFlie(const std::string& fullName, const T& object);
  // Quadratic Bezier point.
  static engine::Vector3 BesselCurve(engine::Vector3 sp, engine::Vector3 cp, engine::Vector3 ep, float t);

  // A new object of T built with the given arguments.
  template <class T, class... A>
    requires std::is_constructible_v<T, A...>
  static std::shared_ptr<T> CreatedInstance(A&&... args) {
    return std::make_shared<T>(std::forward<A>(args)...);
  }
  // Classes creatable by name with one argument (the room units, the universal container's
  // parts). Register<Base, Arg, T>(name) once; CreatedInstance<Base, Arg>(name, arg) answers
  // null for a name never registered.
  template <class Base, class Arg, class T> static void RegisterInstanceType(std::string name) {
    Factories<Base, Arg>()[std::move(name)] = [](Arg arg) -> std::shared_ptr<Base> {
      return std::make_shared<T>(std::move(arg));
    };
  }
  // The same for classes made without an argument.
  template <class Base, class T> static void RegisterInstanceType(std::string name) {
    Factories<Base, NoArg>()[std::move(name)] = [](NoArg) -> std::shared_ptr<Base> { return std::make_shared<T>(); };
  }
  template <class Base> static std::shared_ptr<Base> CreatedInstance(std::string_view typeName) {
    return CreatedInstance<Base, NoArg>(typeName, NoArg{});
  }
  // An object of the class named `type` (the assembly name is not needed here). An empty
  // `type` fails with "type:参数不能为空!".
  template <class Base> static std::shared_ptr<Base> Instance(std::string_view assembly, std::string_view type) {
    if (type.empty()) throw std::invalid_argument("type:参数不能为空!");
    return CreatedInstance<Base>(type);
  }
  template <class Base, class Arg>
  static std::shared_ptr<Base> CreatedInstance(std::string_view typeName, Arg arg) {
    auto& f = Factories<Base, Arg>();
    auto it = f.find(typeName);
    if (it == f.end()) return nullptr;
    return it->second(std::move(arg));
  }

  // Null for a null-like text or one shorter than 3 characters; else the JSON array read as a
  // list (a one-element array also gives null). Text that is not a JSON array is logged and
  // gives null.
  template <class T> static std::optional<std::vector<T>> ReadJsonToList(std::string_view json);

  // Shortest round-trip text of a float, as the logs and records print numbers.
  static std::string FloatText(float f);

 private:
  struct NoArg {};
  template <class Base, class Arg>
  static std::map<std::string, std::function<std::shared_ptr<Base>(Arg)>, std::less<>>& Factories() {
    static std::map<std::string, std::function<std::shared_ptr<Base>(Arg)>, std::less<>> table;
    return table;
  }
  static bool ParseJsonArray(std::string_view json, nlohmann::ordered_json& out);
};

}  // namespace ToolsByTovik

#include "Scripts/Core/NuboConsole.h"

template <class T>
  requires(!std::is_convertible_v<const T&, std::string_view>)
bool ToolsByTovik::MyTools::WriteToFlie(const std::string& fullName, const T& object) {
  if (!WriteToFlie(fullName, std::string_view(NuboConsole::ToText(object)))) return false;
  NuboConsole::Log("写入完成");
  return true;
}

// ReadJsonToList is defined with OtherExpand, whose list reader it uses.
#include "Scripts/Tools/Expand/OtherExpand.h"
