/*
 * Runs a picture quiz on up to two boards, from loading the pictures to leaving the scene. Awake
 * requests the pictures and binds the start event; the callback that completes the set raises it,
 * and OnStartEvent sorts the pictures and deals one to each board. From then on a board reports a
 * right answer through CorrectAnswer and asks RandomQuestion for its next picture. The position in
 * the sorted picture list is shared by the boards' index and the answers table, so the two lists
 * must keep the same order.
 */
#include "Scripts/Game/Office/OfficeGameContrl.h"

#include <algorithm>

#include "Scripts/Core/BaseEvent.h"
#include "Scripts/Core/GlobalEventSystem.h"
#include "Scripts/Core/Loader/DownLoadManager.h"
#include "Scripts/Game/MiniGameFrame.h"
#include "Scripts/Manager/LoadingManager.h"
#include "Scripts/Tools/Expand/MyTools.h"
#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"
#include "engine/core/SceneManager.h"
#include "engine/input/Input.h"
#include "engine/log/Log.h"
#include "engine/platform/Random.h"
#include "engine/tween/Shortcuts.h"

namespace Rindle::Game {

using Manager::DownLoadManager;

namespace {
const MiniGameDoor& Door() { return MiniGameFrame::DoorOf(OfficeGameContrl::SceneName); }
}  // namespace

void OfficeGameContrl::VisitFields(engine::FieldVisitor& v) {
  Behaviour::VisitFields(v);
  v.Field("questions", questions);
}

std::string OfficeGameContrl::StartEventName() { return engine::SceneManager::GetActiveScene().name() + "init.complete"; }

void OfficeGameContrl::Awake() {
  MiniGameFrame::FitMainCamera();
  MiniGameFrame::LogEvent(Door().startEvent);
  LoadAsset();
  // The name is stored because it is built from the active scene, which may be another one by the
  // time OnDestroy unbinds.
  m_startEvent = StartEventName();
  handler = std::make_shared<Core::EventObjectHandler>(this, "OnStartEvent", [this](Core::BaseEvent&) { OnStartEvent(); });
  Core::GlobalEventSystem::Bind(m_startEvent, *handler);
}

void OfficeGameContrl::Start() {
  pen = transform()->Find("pen");
  flower = transform()->Find("hua1");
  const char* boards[] = {"Question1", "Question2"};
  for (std::size_t i = 0; i < questions.size() && i < 2; ++i) {
    if (!questions[i]) continue;
    questions[i]->officeCtrl = this;
    if (engine::GameObject* go = engine::GameObject::Find(boards[i]))
      questions[i]->spriteRenderer = go->GetComponent<engine::SpriteRenderer>();
  }
}

void OfficeGameContrl::OnDestroy() {
  if (handler) Core::GlobalEventSystem::UnBind(m_startEvent, *handler);
  handler.reset();
}

void OfficeGameContrl::LoadAsset() {
  MiniGameFrame::ExpectAssets(PictureCount);
  const engine::Scene scene = engine::SceneManager::GetActiveScene();
  engine::Ref<OfficeGameContrl> self(this);
  for (int i = 0; i < PictureCount; ++i) {
    DownLoadManager::Instance()->LoadAsync<engine::Sprite>(
        "Y_bangong_" + std::to_string(i + 3),
        [self, i](std::shared_ptr<engine::Sprite> sprite) {
          if (!self) return;
          OfficeGameContrl& me = *self;
          // Counts successes and failures alike, while sprites grows on success alone. With 9
          // pictures loaded and 1 failed this reaches 10 against 9, which is how the last reply
          // detects an incomplete set.
          ++me.m_answered;
          if (sprite) {
            MiniGameFrame::AssetArrived(1);
            // Replies may come in another order than the requests, so the request number is kept
            // for the sort.
            me.sprites.push_back({sprite, i});
            if (static_cast<int>(me.sprites.size()) == PictureCount) {
              Core::BaseEvent e(me.m_startEvent);
              Core::GlobalEventSystem::Invoke(e);
            }
          }
          // The panel would wait for ever for a picture that is not there.
          if (me.m_answered == PictureCount && static_cast<int>(me.sprites.size()) < PictureCount) {
            engine::Log::Error("OfficeGameContrl: " + std::to_string(PictureCount - me.sprites.size()) +
                               " quiz pictures are missing; the quiz cannot start");
            MiniGameFrame::FinishLoading();
          }
        },
        scene, "Atlas/");
  }
}

void OfficeGameContrl::OnStartEvent() {
  // After the sort, position equals request number, which is what answers is indexed by:
  // sprites[3] is the picture requested with i = 3 and pairs with answers[3], true.
  std::sort(sprites.begin(), sprites.end(),
            [](const QuestionAssest& a, const QuestionAssest& b) { return SortQuestionAssest_Dscend{}.Compare(a, b) < 0; });
  for (std::size_t i = 0; i < questions.size() && i < 2; ++i)
    if (questions[i]) RandomQuestion(questions[i].get());
}

// Draws again until the picture is on neither board, the asking board's current one included. With
// boards on 4 and 7, the other eight of ten remain. Both indexes start at 0, so picture 0 cannot
// appear in the first deal.
int OfficeGameContrl::GetIndex() {
  const int n = static_cast<int>(sprites.size());
  if (n <= 0) return 0;
  auto shown = [this](int i) {
    return std::any_of(questions.begin(), questions.end(), [i](const engine::Ref<Questions>& q) { return q && q->index == i; });
  };
  // Two boards hide at most two pictures; with fewer than three there is nothing else to draw.
  if (n <= static_cast<int>(questions.size())) return engine::Random::Range(0, n);
  int i = engine::Random::Range(0, n);
  while (shown(i)) i = engine::Random::Range(0, n);
  return i;
}

void OfficeGameContrl::RandomQuestion(Questions* question) {
  if (!question || sprites.empty()) return;
  const int i = GetIndex();
  question->index = i;
  // A picture beyond the end of the answers table gets false as its right answer.
  question->right_answer = i < static_cast<int>(answers.size()) && answers[static_cast<std::size_t>(i)];
  if (question->spriteRenderer) question->spriteRenderer->SetSprite(sprites[static_cast<std::size_t>(i)].sprite);
}

void OfficeGameContrl::Update() {
  if (!pen) return;
  // The pen turns upright while the pointer is held and tilts back to -40 degrees on release.
  if (engine::Input::GetMouseButtonDown(0)) engine::DORotate(pen.get(), {0, 0, 0}, 0.3f);
  if (engine::Input::GetMouseButton(0)) {
    engine::Vector2 p = ToolsByTovik::MyTools::TouchPosWithWorld();
    pen->SetPosition({p.x, p.y, 0});
  }
  if (engine::Input::GetMouseButtonUp(0)) engine::DORotate(pen.get(), {0, 0, -40}, 0.3f);
}

void OfficeGameContrl::CorrectAnswer() {
  // The count goes up before the test, so the tenth right answer is the one that gets past it.
  ++trueNum;
  if (trueNum < WinAt) return;
  if (flower) {
    flower->gameObject()->SetActive(true);
    engine::DORotate(flower.get(), {0, 0, 179}, 1.0f).SetDelay(0.2f);
    engine::DOLocalMove(flower.get(), {4.93f, -1.22f, 0}, 1.0f).SetDelay(0.2f);
    engine::DOScale(flower.get(), engine::Vector3(1, 1, 1), 1.0f);
  }
  info = MiniGameFrame::ShowVictory(nullptr);
  // A second way out while the first is under way would open another panel or ad.
  if (m_won) return;
  m_won = true;
  if (MiniGameFrame::IsMapRun()) {
    MiniGameFrame::NextRoom(SceneName);
  } else {
    // The effect may outlive this object, hence the guard. Without an effect to wait for, leaving
    // happens at once.
    auto leave = MiniGameFrame::IfAlive(this, [this] { BackScene(); });
    if (info) info->OnStop(leave);
    else leave();
  }
}

void OfficeGameContrl::BackScene() {
  // The run type is read before the interstitial is requested and captured by value, so the
  // callback needs nothing from this object.
  const bool mapRun = MiniGameFrame::IsMapRun();
  MiniGameFrame::ShowInterstitial([mapRun] {
    MiniGameFrame::LogEvent(Door().exitEvent);
    if (mapRun) MiniGameFrame::LeaveTo("Map");
    else LoadSceneTools::ToScene(Door().room);
  });
  // Clearing info afterwards keeps a second call from disposing the same effect again.
  if (info && info->Particle()) info->Dispose();
  info = nullptr;
}

}  // namespace Rindle::Game
