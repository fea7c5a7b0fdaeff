/*
 * Links type names, as used in files, to factories, and C++ types to one canonical name each. Add
 * fills both tables, Create and FactoryFor read the first and NameOf the second, while
 * InvokeMethod calls a named method through a separate table keyed by type.
 */
#include "engine/core/Registry.h"

#include "engine/log/Log.h"

namespace engine {

Registry& Registry::Default() {
  static Registry* registry = new Registry();
  return *registry;
}

void Registry::Add(std::string name, std::vector<std::string> aliases, std::type_index type, Factory factory) {
  // The first name given for a type stays its canonical one. Registering the same type again as
  // "B" after "A" makes both names work, but NameOf still answers "A".
  auto it = m_canonical.find(type);
  if (it == m_canonical.end()) it = m_canonical.emplace(type, name).first;
  const std::string canonical = it->second;
  aliases.insert(aliases.begin(), std::move(name));
  for (auto& n : aliases) {
    auto existing = m_byName.find(n);
    if (existing != m_byName.end() && existing->second.canonical != canonical) {
      Log::Warning("Registry: the type name '" + n + "' now names " + canonical + " instead of " +
                   existing->second.canonical);
    }
    // The latest registration of a name wins; the warning above appears just when the name moves
    // to another canonical type.
    m_byName[n] = Entry{canonical, factory};
  }
}

bool Registry::InvokeMethod(Component& component, std::string_view name) const {
  // The lookup uses the exact runtime type, so a method registered for a base class is not found
  // on a derived component.
  auto type = m_methods.find(std::type_index(typeid(component)));
  if (type == m_methods.end()) return false;
  auto it = type->second.find(name);
  if (it == type->second.end()) return false;
  it->second(component);
  return true;
}

bool Registry::HasMethod(std::type_index type, std::string_view name) const {
  auto t = m_methods.find(type);
  return t != m_methods.end() && t->second.find(name) != t->second.end();
}

bool Registry::Has(std::string_view name) const { return m_byName.find(name) != m_byName.end(); }

std::unique_ptr<Component> Registry::Create(std::string_view name) const {
  Factory f = FactoryFor(name);
  return f ? f() : nullptr;
}

Registry::Factory Registry::FactoryFor(std::string_view name) const {
  auto it = m_byName.find(name);
  return it == m_byName.end() ? nullptr : it->second.factory;
}

const std::string* Registry::NameOf(std::type_index type) const {
  auto it = m_canonical.find(type);
  return it == m_canonical.end() ? nullptr : &it->second;
}

std::vector<std::string> Registry::Names() const {
  std::vector<std::string> out;
  for (const auto& [name, entry] : m_byName) out.push_back(name);
  return out;
}

void Registry::Clear() {
  // Canonical names stay: live components point at them.
  m_byName.clear();
}

void RegisterCoreTypes(Registry&) {
  // Transform and RectTransform come with every object ("transform"/"rect" in files); the
  // kernel has no other component types.
}

}  // namespace engine
