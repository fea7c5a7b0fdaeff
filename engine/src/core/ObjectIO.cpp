/*
 * Builds game objects from JSON, fills their fields, and copies object trees through the same
 * field visitors. Loading has two passes: BuildNode creates the objects and queues each
 * component's fields in the FileBuild, then ApplyFileFields reads them, because a reference may
 * name an object that is built later. The reader and writer both keep a stack of JSON positions
 * that lists and records push and pop. CopyTree follows the same two-step pattern in memory,
 * writing each source component to JSON and reading that into its copy.
 */
#include "ObjectIO.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <unordered_map>

#include "World.h"
#include "engine/core/RectTransform.h"
#include "engine/log/Log.h"

namespace engine::io {

// ---- value shapes -------------------------------------------------------------------------

namespace {
// Doubles beyond the float range become infinities instead of an undefined conversion.
float ToFloat(double d) {
  // NaN fails both comparisons and goes through the cast as NaN.
  if (d > std::numeric_limits<float>::max()) return std::numeric_limits<float>::infinity();
  if (d < -std::numeric_limits<float>::max()) return -std::numeric_limits<float>::infinity();
  return static_cast<float>(d);
}

// Leaves out untouched when the value is not a number.
bool Num(const Json& j, float& out) {
  if (!j.is_number()) return false;
  out = ToFloat(j.get<double>());
  return true;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}
}  // namespace

// Writes out only after the whole value has parsed, so a failed read keeps the caller's value.
// Array entries past the second are ignored: [1, 2, 3] reads as (1, 2).
bool ReadVector2(const Json& j, Vector2& out) {
  Vector2 v;
  if (j.is_array() && j.size() >= 2) {
    if (!Num(j[0], v.x) || !Num(j[1], v.y)) return false;
  } else if (j.is_object() && j.contains("x") && j.contains("y")) {
    if (!Num(j["x"], v.x) || !Num(j["y"], v.y)) return false;
  } else {
    return false;
  }
  out = v;
  return true;
}

// z is optional in both forms and otherwise keeps the value of a default Vector3, but a z that is
// present and not a number fails the whole read.
bool ReadVector3(const Json& j, Vector3& out) {
  Vector3 v;
  if (j.is_array() && j.size() >= 2) {
    if (!Num(j[0], v.x) || !Num(j[1], v.y)) return false;
    if (j.size() >= 3 && !Num(j[2], v.z)) return false;
  } else if (j.is_object() && j.contains("x") && j.contains("y")) {
    if (!Num(j["x"], v.x) || !Num(j["y"], v.y)) return false;
    if (j.contains("z") && !Num(j["z"], v.z)) return false;
  } else {
    return false;
  }
  out = v;
  return true;
}

// Alpha starts at 1, so three channels give an opaque color. Numeric channels are taken as
// written, without clamping; only the text form is bound to 0..1 by its two hex digits per
// channel.
bool ReadColor(const Json& j, Color& out) {
  Color c(1, 1, 1, 1);
  if (j.is_array() && j.size() >= 3) {
    if (!Num(j[0], c.r) || !Num(j[1], c.g) || !Num(j[2], c.b)) return false;
    if (j.size() >= 4 && !Num(j[3], c.a)) return false;
  } else if (j.is_object() && j.contains("r") && j.contains("g") && j.contains("b")) {
    if (!Num(j["r"], c.r) || !Num(j["g"], c.g) || !Num(j["b"], c.b)) return false;
    if (j.contains("a") && !Num(j["a"], c.a)) return false;
  } else if (j.is_string()) {
    // "#RRGGBB" or "#RRGGBBAA"
    std::string s = j.get<std::string>();
    if (!s.empty() && s[0] == '#') s.erase(0, 1);
    if (s.size() != 6 && s.size() != 8) return false;
    float ch[4] = {1, 1, 1, 1};
    // Two digits make one channel, so six digits fill three and leave alpha at 1. "#FF8000" gives
    // 255/255 = 1, 128/255 = about 0.502 and 0.
    for (std::size_t i = 0; i < s.size() / 2; ++i) {
      int hi = HexDigit(s[2 * i]), lo = HexDigit(s[2 * i + 1]);
      if (hi < 0 || lo < 0) return false;
      ch[i] = static_cast<float>(hi * 16 + lo) / 255.0f;
    }
    c = Color(ch[0], ch[1], ch[2], ch[3]);
  } else {
    return false;
  }
  out = c;
  return true;
}

// ---- reader -------------------------------------------------------------------------------

const Json* JsonReader::Lookup(std::string_view name) const {
  // An empty name addresses the value on top of the stack itself, such as the element VisitList
  // has just pushed. Null means the key is absent, and the visitors then keep the field's value
  // without a warning.
  const Json* cur = m_stack.back();
  if (name.empty()) return cur;
  if (!cur->is_object()) return nullptr;
  auto it = cur->find(std::string(name));
  if (it == cur->end()) return nullptr;
  return &*it;
}

// Joins the enclosing names and the field with dots for log messages, for example
// "items[2].speed". An empty name adds nothing, so a bad list element is reported as "items[2]".
std::string JsonReader::FieldName(std::string_view name) const {
  std::string out;
  for (const auto& n : m_names) {
    if (!out.empty()) out += ".";
    out += n;
  }
  if (!name.empty()) {
    if (!out.empty()) out += ".";
    out += name;
  }
  return out;
}

// Only logs. The default survives because callers report here instead of assigning.
void JsonReader::Bad(std::string_view name, const char* expected) const {
  Log::Warning(m_where + ": field '" + FieldName(name) + "' expects " + expected + "; kept its default");
}

void JsonReader::VisitBool(std::string_view name, bool& value) {
  const Json* j = Lookup(name);
  if (!j) return;
  if (j->is_boolean()) {
    value = j->get<bool>();
  } else if (j->is_number_integer()) {
    // Integers count as booleans, with any nonzero value true. A number with a fraction part, even
    // 1.0, is rejected.
    value = j->get<std::int64_t>() != 0;
  } else {
    Bad(name, "a boolean");
  }
}

void JsonReader::VisitInt(std::string_view name, std::int64_t& value) {
  const Json* j = Lookup(name);
  if (!j) return;
  // Must come before the integer test, which also accepts unsigned numbers; a value above
  // INT64_MAX would otherwise turn negative in the conversion.
  if (j->is_number_unsigned() && j->get<std::uint64_t>() > static_cast<std::uint64_t>(INT64_MAX)) {
    Bad(name, "an integer in range");
  } else if (j->is_number_integer()) {
    value = j->get<std::int64_t>();
  } else if (j->is_number_float()) {
    double d = j->get<double>();
    // Whole numbers written with a fraction part ("3.0") are accepted; anything else is not.
    if (d >= -9.2e18 && d <= 9.2e18 && d == std::floor(d)) {
      value = static_cast<std::int64_t>(d);
    } else {
      Bad(name, "an integer");
    }
  } else if (j->is_boolean()) {
    value = j->get<bool>() ? 1 : 0;
  } else {
    Bad(name, "an integer");
  }
}

void JsonReader::VisitDouble(std::string_view name, double& value) {
  const Json* j = Lookup(name);
  if (!j) return;
  if (j->is_number()) {
    value = j->get<double>();
  } else {
    Bad(name, "a number");
  }
}

void JsonReader::VisitString(std::string_view name, std::string& value) {
  const Json* j = Lookup(name);
  if (!j) return;
  if (j->is_string()) {
    value = j->get<std::string>();
  } else if (j->is_null()) {
    // An explicit null empties the text, unlike a missing key, which keeps the default.
    value.clear();
  } else {
    Bad(name, "a text");
  }
}

void JsonReader::VisitVector2(std::string_view name, Vector2& value) {
  const Json* j = Lookup(name);
  if (j && !ReadVector2(*j, value)) Bad(name, "[x, y]");
}

void JsonReader::VisitVector3(std::string_view name, Vector3& value) {
  const Json* j = Lookup(name);
  if (j && !ReadVector3(*j, value)) Bad(name, "[x, y, z]");
}

void JsonReader::VisitColor(std::string_view name, Color& value) {
  const Json* j = Lookup(name);
  if (j && !ReadColor(*j, value)) Bad(name, "[r, g, b, a] or \"#RRGGBB\"");
}

void JsonReader::VisitJson(std::string_view name, Json& value) {
  // Takes any JSON value as it is, null included, so there is no wrong type to report.
  if (const Json* j = Lookup(name)) value = *j;
}

// Null clears the reference and a missing key leaves it alone. What other values mean is up to the
// resolver: ApplyFileFields supplies one for object paths, CopyTree one for table indexes. Without
// a resolver the reference stays as it was.
void JsonReader::VisitRef(std::string_view name, RefAccess& ref) {
  const Json* j = Lookup(name);
  if (!j) return;
  if (j->is_null()) {
    ref.Clear();
    return;
  }
  if (m_resolver) m_resolver(*j, ref, m_where + ": field '" + FieldName(name) + "'");
}

void JsonReader::VisitList(std::string_view name, ListAccess& list) {
  const Json* j = Lookup(name);
  if (!j) return;
  if (!j->is_array()) {
    Bad(name, "a list");
    return;
  }
  // Sized to the JSON array before the loop, so that VisitElement has an element to fill at each
  // index.
  list.Resize(j->size());
  m_names.emplace_back(name);
  for (std::size_t i = 0; i < j->size(); ++i) {
    m_stack.push_back(&(*j)[i]);
    // One name entry serves the whole list and is rewritten for each index, which keeps m_names in
    // step with the nesting depth.
    m_names.back() = std::string(name) + "[" + std::to_string(i) + "]";
    list.VisitElement(i, *this);
    m_stack.pop_back();
  }
  m_names.pop_back();
}

void JsonReader::VisitRecord(std::string_view name, RecordAccess& record) {
  const Json* j = Lookup(name);
  if (!j) return;
  if (!j->is_object()) {
    Bad(name, "an object");
    return;
  }
  m_stack.push_back(j);
  // A record inside a list may come with an empty name. Its "name[i]" entry is already on m_names,
  // so nothing is pushed, and the pop below must test the same condition.
  if (!name.empty()) m_names.emplace_back(name);
  record.Visit(*this);
  if (!name.empty()) m_names.pop_back();
  m_stack.pop_back();
}

void JsonReader::VisitAsset(std::string_view name, AssetAccess& asset) {
  const Json* j = Lookup(name);
  if (!j) return;
  if (j->is_null()) {
    asset.Load("");
    return;
  }
  if (!j->is_string()) {
    Bad(name, "a resource path");
    return;
  }
  std::string path = j->get<std::string>();
  // The message is the only sign of a failed load; reading goes on with the next field.
  if (!asset.Load(path)) {
    Log::Warning(m_where + ": field '" + FieldName(name) + "': no asset of its kind at \"" + path + "\"");
  }
}

// ---- writer -------------------------------------------------------------------------------

Json& JsonWriter::Slot(std::string_view name) {
  // A named field turns the current value into an object first. This is how the null placeholder
  // that VisitList appends becomes a record once a field is written into it.
  Json& cur = *m_stack.back();
  if (name.empty()) return cur;
  if (!cur.is_object()) cur = Json::object();
  return cur[std::string(name)];
}

void JsonWriter::VisitList(std::string_view name, ListAccess& list) {
  Json& arr = Slot(name);
  // Set even when the list has no elements, so it reads back as an empty list and not as null,
  // which the reader would refuse.
  arr = Json::array();
  for (std::size_t i = 0; i < list.Size(); ++i) {
    arr.push_back(Json());
    // Points into the array's storage, which the next push_back may move, so it has to be popped
    // before the next element is appended.
    m_stack.push_back(&arr.back());
    list.VisitElement(i, *this);
    m_stack.pop_back();
  }
}

void JsonWriter::VisitRecord(std::string_view name, RecordAccess& record) {
  Json& obj = Slot(name);
  // Likewise an object even if the record writes no fields, since the reader's VisitRecord refuses
  // null.
  obj = Json::object();
  m_stack.push_back(&obj);
  record.Visit(*this);
  m_stack.pop_back();
}

// ---- building from files --------------------------------------------------------------------

std::unique_ptr<GameObject> BuildNode(const Json& node, FileBuild& build, Transform* parent,
                                      const std::string& parentPath) {
  // A malformed entry is dropped with its whole subtree, while its siblings are still built.
  if (!node.is_object()) {
    Log::Error(build.file + ": an object entry under '" + (parentPath.empty() ? "<root>" : parentPath) +
               "' is not a JSON object; skipped");
    return nullptr;
  }
  std::string name = "GameObject";
  if (auto n = node.find("name"); n != node.end() && n->is_string()) name = n->get<std::string>();
  // The path exists for messages and grows with the recursion: "Panel" under "Canvas" becomes
  // "Canvas/Panel".
  std::string path = parentPath.empty() ? name : parentPath + "/" + name;
  std::string where = build.file + " at " + path;

  auto owned = SceneAccess::NewDetached(name);
  // Taken before owned is moved away; the object itself stays where it is, so the pointer remains
  // good for the rest of the function.
  GameObject* go = owned.get();
  std::unique_ptr<GameObject> result;
  // Ownership goes to the parent if there is one, and the function then returns null. A null
  // result is therefore a failure only for a root. Attaching happens before the rectangle setup
  // below, whose anchored offset depends on the parent's pivot.
  if (parent) {
    SceneAccess::AttachToParent(std::move(owned), parent);
  } else {
    result = std::move(owned);
  }

  if (auto it = node.find("tag"); it != node.end() && it->is_string()) go->SetTag(it->get<std::string>());
  if (auto it = node.find("layer"); it != node.end()) {
    if (it->is_number_integer()) {
      go->SetLayer(it->get<int>());
    } else {
      Log::Warning(where + ": 'layer' expects an integer");
    }
  }
  if (auto it = node.find("active"); it != node.end()) {
    if (it->is_boolean()) {
      SceneAccess::SetActiveSelfSilently(go, it->get<bool>());
    } else {
      Log::Warning(where + ": 'active' expects a boolean");
    }
  }

  Transform* t = go->transform();
  if (auto it = node.find("transform"); it != node.end() && it->is_object()) {
    const Json& tr = *it;
    // Can be shared by the three reads because ReadVector3 replaces it whole on success: a scale
    // given as [2, 2] does not pick up the z of the position.
    Vector3 v;
    if (auto p = tr.find("position"); p != tr.end()) {
      if (ReadVector3(*p, v)) t->SetLocalPosition(v); else Log::Warning(where + ": bad transform.position");
    }
    auto e = tr.find("euler");
    // "euler" wins when both keys are present, and "rotation" is read as Euler angles too.
    if (e == tr.end()) e = tr.find("rotation");
    if (e != tr.end()) {
      if (ReadVector3(*e, v)) t->SetLocalEulerAngles(v); else Log::Warning(where + ": bad transform.euler");
    }
    if (auto s = tr.find("scale"); s != tr.end()) {
      if (ReadVector3(*s, v)) t->SetLocalScale(v); else Log::Warning(where + ": bad transform.scale");
    }
  }
  auto rectIt = node.find("rect");
  if (rectIt == node.end()) rectIt = node.find("rectTransform");
  if (rectIt != node.end() && rectIt->is_object()) {
    // From here on the transform is reached through rt or go->transform(), not through t, because
    // making the rectangle may replace the plain transform.
    RectTransform* rt = SceneAccess::EnsureRectTransform(go);
    const Json& r = *rectIt;
    Vector2 v;
    // Takes a pointer to the setter so the five fields share one lookup and warning. An absent key
    // leaves the rectangle's current value.
    auto read2 = [&](const char* key, auto setter) {
      if (auto f = r.find(key); f != r.end()) {
        if (ReadVector2(*f, v)) (rt->*setter)(v); else Log::Warning(where + ": bad rect." + key);
      }
    };
    read2("anchorMin", &RectTransform::SetAnchorMin);
    read2("anchorMax", &RectTransform::SetAnchorMax);
    read2("pivot", &RectTransform::SetPivot);
    read2("sizeDelta", &RectTransform::SetSizeDelta);
    read2("anchoredPosition", &RectTransform::SetAnchoredPosition);
    // Made a rectangle from a plain transform, the object kept its local point and took the
    // anchored offset from it, which is off by the parent's pivot when that is not centred.
    // A rectangle that gives no anchored position (and no position) sits on its anchors.
    const bool positioned = [&] {
      auto tr = node.find("transform");
      return tr != node.end() && tr->is_object() && tr->contains("position");
    }();
    // A rect with only a sizeDelta ends at (0, 0), while one beside a transform.position keeps the
    // offset taken from that position. Only the presence of the keys is tested, so a malformed
    // value also prevents the reset.
    if (!r.contains("anchoredPosition") && !positioned) rt->SetAnchoredPosition(Vector2(0, 0));
  }

  if (auto it = node.find("components"); it != node.end()) {
    if (!it->is_array()) {
      Log::Error(where + ": 'components' is not a list");
    } else {
      const Registry& registry = Registry::Default();
      for (const Json& cj : *it) {
        if (!cj.is_object() || !cj.contains("type") || !cj["type"].is_string()) {
          Log::Error(where + ": a component entry without a \"type\" name; skipped");
          continue;
        }
        std::string type = cj["type"].get<std::string>();
        Component::Factory factory = registry.FactoryFor(type);
        // An unknown type loses only this entry; the object and its other components are still
        // built.
        if (!factory) {
          Log::Error("Unknown component type '" + type + "' in " + build.file + " at " + path);
          continue;
        }
        Component* c = SceneAccess::AttachComponent(go, factory(), factory);
        if (auto* b = dynamic_cast<Behaviour*>(c)) {
          // Applied while building, before any fields are read. A missing or non-boolean value
          // leaves the component's own default.
          if (auto en = cj.find("enabled"); en != cj.end() && en->is_boolean()) b->SetEnabled(en->get<bool>());
        }
        auto fields = cj.find("fields");
        // Without a "fields" object the entry itself is read, so {"type": "T", "speed": 3} and
        // {"type": "T", "fields": {"speed": 3}} give the same result. The queue stores a pointer
        // into the parsed JSON, which must stay alive and unmodified until ApplyFileFields has
        // run.
        build.pending.push_back({Ref<Component>(c), fields != cj.end() ? &*fields : &cj, where + " (" + type + ")"});
      }
    }
  }

  if (auto it = node.find("children"); it != node.end()) {
    if (!it->is_array()) {
      Log::Error(where + ": 'children' is not a list");
    } else {
      // The result is ignored because each child is already owned by the parent passed in.
      for (const Json& child : *it) BuildNode(child, build, go->transform(), path);
    }
  }
  return result;
}

namespace {

// Finds an object by path among the built roots, or returns null. A template has one root and its
// paths start below it; otherwise the first path segment picks the root.
GameObject* ResolveInFile(const FileBuild& build, const std::string& path) {
  if (build.roots.empty()) return nullptr;
  if (build.isTemplate) {
    GameObject* root = build.roots.front().get();
    if (path.empty() || path == ".") return root;
    // The path below the root is tried first, so a child that shares the root's name wins. With a
    // root "Car", both "Body/Wheel" and "Car/Body/Wheel" reach the same wheel.
    if (Transform* t = root->transform()->Find(path)) return t->gameObject();
    // Also accept paths that name the root itself first.
    std::size_t slash = path.find('/');
    // With no slash, the npos length takes the whole path as the first segment.
    std::string first = path.substr(0, slash);
    if (first == root->name()) {
      if (slash == std::string::npos) return root;
      if (Transform* t = root->transform()->Find(path.substr(slash + 1))) return t->gameObject();
    }
    return nullptr;
  }
  std::size_t slash = path.find('/');
  std::string first = path.substr(0, slash);
  for (const auto& root : build.roots) {
    if (root->name() != first) continue;
    if (slash == std::string::npos) return root.get();
    // Roots may share a name. If this one lacks the rest of the path, the loop goes on to the next
    // root of that name.
    if (Transform* t = root->transform()->Find(path.substr(slash + 1))) return t->gameObject();
  }
  return nullptr;
}

}  // namespace

// Call it once all nodes are built and the roots are stored in build.roots, because references are
// looked up there and not in the JSON.
void ApplyFileFields(FileBuild& build) {
  auto resolver = [&build](const Json& value, RefAccess& ref, const std::string& field) {
    std::string path;
    if (value.is_string()) {
      path = value.get<std::string>();
    } else if (value.is_object() && value.contains("path") && value["path"].is_string()) {
      path = value["path"].get<std::string>();
    } else {
      Log::Warning(field + ": a reference is written as a path text");
      return;
    }
    GameObject* target = ResolveInFile(build, path);
    if (!target) {
      Log::Warning(field + ": no object at path \"" + path + "\"");
      // A well-formed path that leads nowhere clears the reference, whereas a value of the wrong
      // shape above leaves it unchanged.
      ref.Clear();
      return;
    }
    if (!ref.SetFromGameObject(target)) {
      Log::Warning(field + ": the object at \"" + path + "\" has nothing of the field's type");
    }
  };
  for (auto& p : build.pending) {
    Component* c = p.component.get();
    // The queue holds a Ref, not a raw pointer, so a component destroyed since it was built shows
    // up as null and is skipped.
    if (!c) continue;
    // Each component gets a fresh reader, so stacks left half unwound by an exception cannot
    // disturb the next one.
    JsonReader reader(*p.fields, p.where, resolver);
    // An exception ends only this component's reading. Fields visited before it keep their new
    // values.
    try {
      c->VisitFields(reader);
    } catch (const std::exception& e) {
      Log::Error(p.where + ": reading fields failed: " + e.what());
    }
  }
  build.pending.clear();
}

// ---- copying ------------------------------------------------------------------------------

namespace {

// Lists a parent before its children, which CopyTree relies on to find the parent's copy already
// made.
void CollectPreorder(const GameObject* go, std::vector<const GameObject*>& out) {
  out.push_back(go);
  for (const auto& c : go->transform()->children()) CollectPreorder(c.get(), out);
}

}  // namespace

// Copies the object with everything below it and returns the new root, detached and owned by the
// caller. References within the tree are redirected to the copies; references to objects outside
// it are kept.
std::unique_ptr<GameObject> CopyTree(const GameObject* original) {
  std::vector<const GameObject*> src;
  CollectPreorder(original, src);
  std::unordered_map<const Object*, Object*> map;  // source object/component -> copy
  std::vector<std::pair<Component*, Component*>> pairs;
  std::unique_ptr<GameObject> root;
  std::vector<GameObject*> dst(src.size(), nullptr);

  for (std::size_t i = 0; i < src.size(); ++i) {
    const GameObject* s = src[i];
    auto owned = SceneAccess::NewDetached(s->name());
    GameObject* d = owned.get();
    dst[i] = d;
    if (i == 0) {
      root = std::move(owned);
    } else {
      const GameObject* sp = s->transform()->parent()->gameObject();
      // Preorder guarantees the entry exists, and game objects are mapped only to game objects, so
      // the cast holds.
      auto* dp = static_cast<GameObject*>(map.at(sp));
      SceneAccess::AttachToParent(std::move(owned), dp->transform());
    }
    map[s] = d;
    d->SetTag(s->tag());
    d->SetLayer(s->layer());
    SceneAccess::SetActiveSelfSilently(d, s->activeSelf());
    const Transform* st = s->transform();
    Transform* dt = d->transform();
    if (auto* srt = dynamic_cast<const RectTransform*>(st)) {
      RectTransform* drt = SceneAccess::EnsureRectTransform(d);
      // Repointed so that the rotation, scale and map entry below go to the rectangle and not to
      // the transform fetched earlier.
      dt = drt;
      dt->SetLocalPosition(st->localPosition());
      drt->SetAnchorMin(srt->anchorMin());
      drt->SetAnchorMax(srt->anchorMax());
      drt->SetPivot(srt->pivot());
      drt->SetSizeDelta(srt->sizeDelta());
      drt->SetAnchoredPosition(srt->anchoredPosition());
    } else {
      dt->SetLocalPosition(st->localPosition());
    }
    dt->SetLocalRotation(st->localRotation());
    SceneAccess::CopyEuler(st, dt);
    dt->SetLocalScale(st->localScale());
    // Transforms are mapped as well, so a field that refers to a transform in the tree follows the
    // copy.
    map[st] = dt;

    for (int k = 1; k < s->componentCount(); ++k) {
      Component* sc = s->GetComponentAt(k);
      // A component skipped here or below gets no map entry, so copied fields that refer to it go
      // on pointing at the original.
      if (sc->isDestroying()) continue;
      Component::Factory factory = ComponentAccess::FactoryOf(sc);
      if (!factory) {
        Log::Warning("Instantiate: component '" + sc->ToString() + "' at " + PathOf(s) +
                     " has no default constructor and no registered type; not copied");
        continue;
      }
      Component* dc = SceneAccess::AttachComponent(d, factory(), factory);
      if (auto* sb = dynamic_cast<Behaviour*>(sc)) {
        if (auto* db = dynamic_cast<Behaviour*>(dc)) db->SetEnabled(sb->enabled());
      }
      map[sc] = dc;
      // Fields wait until the whole tree exists, because a component may refer to an object copied
      // later.
      pairs.emplace_back(sc, dc);
    }
  }

  // JSON cannot hold object pointers, so the encoder stores the target here and writes its index.
  // The first reference of a component becomes {"$obj": 0}, the next {"$obj": 1}, even if both
  // name the same object.
  std::vector<Object*> table;
  auto encoder = [&table](Object* target) -> Json {
    // A null reference is written as JSON null, which VisitRef turns back into a cleared
    // reference.
    if (!target) return Json();
    table.push_back(target);
    return Json{{"$obj", table.size() - 1}};
  };
  auto resolver = [&table, &map](const Json& value, RefAccess& ref, const std::string&) {
    if (!value.is_object() || !value.contains("$obj")) return;
    std::size_t k = value["$obj"].get<std::size_t>();
    if (k >= table.size()) return;
    Object* target = table[k];
    auto it = map.find(target);
    // A target with a map entry lies in the copied tree and is swapped for its copy. Others, such
    // as a shared asset, are set as they are.
    ref.SetObject(it != map.end() ? it->second : target);
  };
  for (auto& [sc, dc] : pairs) {
    Json fields = Json::object();
    // Indexes are valid only for the component being copied, so the table restarts together with
    // the fresh fields object.
    table.clear();
    std::string where = "Instantiate " + PathOf(sc->gameObject()) + " (" + sc->ToString() + ")";
    try {
      JsonWriter writer(fields, encoder);
      sc->VisitFields(writer);
      // Reads only after the writer has finished, when the table holds the target of every index
      // in fields.
      JsonReader reader(fields, where, resolver);
      dc->VisitFields(reader);
    } catch (const std::exception& e) {
      Log::Error(where + ": copying fields failed: " + e.what());
    }
  }
  return root;
}

}  // namespace engine::io
