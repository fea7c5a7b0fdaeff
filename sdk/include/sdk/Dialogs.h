#pragma once
// How the desktop plugin fakes get their native dialogs answered. One process-wide driver
// serves every dialog plugin (the alert-dialog plugin and the utility plugin's alerts), so a
// test or an input script can answer "the next dialog" whichever plugin shows it.
//
// A shown dialog is answered by, in this order:
//   1. the next scripted answer (PushAnswer), after its delay;
//   2. the presenter, when one is registered (a modal that the window's UI layer draws);
//   3. otherwise the negative button (the first one) after the default delay, with a log line.
// Whichever way, the plugin's callback then runs on the plugin's own thread.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "sdk/CallbackThread.h"

namespace sdk {

struct DialogRequest {
  std::uint64_t id = 0;
  std::string source;  // "alert" or "utils"
  std::string title;
  std::string message;
  std::vector<std::string> buttons;  // in the order the game passed them
};

// Picks a button by position, else by its text; with neither, the negative (first) button.
// A position or text that the dialog lacks also picks the negative button, with a warning.
struct DialogAnswer {
  std::optional<std::size_t> button;
  std::string buttonText;
  double delaySeconds = 0.0;
};

class Dialogs {
 public:
  // The presenter runs on the thread that showed the dialog (the game's main thread). It keeps
  // `answer` and calls it once, from any thread, with the chosen button's position; later calls
  // are ignored.
  using Presenter = std::function<void(const DialogRequest&, std::function<void(std::size_t)> answer)>;

  static void PushAnswer(DialogAnswer answer);
  static void ClearAnswers();
  static std::size_t PendingAnswers();
  static void SetPresenter(Presenter presenter);
  static void SetDefaultAnswerDelay(double seconds);  // 0.5 s unless set
  // Back to no answers, no presenter, the default delay.
  static void Reset();

  // For the plugin fakes: settles `request`. `post` puts a task on the plugin's thread after a
  // delay (it may be called from the presenter's thread, also after the plugin is gone, so it
  // must hold the plugin weakly); `onAnswer` then runs there with the chosen position.
  using Post = std::function<void(std::function<void()> task, double delaySeconds)>;
  static void Present(DialogRequest request, Post post, std::function<void(std::size_t)> onAnswer);
  // A Post onto `thread` that does nothing once the thread object is gone.
  static Post PostTo(std::weak_ptr<CallbackThread> thread);
  // Resolves an answer against a dialog's buttons (exposed for tests).
  static std::size_t Resolve(const DialogAnswer& answer, const std::vector<std::string>& buttons);
};

}  // namespace sdk
