/*
 * Connects rendering to the rest of the engine: it tells Resources how to turn files into
 * textures, sprites, materials and fonts, registers the component types, and hooks drawing into
 * the frame loop and the application's start and shutdown. A picture may be decoded ahead by the
 * preparer; the texture loader then takes that result, or decodes the file itself when there is
 * none, and sprites get their pictures the same way. The init hook creates the device, wrapped for
 * frame capture if asked, and the shutdown hook saves the capture before the device is released.
 */
#include "engine/render/RenderModule.h"

#include <cstdlib>
#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/core/Application.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/Resources.h"
#include "engine/input/InputSystem.h"
#include "engine/log/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/Font.h"
#include "engine/render/FrameCapture.h"
#include "engine/render/Light.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Renderer.h"
#include "engine/ui/UI.h"

namespace engine {

namespace {

// Zero means no hook is registered yet. Otherwise it is the id to unregister before registering
// again, so that a repeated install does not draw every frame twice.
int g_renderHook = 0;
// Not owned: it points at the device handed to Graphics, so it must be cleared when that device
// goes.
CaptureDevice* g_capture = nullptr;
std::string g_capturePath;

std::string BaseName(const std::string& resourcePath) {
  auto slash = resourcePath.find_last_of('/');
  return slash == std::string::npos ? resourcePath : resourcePath.substr(slash + 1);
}

bool ReadJsonFile(const std::filesystem::path& file, nlohmann::json& out) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return false;
  // The false turns exceptions off, so malformed text comes back as a discarded value instead of
  // throwing.
  out = nlohmann::json::parse(in, nullptr, false);
  if (out.is_discarded()) {
    Log::Error("Sprite settings: not JSON: " + file.string());
    return false;
  }
  // Valid JSON of another kind, such as an array, also fails, but without a log line here.
  return out.is_object();
}

// Succeeds only for an array of exactly n numbers. On failure out may be partly written: [1, "x"]
// stores the 1 before it fails, so callers use out only after a true result.
bool ReadFloats(const nlohmann::json& j, const char* key, float* out, size_t n) {
  auto it = j.find(key);
  if (it == j.end() || !it->is_array() || it->size() != n) return false;
  for (size_t i = 0; i < n; ++i) {
    if (!(*it)[i].is_number()) return false;
    out[i] = (*it)[i].get<float>();
  }
  return true;
}

// Each setting is checked by itself, and a missing or invalid one keeps the default from
// SpriteSettings, so one bad entry does not spoil the others. The buffer v is reused, which works
// because each test reads it only after its own ReadFloats succeeded.
SpriteSettings ParseSettings(const nlohmann::json& j) {
  SpriteSettings s;
  float v[4];
  if (ReadFloats(j, "pivot", v, 2)) s.pivot = {v[0], v[1]};
  if (auto it = j.find("pixelsPerUnit"); it != j.end() && it->is_number() && it->get<float>() > 0)
    s.pixelsPerUnit = it->get<float>();
  // A rect without positive width and height is ignored as a whole, leaving hasRect untouched.
  if (ReadFloats(j, "rect", v, 4) && v[2] > 0 && v[3] > 0) {
    s.hasRect = true;
    s.rect = Rect(v[0], v[1], v[2], v[3]);
  }
  if (ReadFloats(j, "size", v, 2) && v[0] > 0 && v[1] > 0) s.size = {v[0], v[1]};
  if (ReadFloats(j, "border", v, 4) && v[0] >= 0 && v[1] >= 0 && v[2] >= 0 && v[3] >= 0) s.border = {v[0], v[1], v[2], v[3]};
  if (auto it = j.find("noMirror"); it != j.end() && it->is_boolean()) s.noMirror = it->get<bool>();
  return s;
}

// A picture decoded ahead of its load, with the copy drawing uses already made. A picture that
// would not decode is kept as such, so that its load fails as it would have without decoding
// (and logging) it a second time.
class PreparedPicture final : public Object {
 public:
  std::shared_ptr<Texture2D> texture;  // null: not a picture
};

std::shared_ptr<Object> PreparePicture(const AssetFile& file) {
  std::string bytes;
  // Null here means nothing was prepared, which differs from a PreparedPicture with a null
  // texture: that one records a decode that was tried and failed.
  if (!file.ReadBytes(bytes)) return nullptr;
  auto picture = std::make_shared<PreparedPicture>();
  auto tex = std::make_shared<Texture2D>(1, 1);
  if (tex->LoadImage(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size())) {
    // The answer is dropped; the call is made for the drawing copy, so that this work is done
    // before the picture is first drawn.
    tex->isOpaque();
    picture->texture = std::move(tex);
  }
  return picture;
}

std::shared_ptr<Texture2D> LoadTextureFile(const AssetFile& file) {
  std::shared_ptr<Texture2D> tex;
  bool loaded = false;
  // The cast gives null when nothing was prepared or the object is of another type, and the file
  // is then read and decoded here.
  if (auto picture = std::dynamic_pointer_cast<PreparedPicture>(Resources::TakePrepared(file.file))) {
    tex = std::move(picture->texture);
    loaded = tex != nullptr;
  } else {
    std::string bytes;
    if (!file.ReadBytes(bytes)) return nullptr;
    tex = std::make_shared<Texture2D>(1, 1);
    loaded = tex->LoadImage(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
  }
  // Both ways meet here, so a failed decode is logged at load time whether or not it was prepared
  // ahead.
  if (!loaded) {
    Log::Error("Texture: cannot decode " + file.file.string());
    return nullptr;
  }
  tex->SetName(BaseName(file.resourcePath));
  return tex;
}

// The sidecar of a picture "X.png" is "X.sprite.json" beside it.
std::filesystem::path SidecarOf(const AssetFile& file) {
  std::filesystem::path p = file.file;
  std::string name = p.filename().string();
  if (file.extension == ".sprite.json") return p;
  // Only the length of the extension is used, so it must really be the end of the file name:
  // "hero.png" loses four characters and becomes "hero.sprite.json".
  name = name.substr(0, name.size() - file.extension.size()) + ".sprite.json";
  return p.parent_path() / name;
}

// Works from a picture with an optional sidecar, or from a sidecar alone. A missing or unreadable
// sidecar just means default settings.
std::shared_ptr<Object> LoadSprite(const AssetFile& file) {
  SpriteSettings settings;
  nlohmann::json j;
  std::filesystem::path sidecar = SidecarOf(file);
  if (std::filesystem::exists(sidecar) && ReadJsonFile(sidecar, j)) settings = ParseSettings(j);
  const std::string name = BaseName(file.resourcePath);

  std::shared_ptr<Texture2D> tex;
  if (file.extension == ".sprite.json") {
    // Only the settings are here; the picture beside them may still exist.
    for (const char* ext : {".png", ".jpg", ".jpeg"}) {
      std::filesystem::path pic = file.file.parent_path() / (name + ext);
      if (std::filesystem::exists(pic)) {
        // Keeps the sprite's resource path, so the texture gets the same name as the sprite.
        AssetFile picFile{file.resourcePath, pic, ext};
        tex = LoadTextureFile(picFile);
        break;
      }
    }
    // Reached when no picture exists, and also when the first one found does not decode, since the
    // search stops there. The placeholder takes its size from the settings.
    if (!tex) {
      auto s = Sprite::CreatePlaceholder(name, settings.size, settings.pivot, settings.pixelsPerUnit);
      s->SetBorder(settings.border);
      return s;
    }
  } else {
    tex = LoadTextureFile(file);
    if (!tex) return nullptr;
  }
  // Without a rect the sprite covers the whole picture: 64 by 32 pixels gives (0, 0, 64, 32).
  Rect rect = settings.hasRect ? settings.rect : Rect(0, 0, static_cast<float>(tex->width()), static_cast<float>(tex->height()));
  auto sprite = Sprite::Create(tex, rect, settings.pivot, settings.pixelsPerUnit);
  if (sprite) {
    sprite->SetName(name);
    sprite->SetBorder(settings.border);
    sprite->SetKeepsUnmirrored(settings.noMirror);
  }
  return sprite;
}

std::shared_ptr<Object> LoadMaterial(const AssetFile& file) {
  nlohmann::json j;
  if (!ReadJsonFile(file.file, j)) {
    Log::Error("Material: not a JSON object: " + file.file.string());
    return nullptr;
  }
  auto mat = std::make_shared<Material>(j.value("shader", std::string("Sprites/Default")));
  mat->SetName(BaseName(file.resourcePath));
  float c[4];
  // All four channels are required; a colour with three numbers is ignored.
  if (ReadFloats(j, "color", c, 4)) mat->SetColor(Color(c[0], c[1], c[2], c[3]));
  if (auto it = j.find("texture"); it != j.end() && it->is_string()) {
    auto tex = Resources::Load<Texture2D>(it->get<std::string>());
    // A texture that is not found only costs a warning: the material is still returned, with a
    // null main texture.
    if (!tex) Log::Warning("Material " + mat->name() + ": texture " + it->get<std::string>() + " not found");
    mat->SetMainTexture(tex);
  }
  if (auto it = j.find("renderQueue"); it != j.end() && it->is_number_integer()) mat->SetRenderQueue(it->get<int>());
  return mat;
}

// A font file under Resources, or a descriptor naming system font files (first existing wins).
std::shared_ptr<Object> LoadFontAsset(const AssetFile& f) {
  // The font file is not opened here; only its path is passed on.
  if (f.extension != ".font.json") return std::make_shared<FontAsset>(BaseName(f.resourcePath), f.file.string());
  nlohmann::json j;
  if (!ReadJsonFile(f.file, j) || !j.contains("files") || !j["files"].is_array()) {
    Log::Error("Font: " + f.resourcePath + " names no font files");
    return nullptr;
  }
  static const std::string kFolder = "/usr/share/fonts/";
  for (const auto& entry : j["files"]) {
    if (!entry.is_string()) continue;
    const std::string file = entry.get<std::string>();
    // An entry must begin with the folder and contain no "..", so "/usr/share/fonts/../a.ttf" is
    // refused despite its beginning. A refused entry is skipped and the next one tried.
    if (file.rfind(kFolder, 0) != 0 || file.find("..") != std::string::npos) {
      Log::Error("Font: " + f.resourcePath + " names a file outside " + kFolder + ": " + file);
      continue;
    }
    std::error_code ec;
    // With the error code overload a failed lookup gives false instead of throwing, so the search
    // goes on.
    if (std::filesystem::is_regular_file(file, ec)) return std::make_shared<FontAsset>(BaseName(f.resourcePath), file);
  }
  Log::Error("Font: none of the files of " + f.resourcePath + " is installed");
  return nullptr;
}

}  // namespace

void RegisterRenderTypes(Registry& registry) {
  registry.Register<Camera>("Camera", {"UnityEngine.Camera"});
  registry.Register<Light>("Light", {"UnityEngine.Light"});
  registry.Register<SpriteRenderer>("SpriteRenderer", {"UnityEngine.SpriteRenderer"});
  registry.Register<SpriteMask>("SpriteMask", {"UnityEngine.SpriteMask"});
  registry.Register<SortingGroup>("SortingGroup", {"UnityEngine.Rendering.SortingGroup"});
  registry.Register<LineRenderer>("LineRenderer", {"UnityEngine.LineRenderer"});
  registry.Register<MeshFilter>("MeshFilter", {"UnityEngine.MeshFilter"});
  registry.Register<MeshRenderer>("MeshRenderer", {"UnityEngine.MeshRenderer"});
  // UI types are registered from here too, so a caller needs no second call for them.
  RegisterUITypes(registry);
}

// Can be called again: the frame hook is replaced, while the application hooks are added just
// once. Picture extensions are registered for both Texture2D and Sprite, so the extension alone
// does not settle which loader is meant.
void InstallRenderModule() {
  Resources::RegisterLoader<Texture2D>("texture", {".png", ".jpg", ".jpeg"},
                                       [](const AssetFile& f) -> std::shared_ptr<Object> { return LoadTextureFile(f); });
  Resources::RegisterLoader<Sprite>("sprite", {".png", ".jpg", ".jpeg", ".sprite.json"}, LoadSprite);
  Resources::RegisterLoader<Material>("material", {".mat", ".mat.json", ".json"}, LoadMaterial);
  Resources::RegisterLoader<FontAsset>("font", {".ttf", ".otf", ".ttc", ".font.json"}, LoadFontAsset);
  Resources::RegisterPreparer({".png", ".jpg", ".jpeg"}, PreparePicture);

  if (g_renderHook) FrameLoop::Unregister(g_renderHook);
  g_renderHook = FrameLoop::Register(FramePhase::Render, 0, [] { RenderSystem::RenderFrame(); }, "render");

  InstallUIModule();
  // Object-aimed input steps find their screen point through the main camera.
  InputScriptPlayer::SetWorldToScreen([](Vector3 world) -> Vector2 {
    Camera* cam = Camera::main();
    // Without a main camera the world x and y are used as the screen point unchanged.
    if (!cam) return {world.x, world.y};
    Vector3 s = cam->WorldToScreenPoint(world);
    return {s.x, s.y};
  });

  // Guards the hooks below, because adding them twice would create and install a second device at
  // start.
  static bool hooksAdded = false;
  if (!hooksAdded) {
    hooksAdded = true;
    Application::AddInitHook([](const AppOptions& options) {
      auto device = Graphics::CreateDevice(options.headless ? "software" : "sdl", options.width, options.height);
      g_capture = nullptr;
      // An empty variable counts as unset.
      if (const char* path = std::getenv("SCHOOLTOWN_FRAME_CAPTURE"); path && *path) {
        g_capturePath = path;
        auto capture = std::make_unique<CaptureDevice>(std::move(device));
        // The raw pointer has to be taken before the move, which leaves capture empty.
        g_capture = capture.get();
        device = std::move(capture);
      }
      Graphics::SetDevice(std::move(device));
      // Must follow SetDevice, since the size is read from the installed device and not from the
      // options.
      InputSystem::SetScreenSize(Graphics::device().width(), Graphics::device().height());
      return true;
    });
    Application::AddShutdownHook([] {
      // The capture must be saved before SetDevice(nullptr) gives up the device that g_capture
      // points into. A width of zero means there is no frame to write.
      if (g_capture && g_capture->lastFrame().width > 0 && g_capture->lastFrame().Save(g_capturePath))
        Log::Info("Frame capture written to " + g_capturePath);
      g_capture = nullptr;
      Graphics::SetDevice(nullptr);
    });
    Application::SetScreenshotWriter([](const std::string& path) { return WriteScreenshot(path); });
  }
}

}  // namespace engine
