/*
 * Decides which button of a dialog counts as pressed and delivers that position through the
 * caller's Post function. Present tries three sources in order: the next scripted answer, the
 * presenter, then the first button after a default delay. Queue, presenter and delay are
 * process-wide and guarded by one mutex, which is released before the presenter or Post is called.
 */
#include "sdk/Dialogs.h"

#include <atomic>
#include <deque>
#include <memory>
#include <mutex>

#include "engine/log/Log.h"

namespace sdk {
namespace {
// Never destroyed: a plugin thread may still settle a dialog while the process exits.
struct DialogState {
  std::mutex mutex;
  std::deque<DialogAnswer> answers;
  Dialogs::Presenter presenter;
  double defaultDelay = 0.5;
  std::atomic<std::uint64_t> nextId{1};
};
DialogState& G() {
  static auto* state = new DialogState();
  return *state;
}
}  // namespace

void Dialogs::PushAnswer(DialogAnswer answer) {
  std::lock_guard lock(G().mutex);
  G().answers.push_back(std::move(answer));
}

void Dialogs::ClearAnswers() {
  std::lock_guard lock(G().mutex);
  G().answers.clear();
}

std::size_t Dialogs::PendingAnswers() {
  std::lock_guard lock(G().mutex);
  return G().answers.size();
}

void Dialogs::SetPresenter(Presenter presenter) {
  std::lock_guard lock(G().mutex);
  G().presenter = std::move(presenter);
}

void Dialogs::SetDefaultAnswerDelay(double seconds) {
  std::lock_guard lock(G().mutex);
  G().defaultDelay = seconds;
}

void Dialogs::Reset() {
  std::lock_guard lock(G().mutex);
  G().answers.clear();
  G().presenter = nullptr;
  // Same value as the initial one. The id counter is left alone, so request ids stay unique across
  // a reset.
  G().defaultDelay = 0.5;
}

std::size_t Dialogs::Resolve(const DialogAnswer& answer, const std::vector<std::string>& buttons) {
  // A position takes priority over a text. With two buttons, position 1 is used as it is, while
  // position 3 logs a warning and becomes 0. A dialog without buttons accepts position 0 silently.
  if (answer.button) {
    if (*answer.button < buttons.size() || (buttons.empty() && *answer.button == 0)) return *answer.button;
    engine::Log::Warning("dialog answer: no button at position " + std::to_string(*answer.button) +
                         ", choosing the first");
    return 0;
  }
  if (!answer.buttonText.empty()) {
    for (std::size_t i = 0; i < buttons.size(); ++i)
      if (buttons[i] == answer.buttonText) return i;
    engine::Log::Warning("dialog answer: no button \"" + answer.buttonText + "\", choosing the first");
  }
  return 0;
}

// Holds the thread weakly, so a waiting dialog does not keep it alive. Once the thread is gone the
// answer is dropped and onAnswer does not run.
Dialogs::Post Dialogs::PostTo(std::weak_ptr<CallbackThread> thread) {
  return [thread](std::function<void()> task, double delaySeconds) {
    if (auto t = thread.lock()) t->Post(std::move(task), delaySeconds);
  };
}

void Dialogs::Present(DialogRequest request, Post post, std::function<void(std::size_t)> onAnswer) {
  request.id = G().nextId++;
  std::optional<DialogAnswer> scripted;
  Presenter presenter;
  double defaultDelay;
  {
    std::lock_guard lock(G().mutex);
    if (!G().answers.empty()) {
      // Each dialog uses up one scripted answer, and the presenter is asked only when none is
      // left.
      scripted = G().answers.front();
      G().answers.pop_front();
    } else {
      presenter = G().presenter;
    }
    defaultDelay = G().defaultDelay;
  }
  if (scripted) {
    std::size_t button = Resolve(*scripted, request.buttons);
    post([onAnswer = std::move(onAnswer), button] { onAnswer(button); }, scripted->delaySeconds);
    return;
  }
  if (presenter) {
    // The flag is shared because copies of the callback must count as one: the first press wins
    // and later ones are ignored.
    auto once = std::make_shared<std::atomic<bool>>(false);
    std::size_t count = request.buttons.size();
    presenter(request, [once, count, post, onAnswer = std::move(onAnswer)](std::size_t button) {
      if (once->exchange(true)) return;
      if (button >= count && button != 0) {
        engine::Log::Warning("dialog answer: no button at position " + std::to_string(button) +
                             ", choosing the first");
        button = 0;
      }
      // The presenter may answer from another thread, so the answer still goes through Post, with
      // no extra delay.
      post([onAnswer, button] { onAnswer(button); }, 0.0);
    });
    return;
  }
  std::string first = request.buttons.empty() ? std::string("(none)") : request.buttons.front();
  engine::Log::Info("dialog \"" + request.title + "\": no answer scripted and no presenter, choosing \"" +
                    first + "\"");
  post([onAnswer = std::move(onAnswer)] { onAnswer(0); }, defaultDelay);
}

}  // namespace sdk
