/*
 * Queues callbacks posted under a mutex and runs them, in posting order, on whichever thread calls
 * Drain.
 */
#include "engine/platform/MainThreadQueue.h"

#include <mutex>
#include <thread>
#include <vector>

namespace engine {
namespace {
std::mutex g_mutex;
std::vector<std::function<void()>> g_pending;
std::thread::id g_mainThread = std::this_thread::get_id();
}  // namespace

void MainThreadQueue::Post(std::function<void()> work) {
  std::lock_guard lock(g_mutex);
  g_pending.push_back(std::move(work));
}

void MainThreadQueue::Drain() {
  std::vector<std::function<void()>> batch;
  {
    std::lock_guard lock(g_mutex);
    batch.swap(g_pending);
  }
  // The mutex is already released here, so a callback may Post again without deadlocking; that
  // work waits for the next Drain.
  for (auto& w : batch) w();
}

bool MainThreadQueue::IsMainThread() { return std::this_thread::get_id() == g_mainThread; }
void MainThreadQueue::BindMainThread() { g_mainThread = std::this_thread::get_id(); }
void MainThreadQueue::Clear() {
  std::lock_guard lock(g_mutex);
  g_pending.clear();
}

}  // namespace engine
