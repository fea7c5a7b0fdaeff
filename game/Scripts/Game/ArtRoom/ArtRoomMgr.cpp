/*
 * Runs a colour-by-number picture game. After a start delay SetUp picks a random picture and
 * requests its colour row and layout; the layout's arrival requests the outline and the pieces. A
 * polling coroutine waits for them through isInit and m_answered, then Init wires up the palette
 * and the pieces. In play, Tips points at the next unfilled region and calls Won when nothing is
 * left. Pieces are checked against the colour row as they arrive, so that row has to be in by
 * then. Unusable data ends in GiveUp, after which m_failed silences the remaining callbacks.
 */
#include "Scripts/Game/ArtRoom/ArtRoomMgr.h"

#include <algorithm>
#include <cctype>
#include <charconv>

#include <nlohmann/json.hpp>

#include "Scripts/Core/Loader/DownLoadManager.h"
#include "Scripts/Core/NuboConsole.h"
#include "Scripts/Game/ArtRoom/ColorBtn.h"
#include "Scripts/Game/ArtRoom/DrawItem.h"
#include "Scripts/Game/ArtRoom/TouchScale.h"
#include "Scripts/Game/MiniGameFrame.h"
#include "Scripts/Manager/LoadingManager.h"
#include "Scripts/Manager/SoundManager.h"
#include "Scripts/Tools/Expand/MyTools.h"
#include "Scripts/Tools/IEnumeratorCenter.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/input/Input.h"
#include "engine/log/Log.h"
#include "engine/platform/Random.h"
#include "engine/render/Camera.h"
#include "engine/tween/Shortcuts.h"
#include "engine/render/Camera.h"
#include "engine/ui/UI.h"

namespace Rindle::Game {

using Manager::DownLoadManager;
using ToolsByTovik::IEnumeratorCenter;

namespace {

// Limit on the layout's item list, the outline not counted: 4096 items pass, 4097 refuse the whole
// layout.
constexpr std::size_t kMaxPieces = 4096;

// True for an empty view as well. Taking unsigned char keeps isspace defined for bytes above 127,
// as in UTF-8 text.
bool Blank(std::string_view s) {
  return std::all_of(s.begin(), s.end(), [](unsigned char c) { return std::isspace(c) != 0; });
}

const MiniGameDoor& Door() { return MiniGameFrame::DoorOf(ArtRoomMgr::SceneName); }

}  // namespace

// Never returns 0, so the sort in Init relies on ids being distinct; they are positions in the
// layout's item list.
int ArtRoomMgr::SortDrawItems::Compare(const DrawItem& a, const DrawItem& b) const { return a.id > b.id ? 1 : -1; }

ArtRoomMgr* ArtRoomMgr::Ins() { return s_ins.get(); }

// ---- parsing ----------------------------------------------------------------------------------

std::vector<ArtRoomMgr::ColorItem> ArtRoomMgr::ParseColorTable(std::string_view text) {
  // Blank lines keep their slot, because a line's position has to match the picture's index.
  std::vector<ColorItem> lines;
  std::size_t start = 0;
  // The <= makes the text after the last newline a line too: "a\n" gives "a" and an empty line,
  // and an empty text gives one empty line.
  while (start <= text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    ColorItem item;
    std::size_t cs = 0;
    while (cs <= line.size()) {
      std::size_t ce = line.find('\t', cs);
      if (ce == std::string_view::npos) ce = line.size();
      std::string_view cell = line.substr(cs, ce - cs);
      if (!cell.empty() && cell.back() == '\r') cell.remove_suffix(1);
      // Blank cells are dropped and later ones move up: "a", an empty cell and "b" give a at 0 and
      // b at 1.
      if (!Blank(cell)) item.itemStrs.emplace_back(cell);
      cs = ce + 1;
    }
    lines.push_back(std::move(item));
    start = end + 1;
  }
  return lines;
}

// Piece names end up in resource paths, so separators, colons, NUL bytes and ".." are refused.
// Something must precede the ending: "a.svg" passes, ".svg" does not.
bool ArtRoomMgr::IsPlainPieceName(std::string_view n) {
  if (n.size() <= 4 || n.size() > 200 || n.substr(n.size() - 4) != ".svg") return false;
  // The explicit length is needed because the set contains a NUL, where a view built without it
  // would end.
  if (n.find_first_of(std::string_view("/\\\0:", 4)) != std::string_view::npos) return false;
  return n.find("..") == std::string_view::npos;
}

std::string ArtRoomMgr::PieceName(std::string_view n) {
  if (n.size() >= 4 && n.substr(n.size() - 4) == ".svg") n.remove_suffix(4);
  return std::string(n);
}

// Works on a local result and hands it over only at the end, so a refused layout leaves `out`
// untouched. One bad piece refuses the whole layout.
bool ArtRoomMgr::ParseLayout(std::string_view text, SvgDatas& out, std::string* error) {
  auto fail = [error](std::string why) {
    if (error) *error = std::move(why);
    return false;
  };
  // The last argument turns exceptions off; malformed text comes back as a discarded value
  // instead.
  auto doc = nlohmann::json::parse(text, nullptr, false);
  if (doc.is_discarded() || !doc.is_object()) return fail("not a JSON object");
  auto piece = [](const nlohmann::json& j, SvgData& d) {
    if (!j.is_object() || !j.contains("n") || !j["n"].is_string()) return false;
    d.n = j["n"].get<std::string>();
    for (auto [key, field] : {std::pair{"x", &d.x}, std::pair{"y", &d.y}}) {
      // A missing coordinate keeps the field's initial value, while one of the wrong kind refuses
      // the piece.
      if (!j.contains(key)) continue;
      if (!j[key].is_number()) return false;
      *field = j[key].get<float>();
      // Keeps a number too large for a float, such as 1e300, from placing a piece at infinity.
      if (!std::isfinite(*field)) return false;
    }
    return IsPlainPieceName(d.n);
  };
  SvgDatas result;
  if (doc.contains("width") && doc["width"].is_number()) result.width = doc["width"].get<int>();
  if (doc.contains("height") && doc["height"].is_number()) result.height = doc["height"].get<int>();
  if (!doc.contains("line") || !piece(doc["line"], result.line)) return fail("the outline \"line\" is missing or bad");
  if (!doc.contains("items") || !doc["items"].is_array()) return fail("\"items\" is not a list");
  if (doc["items"].size() > kMaxPieces) return fail("too many pieces");
  for (std::size_t i = 0; i < doc["items"].size(); ++i) {
    SvgData d;
    if (!piece(doc["items"][i], d)) return fail("piece " + std::to_string(i) + " is bad");
    result.items.push_back(std::move(d));
  }
  out = std::move(result);
  return true;
}

// Only the last character decides: "ele3_0" is a region, "ele3_1" is not.
bool ArtRoomMgr::IsRegion(std::string_view pieceName) { return !pieceName.empty() && pieceName.back() == '0'; }

// Takes the part before the first underscore, removes every "ele" and requires the rest to be a
// whole number: "ele12_0" gives 12, while "12a_0" and "_0" give nothing. A negative number parses,
// so the caller checks the range.
std::optional<int> ArtRoomMgr::RegionNumber(std::string_view pieceName) {
  std::string head(pieceName.substr(0, pieceName.find('_')));
  for (std::size_t at; (at = head.find("ele")) != std::string::npos;) head.erase(at, 3);
  int k = 0;
  auto [end, ec] = std::from_chars(head.data(), head.data() + head.size(), k);
  if (ec != std::errc() || end != head.data() + head.size() || head.empty()) return std::nullopt;
  return k;
}

// Swaps the last character, so region "ele3_0" leads to label "ele3_1".
std::string ArtRoomMgr::LabelName(std::string_view pieceName) {
  std::string label(pieceName);
  if (!label.empty()) label.back() = '1';
  return label;
}

// Names the palette object that Init looks up under the canvas. Any other count gives an empty
// name, and Init then logs it and shows no palette.
std::string ArtRoomMgr::PaletteFor(int colorCount) {
  switch (colorCount) {
    case 8: return "view";
    case 10: return "view1";
    case 11: return "view2";
    case 12: return "view3";
    case 15: return "view4";
    default: return "";
  }
}

// An index outside the row, as for a palette button beyond the last colour, gives a fully
// transparent colour instead of reading past htmlColors.
engine::Color ArtRoomMgr::ColorOf(int ci) const {
  if (ci < 0 || ci >= ColorCount()) return {0, 0, 0, 0};
  return ToolsByTovik::MyTools::TryParseHtmlString("#" + htmlColors[static_cast<std::size_t>(ci)]);
}

bool ArtRoomMgr::HasUnfilled(int ci) const {
  return std::any_of(drawItems.begin(), drawItems.end(),
                     [ci](const engine::Ref<DrawItem>& d) { return d && !d->IsFinish() && d->colorIndex == ci; });
}

// ---- start-up ---------------------------------------------------------------------------------

void ArtRoomMgr::Awake() {
  s_ins = this;
  MiniGameFrame::FitMainCamera();
  MiniGameFrame::LogEvent(Door().startEvent);
  m_setUpTimer = MiniGameFrame::AfterStartDelay(MiniGameFrame::IfAlive(this, [this] { SetUp(); }));
}

void ArtRoomMgr::OnDestroy() {
  // The timer, the coroutine and the tweens could otherwise still act after the object is gone.
  // The ColorBtn and DrawItem members are static and would carry stale state into the next
  // picture.
  m_setUpTimer.Kill();
  IEnumeratorCenter::StopCoroutineTask(m_poll);
  moveX_Tween.Kill();
  moveY_Tween.Kill();
  ColorBtn::tweener.Kill();
  DrawItem::tweener.Kill();
  ColorBtn::lastColorBtn = nullptr;
  DrawItem::tipsvg = nullptr;
  // A newer instance may already have registered itself in its Awake; its pointer has to stay.
  if (s_ins.get() == this) s_ins = nullptr;
}

void ArtRoomMgr::SetUp() {
  // The same index picks the picture's name here and its line in the colour table, so svgNames and
  // that table must keep the same order.
  index = engine::Random::Range(0, static_cast<int>(svgNames.size()));
  curName = svgNames.empty() ? std::string() : svgNames[static_cast<std::size_t>(index)];
  engine::Log::Error("ArtRoomMgr picture " + curName);

  engine::Transform* root = transform()->childCount() > 0 ? transform()->GetChild(0) : nullptr;
  if (root) {
    leftDown_Tf = root->Find("LeftDown");
    rightUp_Tf = root->Find("RightUp");
    center_Tf = root->Find("Center");
    if (engine::Transform* view = root->Find("view")) touchScale = view->gameObject()->GetComponent<TouchScale>();
    point = root->Find("view/GameObject");
  }
  if (point) {
    if (engine::Camera* cam = engine::Camera::main()) {
      engine::Vector3 corner = cam->ScreenToWorldPoint({0, 0, 0});
      point->SetPosition({corner.x, corner.y, 0});
    }
  }
  // Touch scaling stays off until the loading view hides, which calls EnableTouchScale.
  if (touchScale) touchScale->SetEnabled(false);
  Manager::LoadingManager::Instance()->hideViewEvent += NuboAction<>(this, &ArtRoomMgr::EnableTouchScale);

  // Hooked up before the first possible GiveUp, so the player can still leave a picture that
  // cannot be played.
  if (engine::GameObject* back = engine::GameObject::Find("Canvas/Button"))
    if (auto* button = back->GetComponent<engine::UI::Button>())
      button->onClick.AddListener(MiniGameFrame::IfAlive(this, [this] { BackScene(); }));

  if (!point || curName.empty()) {
    GiveUp("the scene has no picture root");
    return;
  }
  const engine::Scene scene = engine::SceneManager::GetActiveScene();
  // The callbacks hold a handle because a load may finish after this object is destroyed; the
  // handle then reads null and the answer is dropped.
  engine::Ref<ArtRoomMgr> self(this);
  DownLoadManager::Instance()->LoadAsync<engine::TextAsset>(
      "color", [self](std::shared_ptr<engine::TextAsset> t) { if (self) self->ColorTableArrived(t); }, scene,
      "TextAsset/");
  DownLoadManager::Instance()->LoadAsync<engine::TextAsset>(
      curName + "/infos", [self](std::shared_ptr<engine::TextAsset> t) { if (self) self->LayoutArrived(t); }, scene,
      "TextAsset/");
  // If a load has already failed by now, GiveUp ran before this task existed; the coroutine's own
  // m_failed test ends it in that case.
  m_poll = IEnumeratorCenter::StartCoroutineTask(_Init());
}

void ArtRoomMgr::GiveUp(const std::string& why) {
  // Only the first failure is logged and acted on.
  if (m_failed) return;
  m_failed = true;
  engine::Log::Error("ArtRoomMgr: " + curName + ": " + why + "; the game cannot be played");
  IEnumeratorCenter::StopCoroutineTask(m_poll);
  // Ends the loading phase, since the expected assets may never be reported.
  MiniGameFrame::FinishLoading();
}

void ArtRoomMgr::ColorTableArrived(const std::shared_ptr<engine::TextAsset>& text) {
  if (m_failed) return;
  if (!text) {
    GiveUp("no colour table");
    return;
  }
  std::vector<ColorItem> lines = ParseColorTable(text->text());
  if (index < 0 || static_cast<std::size_t>(index) >= lines.size() || lines[static_cast<std::size_t>(index)].itemStrs.empty()) {
    GiveUp("the colour table has no line " + std::to_string(index + 1));
    return;
  }
  htmlColors = lines[static_cast<std::size_t>(index)].itemStrs;
  // This only reports. An unreadable code stays in the list, because removing it would shift the
  // numbers of the colours after it.
  for (const std::string& code : htmlColors) {
    engine::Color unused;
    if (!ToolsByTovik::MyTools::ParseHtmlColor("#" + code, unused))
      engine::Log::Error("ArtRoomMgr: " + curName + ": the colour \"" + code + "\" cannot be read");
  }
}

void ArtRoomMgr::LayoutArrived(const std::shared_ptr<engine::TextAsset>& text) {
  if (m_failed) return;
  std::string why;
  if (!text || !ParseLayout(text->text(), svgDatas, &why)) {
    GiveUp(text ? "the layout is unusable: " + why : std::string("no layout"));
    return;
  }
  const engine::Scene scene = engine::SceneManager::GetActiveScene();
  engine::Ref<ArtRoomMgr> self(this);
  auto* loader = DownLoadManager::Instance();
  loader->LoadAsync<engine::VectorPictureAsset>(
      curName + "/" + PieceName(svgDatas.line.n),
      [self](std::shared_ptr<engine::VectorPictureAsset> a) { if (self) self->OutlineArrived(a); }, scene, "SVG/");
  // The total is set before any item is requested, so no arrival can precede it. With 20 items, 23
  // are expected, 3 are credited at once and each ItemArrived adds 1, even when its load failed.
  MiniGameFrame::ExpectAssets(static_cast<int>(svgDatas.items.size()) + 3);
  MiniGameFrame::AssetArrived(3);
  for (std::size_t i = 0; i < svgDatas.items.size(); ++i) {
    // The list position travels with the request, so a piece finds its layout entry whatever order
    // the answers come in.
    int id = static_cast<int>(i);
    loader->LoadAsync<engine::VectorPictureAsset>(
        curName + "/" + PieceName(svgDatas.items[i].n),
        [self, id](std::shared_ptr<engine::VectorPictureAsset> a) { if (self) self->ItemArrived(id, a); }, scene,
        "SVG/");
  }
}

// Needs a live `point`, which both callers check. The piece becomes its child and so counts in
// ItemArrived's completeness test. Layout coordinates are divided by 100: an x of 250 is placed at
// 2.5.
engine::Transform* ArtRoomMgr::MakePiece(const SvgData& data, const std::shared_ptr<engine::VectorPictureAsset>& asset,
                                         int order) {
  auto* go = engine::GameObject::Create(PieceName(data.n), point.get());
  go->transform()->SetLocalPosition({data.x / 100.0f, data.y / 100.0f, 0});
  auto* r = go->AddComponent<engine::VectorRenderer>();
  r->SetPicture(asset);
  r->SetSortingOrder(order);
  return go->transform();
}

void ArtRoomMgr::OutlineArrived(const std::shared_ptr<engine::VectorPictureAsset>& asset) {
  // Counted before any early return, because _Init's fallback waits for one answer per item plus
  // this one, failed or not.
  ++m_answered;
  if (m_failed || !asset || !point) return;
  engine::Transform* t = MakePiece(svgDatas.line, asset, AboveOrder);
  lineSVG = t->gameObject()->GetComponent<engine::VectorRenderer>();
  if (center_Tf) {
    // How far the outline is from the centre marker; Init moves the whole picture by it. With the
    // marker at x 0 and the outline at -3, the offset is 3.
    engine::Vector3 c = center_Tf->position();
    engine::Vector3 o = t->position();
    offset = {c.x - o.x, c.y - o.y};
  }
}

void ArtRoomMgr::ItemArrived(int id, const std::shared_ptr<engine::VectorPictureAsset>& asset) {
  ++m_answered;
  if (m_failed) return;
  const int items = static_cast<int>(svgDatas.items.size());
  MiniGameFrame::AssetArrived(1);
  if (asset && point) {
    const SvgData& data = svgDatas.items[static_cast<std::size_t>(id)];
    const std::string name = PieceName(data.n);
    engine::Transform* t = MakePiece(data, asset, items + RegionOrderBase);
    std::optional<int> number = IsRegion(name) ? RegionNumber(name) : std::nullopt;
    // Region numbers start at 1. With 8 colours, 0 and 9 are refused: such a region could never be
    // matched by a colour, and as a DrawItem it would stay unfilled and block the win.
    if (IsRegion(name) && (!number || *number < 1 || *number > ColorCount())) {
      engine::Log::Error("ArtRoomMgr: " + curName + ": region " + name + " has no colour between 1 and " +
                         std::to_string(ColorCount()) + "; it is drawn but not played");
      number.reset();
    }
    if (number) {
      t->gameObject()->AddComponent<engine::MeshCollider>();
      auto* item = t->gameObject()->AddComponent<DrawItem>();
      item->id = id;
      // From the 1-based number to the 0-based colour index: "ele3_0" gets index 2.
      item->colorIndex = *number - 1;
      item->drawColor = ColorOf(item->colorIndex);
      item->svgRenderer = t->gameObject()->GetComponent<engine::VectorRenderer>();
      item->meshCollider = t->gameObject()->GetComponent<engine::MeshCollider>();
      drawItems.emplace_back(item);
    } else {
      // Pieces that are not played are lifted to the outline's sorting order.
      t->gameObject()->GetComponent<engine::VectorRenderer>()->SetSortingOrder(AboveOrder);
    }
  }
  // More children than items means the outline is there too: 20 items need 21 children. If the
  // outline comes last this test is not run again, and the count of answers in _Init ends the
  // wait.
  if (point && point->childCount() > items) isInit = true;
}

engine::Coroutine ArtRoomMgr::_Init() {
  // Pieces that never come would keep the picture root short of children for ever; every
  // request answered is as good as complete.
  const auto allAnswered = [this] { return !svgDatas.items.empty() && m_answered >= static_cast<int>(svgDatas.items.size()) + 1; };
  while (true) {
    // The static pointer is tested before any member is read, as the object may have been replaced
    // or destroyed between frames.
    if (!s_ins || s_ins.get() != this || m_failed) co_return;
    if (isInit || allAnswered()) break;
    co_await engine::NextFrame{};
  }
  // Also covers the case where the answers, not the children, ended the wait.
  isInit = true;
  Init();
}

void ArtRoomMgr::Init() {
  const std::string paletteName = PaletteFor(ColorCount());
  if (paletteName.empty()) {
    engine::Log::Error(std::to_string(ColorCount()) + "这个数不对");
  } else if (engine::GameObject* canvas = engine::GameObject::Find("Canvas")) {
    if (engine::Transform* palette = canvas->transform()->Find(paletteName)) {
      palette->gameObject()->SetActive(true);
      colorButtons.clear();
      for (int i = 0; i < palette->childCount(); ++i)
        if (auto* b = palette->GetChild(i)->gameObject()->GetComponent<ColorBtn>()) colorButtons.emplace_back(b);
    }
  }
  // Moving the root carries all pieces along, which brings the outline to the centre marker.
  if (point) {
    engine::Vector3 p = point->position();
    point->SetPosition({p.x + offset.x, p.y + offset.y, 0});
  }
  // Has to come before the sort, whose comparison dereferences both handles.
  drawItems.erase(std::remove_if(drawItems.begin(), drawItems.end(), [](const engine::Ref<DrawItem>& d) { return !d; }),
                  drawItems.end());
  std::sort(drawItems.begin(), drawItems.end(), [](const engine::Ref<DrawItem>& a, const engine::Ref<DrawItem>& b) {
    return SortDrawItems{}.Compare(*a, *b) < 0;
  });
  for (std::size_t i = 0; i < colorButtons.size(); ++i) {
    if (!colorButtons[i]) continue;
    // A button's place among the palette's ColorBtn children decides its colour, so their order in
    // the scene has to follow the colour row.
    colorButtons[i]->colorIndex = static_cast<int>(i);
    colorButtons[i]->SetShowColor(ColorOf(static_cast<int>(i)));
  }
  Tips();
  if (colorIndex >= 0 && static_cast<std::size_t>(colorIndex) < colorButtons.size() && colorButtons[colorIndex])
    colorButtons[static_cast<std::size_t>(colorIndex)]->ColorTip();
}

// ---- play -------------------------------------------------------------------------------------

void ArtRoomMgr::Tips() {
  if (m_won) return;
  // Once round the colours at most: a colour that has nothing left passes the turn on.
  const int count = std::max(ColorCount(), 1);
  for (int turn = 0; turn <= count; ++turn) {
    DrawItem* target = nullptr;
    bool anyUnfilled = false;
    // The list is in id order, so the hint goes to the lowest unfilled id of the current colour.
    // The loop stops there, and anyUnfilled matters only when no target was found.
    for (const auto& d : drawItems) {
      if (!d || d->IsFinish()) continue;
      anyUnfilled = true;
      if (d->colorIndex == colorIndex) {
        target = d.get();
        break;
      }
    }
    if (target) {
      if (colorIndex >= 0 && static_cast<std::size_t>(colorIndex) < colorButtons.size() && colorButtons[colorIndex])
        colorButtons[static_cast<std::size_t>(colorIndex)]->ColorTip();
      target->Tip();
      return;
    }
    // Reached only after a full scan without a target, so nothing unfilled here means that every
    // colour is done.
    if (!anyUnfilled) {
      Won();
      return;
    }
    // Wraps after the last colour: with 8 colours, 7 is followed by 0.
    colorIndex = colorIndex + 1 >= ColorCount() ? 0 : colorIndex + 1;
  }
}

void ArtRoomMgr::Won() {
  if (m_won) return;
  // Set at once so that further calls to Tips or Won do nothing while the victory effect plays.
  m_won = true;
  DrawItem::tweener.Kill();
  auto info = MiniGameFrame::ShowVictory(nullptr);
  Manager::SoundManager::Instance()->Play("4完成后");
  if (!info) {
    engine::Log::Error("ArtRoomMgr: no victory effect; leaving at once");
  } else {
    info->SetOrder(100);
  }
  // Runs when the effect stops, or immediately when there is none, so the room is left either way.
  auto leave = MiniGameFrame::IfAlive(this, [] {
    if (MiniGameFrame::IsMapRun()) MiniGameFrame::NextRoom(SceneName);
    else MiniGameFrame::LeaveTo(Door().room);
    MiniGameFrame::UnLoadSound(Door());
    MiniGameFrame::LogEvent("完成小游戏！");
  });
  if (info) info->OnStop(leave);
  else leave();
}

void ArtRoomMgr::ColorBtnTip(int ci) {
  // `ci` only decides between a hint and the "all filled" sound; the region that Tips picks
  // follows the member colorIndex.
  if (HasUnfilled(ci)) Tips();
  else Manager::SoundManager::Instance()->Play("3相同数字全部填完");
}

void ArtRoomMgr::BackScene() { MiniGameFrame::Back(Door()); }

// ---- pan limits -------------------------------------------------------------------------------

void ArtRoomMgr::EnableTouchScale() {
  if (touchScale) touchScale->SetEnabled(true);
  // Unhooks itself, so later hides of the loading view do not switch touch scaling on again.
  Manager::LoadingManager::Instance()->hideViewEvent -= NuboAction<>(this, &ArtRoomMgr::EnableTouchScale);
}

void ArtRoomMgr::Update() {
  // Checked on release only, so the correction does not pull against a drag in progress.
  if (engine::Input::GetMouseButtonUp(0)) LimitPos();
}

// Keeps at least a margin of the outline between the two corner markers by sliding the view back,
// with each axis handled separately.
void ArtRoomMgr::LimitPos() {
  if (!lineSVG || !touchScale || !leftDown_Tf || !rightUp_Tf) return;
  engine::Transform* view = touchScale->transform();
  const engine::Bounds b = lineSVG->bounds();
  const float left = b.min().x, right = b.max().x, bottom = b.min().y, top = b.max().y;
  // The margin grows with the zoom: 3 at scale 1, 6 at scale 2.
  const float m = 3.0f * view->localScale().x;
  const engine::Vector3 ld = leftDown_Tf->position(), ru = rightUp_Tf->position(), v = view->position();
  // The picture has gone too far left. With its right edge at -4, the left marker at -5 and a
  // margin of 3, the overlap is 1 and the view moves right by 2.
  if (right - ld.x < m) {
    moveX_Tween = engine::DOMoveX(view, v.x + m - (right - ld.x), 0.3f);
  } else if (ru.x - left < m) {
    moveX_Tween = engine::DOMoveX(view, v.x + (ru.x - left) - m, 0.3f);
  }
  if (top - ld.y < m) {
    moveY_Tween = engine::DOMoveY(view, v.y + m - (top - ld.y), 0.3f);
  } else if (ru.y - bottom < m) {
    moveY_Tween = engine::DOMoveY(view, v.y + (ru.y - bottom) - m, 0.3f);
  }
}

}  // namespace Rindle::Game
