/*
 * Runs a piano song from loading to victory. Start delays SetUp, which reads the marker lists,
 * builds both songs and requests their pictures, then collects the scene objects. When the
 * pressed-key picture request ends, with or without a picture, Init picks a song and Tip places
 * the markers after a further delay. From then on KeyPress drives the game: index_note walks
 * through the current line and index_score through the lines, and currentPianoScore and curKeyTips
 * must change together because both are read with index_note.
 */
#include "Scripts/Game/Piano/PianoContrl.h"

#include <nlohmann/json.hpp>

#include "Scripts/Core/Loader/DownLoadManager.h"
#include "Scripts/Core/NuboConsole.h"
#include "Scripts/Game/MiniGameFrame.h"
#include "Scripts/Manager/EffectManager.h"
#include "Scripts/Manager/SoundManager.h"
#include "Scripts/Tools/Expand/MyTools.h"
#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneManager.h"
#include "engine/log/Log.h"
#include "engine/platform/Random.h"

namespace Rindle::Game {

using Manager::DownLoadManager;

namespace {

const MiniGameDoor& Door() { return MiniGameFrame::DoorOf(PianoContrl::SceneName); }

// Bounds the number of lists ParseKeyTable reads, not the number of markers within a list.
constexpr std::size_t kMaxMarkers = 1024;

// Fails on a missing key, a wrong type or a value that is not finite as a float. In the last case
// out has already been written, so callers must discard it when the result is false.
bool ReadFloat(const nlohmann::json& o, const char* key, float& out) {
  if (!o.is_object() || !o.contains(key) || !o[key].is_number()) return false;
  out = o[key].get<float>();
  return std::isfinite(out);
}

}  // namespace

void PianoContrl::VisitFields(engine::FieldVisitor& v) {
  Behaviour::VisitFields(v);
  // Init picks a title by position in this array, so the order of the four pictures matters.
  v.Field("sprites", sprites);
}

std::vector<std::vector<KeyPos>> PianoContrl::ParseKeyTable(std::string_view text) {
  std::vector<std::vector<KeyPos>> lists;
  // With exceptions switched off, bad JSON yields a discarded value, which the next test catches
  // together with a root that is not an object.
  auto doc = nlohmann::json::parse(text, nullptr, false);
  if (doc.is_discarded() || !doc.is_object()) {
    engine::Log::Error("PianoContrl: the marker table is not a JSON object");
    return lists;
  }
  // The keys are counted, not listed, so they must run from "0" without gaps. With "0", "1" and
  // "3" the count is 3: "2" is logged as missing and "3" is never read.
  const std::size_t n = std::min(doc.size(), kMaxMarkers);
  for (std::size_t k = 0; k < n; ++k) {
    std::vector<KeyPos> list;
    const std::string key = std::to_string(k);
    if (!doc.contains(key) || !doc[key].is_array()) {
      engine::Log::Error("PianoContrl: the marker table has no list " + key);
      // An empty list still takes its place, so that list k stays at index k and MarkerLists hands
      // the right lines to each song.
      lists.push_back(std::move(list));
      continue;
    }
    for (const auto& e : doc[key]) {
      KeyPos p;
      // The chain stops at the first unreadable part, which may leave p half filled; p is then
      // thrown away with the list.
      bool ok = e.is_object() && e.contains("localPosintion") && e.contains("color") &&
                ReadFloat(e["localPosintion"], "x", p.localPosintion.x) &&
                ReadFloat(e["localPosintion"], "y", p.localPosintion.y) && ReadFloat(e["color"], "r", p.color.r) &&
                ReadFloat(e["color"], "g", p.color.g) && ReadFloat(e["color"], "b", p.color.b) &&
                ReadFloat(e["color"], "a", p.color.a);
      if (!ok) {
        engine::Log::Error("PianoContrl: marker list " + key + " has an unreadable entry; the list is dropped");
        // Markers are matched to notes by index, so skipping just the bad entry would shift every
        // later marker onto the wrong note.
        list.clear();
        break;
      }
      list.push_back(p);
    }
    lists.push_back(std::move(list));
  }
  return lists;
}

void PianoContrl::Start() {
  MiniGameFrame::FitMainCamera();
  MiniGameFrame::LogEvent(Door().startEvent);
  // An editor record the game loads and does not read.
  (void)DownLoadManager::Instance()->Load<engine::DataRecord>("Data/musicgame");
  // The timer is kept so that OnDestroy can cancel a set-up that has not run yet.
  m_setUpTimer = MiniGameFrame::AfterStartDelay(MiniGameFrame::IfAlive(this, [this] { SetUp(); }));
}

void PianoContrl::OnDestroy() { m_setUpTimer.Kill(); }

void PianoContrl::SetUp() {
  // GetKey comes before LoadAsset because the songs copy their marker lists out of allKeyPos.
  GetKey();
  LoadAsset();
  CollectScene();
}

void PianoContrl::GetKey() {
  auto text = DownLoadManager::Instance()->Load<engine::TextAsset>(MarkerTable);
  if (!text) {
    engine::Log::Error(std::string("PianoContrl: ") + MarkerTable + " is missing");
    allKeyPos.clear();
    return;
  }
  allKeyPos = ParseKeyTable(text->text());
}

// Returns exactly count lists, with empty ones past the end of allKeyPos. LoadAsset relies on this
// when it indexes keyTips by line without a bounds check.
std::vector<std::vector<KeyPos>> PianoContrl::MarkerLists(int from, int count) const {
  std::vector<std::vector<KeyPos>> out;
  for (int k = from; k < from + count; ++k)
    out.push_back(k < static_cast<int>(allKeyPos.size()) ? allKeyPos[static_cast<std::size_t>(k)] : std::vector<KeyPos>{});
  return out;
}

void PianoContrl::LoadAsset() {
  const engine::Scene scene = engine::SceneManager::GetActiveScene();
  engine::Ref<PianoContrl> self(this);
  auto* loader = DownLoadManager::Instance();
  // Each callback carries its own song and line, so pages may arrive in any order and still land
  // in their slot. The slots must exist before this is called, which is why musics is filled
  // first.
  auto requestPages = [&](std::size_t song, const std::vector<int>& pages) {
    for (std::size_t line = 0; line < pages.size(); ++line) {
      loader->LoadAsync<engine::Sprite>(
          "Y_yinyue_" + std::to_string(pages[line]),
          [self, song, line](std::shared_ptr<engine::Sprite> s) {
            // Counted before the checks, so a null page or a destroyed controller does not hold up
            // the loading count.
            MiniGameFrame::AssetArrived(1);
            if (!self || song >= self->musics.size()) return;
            auto& slots = self->musics[song].sprites;
            if (line < slots.size()) slots[line] = std::move(s);
          },
          scene, "Atlas/");
    }
  };

  music first;
  first.song = {pianoScore1, pianoScore2, pianoScore3, pianoScore2};
  // The table holds the lines of both songs in a row: lists 0 to 3 belong to this song and 4 to 6
  // to the next.
  first.keyTips = MarkerLists(0, 4);
  first.name = "欢乐颂";
  first.sprites.resize(first.song.size());
  music second;
  second.song = {pianoScore4, pianoScore5, pianoScore4};
  second.keyTips = MarkerLists(4, 3);
  second.name = "小星星";
  second.sprites.resize(second.song.size());
  musics = {first, second};
  for (const music& m : musics)
    for (std::size_t line = 0; line < m.song.size(); ++line)
      if (m.keyTips[line].size() < m.song[line].size())
        engine::Log::Error("PianoContrl: " + m.name + " line " + std::to_string(line) + " has " +
                           std::to_string(m.keyTips[line].size()) + " note markers for " +
                           std::to_string(m.song[line].size()) + " notes");

  // Four pages, three pages and the pressed-key picture make 8; a change to the requests below
  // must change this number too.
  MiniGameFrame::ExpectAssets(8);
  requestPages(0, {16, 17, 18, 19});
  requestPages(1, {22, 23, 24});
  loader->LoadAsync<engine::Sprite>(
      "Y_yinyue_2",
      [self](std::shared_ptr<engine::Sprite> s) {
        NuboConsole::Log(s ? s->name() : std::string("null"));
        if (!self) return;
        if (s) {
          MiniGameFrame::AssetArrived(1);
          self->pressSpr = s;
        } else {
          // Without it the panel would wait for ever; the keys then simply keep their picture.
          engine::Log::Error("PianoContrl: the pressed-key picture is missing");
          MiniGameFrame::FinishLoading();
        }
        // Init must precede Tip, which reads the line and note position that Init sets.
        self->Init();
        MiniGameFrame::AfterStartDelay(MiniGameFrame::IfAlive(self.get(), [self] { self->Tip(); }));
      },
      scene, "Atlas/");
}

void PianoContrl::CollectScene() {
  pianoKeys.clear();
  // Children without a PianoKey are skipped, so ids stay consecutive. An id serves as the index
  // into pianoKeys, the value in the note lists and the name of the key's sound.
  for (int i = 0; i < transform()->childCount(); ++i)
    if (auto* key = transform()->GetChild(i)->gameObject()->GetComponent<PianoKey>()) pianoKeys.emplace_back(key);
  // One released picture, taken from the first key, is put back on whichever key was pressed. It
  // is read here, before the click listeners below are added.
  if (!pianoKeys.empty() && pianoKeys[0]->Sr()) upSpr = pianoKeys[0]->Sr()->sprite();
  auto renderer = [this](const char* name) -> engine::SpriteRenderer* {
    engine::Transform* t = transform()->Find(name);
    return t ? t->gameObject()->GetComponent<engine::SpriteRenderer>() : nullptr;
  };
  titleSR = renderer("Title");
  pianoScoreSR = renderer("PianoScore");
  tipTf = transform()->Find("Y_yinyue_13");
  if (pianoScoreSR && pianoScoreSR->transform()->childCount() > 0)
    keyTipSr = pianoScoreSR->transform()->GetChild(0)->gameObject()->GetComponent<engine::SpriteRenderer>();
  for (std::size_t i = 0; i < pianoKeys.size(); ++i) {
    PianoKey* key = pianoKeys[i].get();
    key->id = static_cast<int>(i);
    if (auto* btn = key->Ket_btn()) {
      engine::Ref<PianoContrl> self(this);
      engine::Ref<PianoKey> k(key);
      btn->onClick.AddListener([self, k] {
        // Both references are tested at click time because the listener holds neither object
        // alive.
        if (self && k) self->KeyPress(k.get());
      });
    }
  }
}

// A line out of range, or one whose slot is null, clears the page instead of leaving the previous
// one up.
void PianoContrl::ShowPage(int line) {
  if (!pianoScoreSR) return;
  const auto& pages = currentmusic.sprites;
  pianoScoreSR->SetSprite(line >= 0 && line < static_cast<int>(pages.size()) ? pages[static_cast<std::size_t>(line)] : nullptr);
}

void PianoContrl::ShowMarkers(bool shown) {
  if (tipTf) tipTf->gameObject()->SetActive(shown);
  if (keyTipSr) keyTipSr->gameObject()->SetActive(shown);
}

void PianoContrl::Init() {
  if (musics.empty()) return;
  // The upper bound has to be exclusive, as the result is used directly as an index. The song is
  // copied, so later changes to musics do not reach currentmusic.
  currentmusic = musics[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(musics.size())))];
  curKeyTips = currentmusic.keyTips.empty() ? std::vector<KeyPos>{} : currentmusic.keyTips[0];
  currentPianoScore = currentmusic.song.empty() ? std::vector<int>{} : currentmusic.song[0];
  int pages = 0;
  for (const auto& s : currentmusic.sprites) pages += s ? 1 : 0;
  engine::Log::Error(std::to_string(pages));
  ShowPage(0);
  index_note = 0;
  index_score = 0;
  m_won = false;
  ShowMarkers(true);
  if (titleSR) {
    const bool twinkle = currentmusic.name == "小星星";
    // The Chinese titles sit at 0 and 1, the English ones at 2 and 3. 欢乐颂 in English gives 2 + 1 =
    // 3.
    const std::size_t pick = (ToolsByTovik::MyTools::IsChinese() ? 0 : 2) + (twinkle ? 0 : 1);
    if (pick < sprites.size()) titleSR->SetSprite(sprites[pick]);
  }
}

void PianoContrl::Tip() {
  if (index_note < 0 || index_note >= static_cast<int>(currentPianoScore.size())) return;
  const int keyIndex = currentPianoScore[static_cast<std::size_t>(index_note)];
  if (tipTf && keyIndex >= 0 && keyIndex < static_cast<int>(pianoKeys.size()) && pianoKeys[keyIndex]) {
    // Making the marker a child of the key lets one local offset fit every key.
    tipTf->SetParent(pianoKeys[static_cast<std::size_t>(keyIndex)]->transform());
    tipTf->SetLocalPosition({-0.036f, -0.637f, 0});
  }
  // The note marker is handled apart from the key marker, so a short marker list does not stop the
  // hint on the keys.
  if (keyTipSr && index_note < static_cast<int>(curKeyTips.size())) {
    const KeyPos& p = curKeyTips[static_cast<std::size_t>(index_note)];
    keyTipSr->SetColor(p.color);
    keyTipSr->transform()->SetLocalPosition({p.localPosintion.x, p.localPosintion.y, 0});
  }
}

void PianoContrl::KeyPress(PianoKey* key) {
  if (!key) return;
  if (engine::SpriteRenderer* sr = key->Sr()) {
    if (pressSpr) sr->SetSprite(pressSpr);
    engine::Ref<PianoKey> k(key);
    engine::Ref<PianoContrl> self(this);
    // The picture returns 0.2 seconds later, whether or not the press was the expected note.
    ToolsByTovik::Timer::Timer::Creator(0.2f, nullptr).SetCallBack([k, self] {
      if (k && k->Sr() && self && self->upSpr) k->Sr()->SetSprite(self->upSpr);
    });
  }
  Manager::SoundManager::Instance()->Play(std::to_string(key->id));

  // The bounds test must come first. After the win index_note stays at the line's length, so
  // further presses still sound but go no further than this.
  if (index_note >= static_cast<int>(currentPianoScore.size()) ||
      key->id != currentPianoScore[static_cast<std::size_t>(index_note)])
    return;
  if (auto info = Manager::EffectManager::Instance()->ShowEffect("小星星", key->transform()->position())) info->SetOrder(5);
  ++index_note;
  // For pianoScore4, with 14 notes, the last correct press makes index_note 14, so index_score
  // becomes 1 and pianoScore5 starts at note 0.
  if (index_note >= static_cast<int>(currentPianoScore.size())) {
    ++index_score;
    if (index_score >= static_cast<int>(currentmusic.song.size())) {
      m_won = true;
      ShowMarkers(false);
      auto leave = MiniGameFrame::IfAlive(this, [this] { backscene(); });
      // When no victory effect is shown nothing would call leave later, so it is called at once.
      if (!MiniGameFrame::ShowVictory(leave)) leave();
      return;
    }
    ShowPage(index_score);
    currentPianoScore = currentmusic.song[static_cast<std::size_t>(index_score)];
    curKeyTips = index_score < static_cast<int>(currentmusic.keyTips.size())
                     ? currentmusic.keyTips[static_cast<std::size_t>(index_score)]
                     : std::vector<KeyPos>{};
    index_note = 0;
  }
  Tip();
}

void PianoContrl::backscene() { MiniGameFrame::Back(Door()); }

}  // namespace Rindle::Game
