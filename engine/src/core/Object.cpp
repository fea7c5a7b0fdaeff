/*
 * Gives each constructed object a slot in a shared table and clears that entry on destruction, so
 * a handle that remembers slot and generation can tell a live object from a dead one. Destroy
 * requests ignore null and end in DestroyRequested, or go to Lifecycle when the delay is positive.
 * The version here only logs a warning, because the object is taken to be a shared asset.
 */
#include "engine/core/Object.h"

#include "World.h"
#include "engine/core/Ref.h"
#include "engine/log/Log.h"

namespace engine {
namespace {

// Freed slots are reused last-freed-first; the generation bump at free time keeps old handles
// dead whatever lands in the slot afterwards.
std::vector<std::uint32_t>& FreeSlots() {
  // Never deleted, so objects destroyed during static teardown can still return their slots.
  static auto* free = new std::vector<std::uint32_t>();
  return *free;
}

int g_nextInstanceId = 1;

}  // namespace

namespace detail {
void ThrowMissingReference() {
  throw MissingReferenceException("The object of this reference has been destroyed (or was never set)");
}
}  // namespace detail

Object::Object() : Object(std::string()) {}

Object::Object(std::string name) : m_name(std::move(name)), m_instanceId(g_nextInstanceId++) {
  auto& slots = detail::ObjectSlots();
  auto& free = FreeSlots();
  if (!free.empty()) {
    m_slot = free.back();
    free.pop_back();
  } else {
    m_slot = static_cast<std::uint32_t>(slots.size());
    slots.push_back({});
  }
  slots[m_slot].object = this;
  // A reused slot already had its generation bumped by the destructor, so it is only read here.
  m_generation = slots[m_slot].generation;
}

Object::~Object() {
  auto& slots = detail::ObjectSlots();
  auto& slot = slots[m_slot];
  slot.object = nullptr;
  ++slot.generation;
  if (slot.generation == 0) slot.generation = 1;  // 0 is the empty handle's generation
  FreeSlots().push_back(m_slot);
}

void Object::DestroyRequested(bool) {
  Log::Warning("Destroy: '" + name() + "' is a loaded asset; assets are shared and not destroyed");
}

void Object::Destroy(Object* obj) {
  if (!obj) return;
  obj->DestroyRequested(false);
}

void Object::Destroy(Object* obj, float delaySeconds) {
  if (!obj) return;
  if (delaySeconds <= 0.0f) {
    Destroy(obj);
    return;
  }
  Lifecycle::ScheduleDelayed(obj, delaySeconds);
}

void Object::DestroyImmediate(Object* obj) {
  if (!obj) return;
  obj->DestroyRequested(true);
}

}  // namespace engine
