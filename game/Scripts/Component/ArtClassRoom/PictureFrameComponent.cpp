/*
 * Keeps one finished drawing on show and on disk. Init restores the stored PNG through
 * ResolveStored and LoadPicture, then starts listening for the board's picture event. ComeIn
 * decides whether this frame is in reach and the nearest, and IEComeIn, two frames later, takes
 * the board's texture, shows it, writes it to the data folder and moves the board to its next
 * picture. The file name goes into the record when the first picture is taken, and later pictures
 * overwrite that file.
 */
#include "Scripts/Component/ArtClassRoom/PictureFrameComponent.h"

#include <cmath>
#include <filesystem>

#include "Scripts/Component/ArtClassRoom/DrawingBoardComponent.h"
#include "Scripts/Core/GlobalEventSystem.h"
#include "Scripts/Core/NuboConsole.h"
#include "Scripts/Other/DrawAndShot.h"
#include "Scripts/Tools/Expand/MyTools.h"
#include "Scripts/Tools/IEnumeratorCenter.h"
#include "engine/codec/Image.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Transform.h"
#include "engine/io/Files.h"
#include "engine/log/Log.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"

namespace Rindle::Component {

namespace {

// Reuses a child or renderer that is already there and creates whichever is lacking, so the result
// is never null.
engine::SpriteRenderer* ChildRenderer(engine::Transform* parent, const char* name) {
  engine::Transform* t = parent->Find(name);
  if (!t) t = engine::GameObject::Create(name, parent)->transform();
  auto* sr = t->gameObject()->GetComponent<engine::SpriteRenderer>();
  return sr ? sr : t->gameObject()->AddComponent<engine::SpriteRenderer>();
}

float FlatDistance(engine::Vector3 a, engine::Vector3 b) { return std::hypot(a.x - b.x, a.y - b.y); }

}  // namespace

PictureFrameComponent::PictureFrameComponent() = default;
PictureFrameComponent::~PictureFrameComponent() = default;

// ---- file names ----------------------------------------------------------------------------------

std::string PictureFrameComponent::SafeFileName(std::string_view name) {
  std::string out;
  for (char ch : name) {
    // The cast matters for names in UTF-8: where char is signed, bytes from 0x80 up would be
    // negative and fall to the control-character test.
    const auto c = static_cast<unsigned char>(ch);
    if (c == '/' || c == '\\' || c < 0x20 || c == 0x7F) continue;
    out.push_back(ch);
  }
  // Pairs of dots go until none is left, so "../a/b" has become "..ab" and ends as "ab", while
  // "a...b" ends as "a.b". A name with nothing left becomes "frame".
  for (size_t at; (at = out.find("..")) != std::string::npos;) out.erase(at, 2);
  if (out.empty() || out == ".") out = "frame";
  return out;
}

std::optional<std::string> PictureFrameComponent::ResolveStored(std::string_view stored) {
  if (engine::Files::IsPlainName(stored)) return std::string(stored);
  // Records written before names were stored alone hold the absolute path of a file in the data
  // folder; anything outside it (or with ".." in it) is not ours to read or overwrite.
  std::filesystem::path p{std::string(stored)};
  // A relative path that is not a plain name is refused here, so only absolute paths go on to the
  // folder check.
  if (!p.is_absolute()) return std::nullopt;
  auto full = engine::Files::FullPath(stored);
  if (!full) return std::nullopt;
  std::filesystem::path folder = engine::Files::dataFolder();
  // The parent must be the data folder itself; a file in a subfolder is refused too.
  if (full->parent_path().lexically_normal() != folder.lexically_normal()) return std::nullopt;
  std::string name = full->filename().string();
  if (!engine::Files::IsPlainName(name)) return std::nullopt;
  return name;
}

// Each failure, from a missing file to bad pixel data, returns null, and the frame then simply
// stays blank.
std::shared_ptr<engine::Sprite> PictureFrameComponent::LoadPicture(const std::string& fileName) {
  if (!engine::Files::Exists(fileName)) return nullptr;
  auto bytes = engine::Files::ReadBytes(fileName);
  if (!bytes) return nullptr;
  auto image = engine::DecodeImage(*bytes, fileName, MaxPictureSide);
  if (!image) return nullptr;
  // Decoded rows start at the top and raw texture data at the bottom, so without the flip the
  // picture would stand on its head.
  engine::FlipVertical(*image);
  auto texture = std::make_shared<engine::Texture2D>(image->width, image->height, engine::TextureFormat::RGBA32, false);
  if (!texture->LoadRawTextureData(image->rgba.data(), image->rgba.size())) return nullptr;
  // The same filter as IEComeIn sets, so a reloaded picture looks like the one just taken.
  texture->SetFilterMode(engine::FilterMode::Point);
  texture->Apply(false);
  engine::Rect whole(0, 0, static_cast<float>(image->width), static_cast<float>(image->height));
  return engine::Sprite::Create(texture, whole, {0.5f, 0.5f});
}

// ---- record and set-up -----------------------------------------------------------------------------

void PictureFrameComponent::GetData() {
  BaseComponent::GetData();
  fillPath = Model::RecordJson::ReadString(jObject, "fillPath");
  linePath = Model::RecordJson::ReadString(jObject, "linePath");
}

// Adds nothing of its own, because fillPath and linePath are written into jObject at the moment
// they change.
void PictureFrameComponent::SaveData() { BaseComponent::SaveData(); }

void PictureFrameComponent::Init() {
  BaseComponent::Init();
  line = engine::Ref<engine::SpriteRenderer>(ChildRenderer(transform(), "line"));
  fill = engine::Ref<engine::SpriteRenderer>(ChildRenderer(transform(), "fill"));
  line->SetSprite(nullptr);
  fill->SetSprite(nullptr);
  line->gameObject()->SetActive(false);
  if (!ToolsByTovik::MyTools::IsNull(fillPath)) {
    if (auto name = ResolveStored(fillPath)) {
      fillPath = *name;
      // An old absolute path is replaced by the bare name, so the next save holds the short form.
      jObject["fillPath"] = fillPath;
      fill->SetSprite(LoadPicture(*name));
      if (!ToolsByTovik::MyTools::IsNull(linePath)) {
        auto art = engine::Resources::Load<engine::Sprite>(linePath);
        NuboConsole::Log("linePath " + linePath + (art ? " loaded" : " missing"));
        line->SetSprite(art);
      }
    } else {
      engine::Log::Warning("PictureFrame " + (data ? data->name : std::string()) + ": stored picture \"" + fillPath +
                           "\" lies outside the data folder; ignored");
      // With the field empty the next picture taken gets a fresh name; the record keeps the
      // refused path until then.
      fillPath.clear();
    }
  }
  const int screenHeight = engine::Screen::height();
  if (screenHeight > 0) {
    // Captures are measured in screen pixels, so the scale evens them out to a height of 1080: a
    // 2160-high screen gives 0.5, a 720-high one 1.5. The check above avoids dividing by zero.
    const float k = 1080.0f / static_cast<float>(screenHeight);
    engine::Vector3 s = fill->transform()->localScale();
    fill->transform()->SetLocalScale({s.x * k, s.y * k, s.z * k});
  }
  // Comes last, so that no picture can arrive before the renderers exist.
  AddEvent();
}

void PictureFrameComponent::AddEvent() {
  BaseComponent::AddEvent();
  if (m_bound) return;
  Core::GlobalEventSystem::Bind(DrawingBoardComponent::PictureEvent,
                                Core::EventObjectHandler(this, &PictureFrameComponent::ComeIn));
  // Besides preventing a double binding, the flag tells NearestTo in other frames that this one
  // can take a picture.
  m_bound = true;
}

void PictureFrameComponent::RemoveEvent() {
  BaseComponent::RemoveEvent();
  if (!m_bound) return;
  Core::GlobalEventSystem::UnBind(DrawingBoardComponent::PictureEvent,
                                  Core::EventObjectHandler(this, &PictureFrameComponent::ComeIn));
  m_bound = false;
}

void PictureFrameComponent::OnDestroy() {
  RemoveEvent();
  BaseComponent::OnDestroy();
}

// ---- taking a picture --------------------------------------------------------------------------------

bool PictureFrameComponent::NearestTo(engine::Vector3 panel) {
  // Each frame in reach asks this for itself, with the same panel position, and the answers must
  // agree: at distances 0.4 and 0.7 the first gets true and the second false.
  const float mine = FlatDistance(panel, transform()->position());
  for (PictureFrameComponent* other : engine::FindObjectsOfType<PictureFrameComponent>()) {
    // A frame that no longer listens must not compete, or the others would give way to it and
    // nobody would take the picture.
    if (other == this || !other->m_bound || other->gameObject()->isDestroying()) continue;
    const float d = FlatDistance(panel, other->transform()->position());
    // Equal distances go to the frame made first, so exactly one frame takes the picture.
    if (d < mine || (d == mine && other->GetInstanceID() < GetInstanceID())) return false;
  }
  return true;
}

void PictureFrameComponent::ComeIn(Core::BaseEvent& evt) {
  const auto* info = evt.ParameterAs<DrawingBoardComponent::PictureInfo>();
  // Both casts need the exact type the board stored; any other sender or parameter yields null and
  // the event is ignored.
  auto* const* boardPtr = std::any_cast<DrawingBoardComponent*>(&evt.sender);
  if (!info || !boardPtr || !*boardPtr) return;
  engine::Transform* panel = info->transform.get();
  if (!panel) return;
  const engine::Vector3 p = panel->position(), me = transform()->position();
  // The reach is a square around the frame, tested on each axis with the edge left out; depth
  // plays no part.
  if (std::fabs(p.x - me.x) >= TakeDistance || std::fabs(p.y - me.y) >= TakeDistance) return;
  // Two frames in reach would both take the one capture and the second would save the board's
  // fresh, empty one: only the nearest takes it.
  if (!NearestTo(p)) return;
  // The coroutine runs on after the event is gone, so it gets its own copy of the path and a Ref
  // to the board.
  ToolsByTovik::IEnumeratorCenter::StartCoroutineTask(IEComeIn(engine::Ref<DrawingBoardComponent>(*boardPtr), info->linePath));
}

engine::Coroutine PictureFrameComponent::IEComeIn(engine::Ref<DrawingBoardComponent> board, std::string picLinePath) {
  engine::Ref<PictureFrameComponent> self(this);
  co_await engine::NextFrame{};
  co_await engine::NextFrame{};
  // Frame or board may have been destroyed during the wait, so both are looked up anew, and from
  // here on the members are reached through me.
  PictureFrameComponent* me = self.get();
  DrawingBoardComponent* b = board.get();
  if (!me || !b || !b->drawshot) co_return;
  // Holding the texture itself keeps it alive for the sprite and the encoding, whatever the board
  // does with its own pointer.
  std::shared_ptr<engine::Texture2D> t = b->drawshot->colorintTex;
  if (!t) co_return;
  t->SetFilterMode(engine::FilterMode::Point);
  auto sprite = engine::Sprite::Create(
      t, engine::Rect(0, 0, static_cast<float>(t->width()), static_cast<float>(t->height())), {0.5f, 0.5f});
  if (sprite) sprite->SetName("new Sprite");
  if (me->fill) me->fill->SetSprite(sprite);
  me->linePath = picLinePath;
  if (ToolsByTovik::MyTools::IsNull(me->fillPath)) {
    // The record's name decides the file, so a frame named "a/b" writes "ab.png".
    me->fillPath = SafeFileName(me->data ? me->data->name : std::string()) + ".png";
    me->jObject["fillPath"] = me->fillPath;
    me->jObject["linePath"] = me->linePath;
  }
  std::string file = me->fillPath;
  if (file.size() < 4 || file.compare(file.size() - 4, 4, ".png") != 0) file += ".png";
  auto bytes = t->EncodeToPNG();
  // An empty encoding counts as a failed write. The error is only logged: the picture stays on
  // show for now but will not be there after a reload.
  if (bytes.empty() || !engine::Files::WriteBytes(file, bytes))
    engine::Log::Error("PictureFrame " + me->name + ": could not write the picture " + file);
  // Has to come last, since it wipes the board's drawing, which is read above.
  b->Next();
}

}  // namespace Rindle::Component
