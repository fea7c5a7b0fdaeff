#pragma once
// Building object trees from scene/template files and copying live trees (Instantiate).
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"

namespace engine::io {

using Json = nlohmann::ordered_json;

// Reads fields from JSON into a component (or record). Missing keys leave the field as it is;
// a value of the wrong shape is reported and leaves it too.
class JsonReader final : public FieldVisitor {
 public:
  using RefResolver = std::function<void(const Json& value, RefAccess& ref, const std::string& field)>;
  JsonReader(const Json& root, std::string where, RefResolver resolver)
      : m_where(std::move(where)), m_resolver(std::move(resolver)) {
    m_stack.push_back(&root);
  }

  void VisitBool(std::string_view name, bool& value) override;
  void VisitInt(std::string_view name, std::int64_t& value) override;
  void VisitDouble(std::string_view name, double& value) override;
  void VisitString(std::string_view name, std::string& value) override;
  void VisitVector2(std::string_view name, Vector2& value) override;
  void VisitVector3(std::string_view name, Vector3& value) override;
  void VisitColor(std::string_view name, Color& value) override;
  void VisitJson(std::string_view name, Json& value) override;
  void VisitRef(std::string_view name, RefAccess& ref) override;
  void VisitList(std::string_view name, ListAccess& list) override;
  void VisitRecord(std::string_view name, RecordAccess& record) override;
  void VisitAsset(std::string_view name, AssetAccess& asset) override;

 private:
  const Json* Lookup(std::string_view name) const;
  void Bad(std::string_view name, const char* expected) const;
  std::string FieldName(std::string_view name) const;

  std::vector<const Json*> m_stack;
  std::vector<std::string> m_names;
  std::string m_where;
  RefResolver m_resolver;
};

// Writes fields to JSON.
class JsonWriter final : public FieldVisitor {
 public:
  using RefEncoder = std::function<Json(Object* target)>;
  explicit JsonWriter(Json& out, RefEncoder encoder) : m_encoder(std::move(encoder)) { m_stack.push_back(&out); }

  void VisitBool(std::string_view name, bool& value) override { Put(name, value); }
  void VisitInt(std::string_view name, std::int64_t& value) override { Put(name, value); }
  void VisitDouble(std::string_view name, double& value) override { Put(name, value); }
  void VisitString(std::string_view name, std::string& value) override { Put(name, value); }
  void VisitVector2(std::string_view name, Vector2& value) override { Put(name, Json::array({value.x, value.y})); }
  void VisitVector3(std::string_view name, Vector3& value) override {
    Put(name, Json::array({value.x, value.y, value.z}));
  }
  void VisitColor(std::string_view name, Color& value) override {
    Put(name, Json::array({value.r, value.g, value.b, value.a}));
  }
  void VisitJson(std::string_view name, Json& value) override { Put(name, value); }
  void VisitRef(std::string_view name, RefAccess& ref) override { Put(name, m_encoder(ref.Get())); }
  void VisitList(std::string_view name, ListAccess& list) override;
  void VisitRecord(std::string_view name, RecordAccess& record) override;
  void VisitAsset(std::string_view name, AssetAccess& asset) override {
    std::string path = asset.Path();
    Put(name, path.empty() ? Json() : Json(path));
  }

 private:
  Json& Slot(std::string_view name);
  template <class V>
  void Put(std::string_view name, V&& v) {
    Slot(name) = std::forward<V>(v);
  }
  std::vector<Json*> m_stack;
  RefEncoder m_encoder;
};

bool ReadVector2(const Json& j, Vector2& out);
bool ReadVector3(const Json& j, Vector3& out);
bool ReadColor(const Json& j, Color& out);

// A file being turned into objects.
struct FileBuild {
  std::string file;      // for messages ("Scenes/Logo.json")
  bool isTemplate = false;
  std::vector<std::unique_ptr<GameObject>> roots;  // detached until attached by the caller
  struct Pending {
    Ref<Component> component;
    const Json* fields;
    std::string where;
  };
  std::vector<Pending> pending;
};

// Builds the detached tree of one node (and its children); reports problems, never throws.
std::unique_ptr<GameObject> BuildNode(const Json& node, FileBuild& build, Transform* parent,
                                      const std::string& parentPath);
// Applies the authored fields collected by BuildNode, resolving references as paths inside
// the file's trees.
void ApplyFileFields(FileBuild& build);

// Deep copy of a live or template tree, detached; references into the tree are redirected to
// the copy.
std::unique_ptr<GameObject> CopyTree(const GameObject* original);

}  // namespace engine::io
