#pragma once
// Base of the room props: small behaviour objects that a room's set-up gives one room object
// when the room is shown. A prop is a plain object owned by the listener entries it adds to its
// object's events, so it lives exactly as long as its object: when the object is destroyed its
// event lists go with it and release the prop. Each prop disposes itself on the object's
// onDestory. Listeners on longer-lived events (the loading manager's, the global bus) hold the
// prop weakly and are skipped once it is gone.
//
// Props are made with Make<T>(args...), which constructs the prop and then lets it subscribe
// (a constructor cannot hand out shared ownership of itself).
//
// State that must outlive a visit is written into extra keys of the object's JSON object at the
// moment it changes; the room's saving stores the JSON object when the room is left.
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "Scripts/Component/BaseComponent.h"
#include "Scripts/Core/BaseScript.h"
#include "Scripts/Tools/Expand/OtherExpand.h"
#include "engine/core/Ref.h"

namespace Rindle::Other {

class Prop : public BaseScript, public std::enable_shared_from_this<Prop> {
 public:
  using JObject = Model::JObject;

  template <class T, class... A> static std::shared_ptr<T> Make(A&&... args) {
    auto prop = std::make_shared<T>(std::forward<A>(args)...);
    static_cast<Prop*>(prop.get())->Wire();
    return prop;
  }

  // A stored value read as T: a missing, empty or null-like value gives T's default, and so does
  // one that does not convert (logged), so one bad record never stops a room's set-up.
  template <class T> static T Value(const JObject& jObject, std::string_view key, T fallback = T{}) {
    if (!jObject.is_object()) return fallback;
    auto it = jObject.find(key);
    if (it == jObject.end() || it->is_null()) return fallback;
    try {
      return OtherExpand::GetValueFromJObject<T>(jObject, key);
    } catch (const std::exception&) {
      engine::Log::Error(std::string("stored \"") + std::string(key) + "\" is unreadable; the default is used");
      return fallback;
    }
  }
  // The key exists and holds a value.
  static bool Has(const JObject& jObject, std::string_view key) {
    if (!jObject.is_object()) return false;
    auto it = jObject.find(key);
    return it != jObject.end() && !it->is_null();
  }

 protected:
  Prop() = default;
  // Subscribes the prop to its object's events; run once, right after construction.
  virtual void Wire() = 0;

  // A listener on one of the object's events (or any listener-list event) that owns the prop.
  template <class Ev, class F> void Listen(Ev& event, std::string method, F fn) {
    std::shared_ptr<Prop> self = shared_from_this();
    event.AddListener(typename Ev::Listener(static_cast<Prop*>(this), std::move(method),
                                            [self, fn = std::move(fn)](auto... args) mutable { fn(args...); }));
  }
  // A listener that does not own the prop (events that outlive the room's objects).
  template <class Ev, class F> void ListenWeak(Ev& event, std::string method, F fn) {
    std::weak_ptr<Prop> weak = weak_from_this();
    event.AddListener(typename Ev::Listener(static_cast<Prop*>(this), std::move(method),
                                            [weak, fn = std::move(fn)](auto... args) mutable {
                                              if (auto self = weak.lock()) fn(args...);
                                            }));
  }
  template <class Ev> void Unlisten(Ev& event, const std::string& method) {
    event.RemoveListener(typename Ev::Listener(static_cast<Prop*>(this), method, [](auto...) {}));
  }
  // Dispose on the object's destruction.
  void DisposeOnDestroy(Component::BaseComponent* cpt) {
    if (cpt) Listen(cpt->onDestory, "Dispose", [this] { Dispose(); });
  }
};

}  // namespace Rindle::Other
