#pragma once
// Base of every operation that completes on a later frame (scene loads, resource requests).
// Routines can `co_await` one; code without routines can poll isDone()/progress() or add a
// completion callback.
#include <functional>
#include <vector>

namespace engine {

class AsyncOperation {
 public:
  using Completed = std::function<void(AsyncOperation&)>;

  AsyncOperation() = default;
  AsyncOperation(const AsyncOperation&) = delete;
  AsyncOperation& operator=(const AsyncOperation&) = delete;
  virtual ~AsyncOperation() = default;

  // Derived operations may compute these; the defaults read the state set through
  // SetProgress/Complete.
  virtual bool isDone() const { return m_done; }
  virtual float progress() const { return m_progress; }

  int priority() const { return m_priority; }
  void SetPriority(int priority) { m_priority = priority; }

  // Runs `cb` once when the operation completes; at once (inside this call) when it already has.
  void AddCompleted(Completed cb);

 protected:
  void SetProgress(float progress) { m_progress = progress; }
  // Marks the operation done (progress 1) and runs the completion callbacks in the order added.
  // A second call does nothing.
  void Complete();

 private:
  bool m_done = false;
  float m_progress = 0.0f;
  int m_priority = 0;
  std::vector<Completed> m_completed;
};

inline void AsyncOperation::AddCompleted(Completed cb) {
  if (!cb) return;
  if (m_done) {
    cb(*this);
    return;
  }
  m_completed.push_back(std::move(cb));
}

inline void AsyncOperation::Complete() {
  if (m_done) return;
  m_done = true;
  m_progress = 1.0f;
  auto callbacks = std::move(m_completed);
  m_completed.clear();
  for (auto& cb : callbacks) cb(*this);
}

}  // namespace engine
