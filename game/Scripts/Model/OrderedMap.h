#pragma once
// A string-keyed table that iterates in insertion order (the room tables are walked in the order
// their records were added). Replacing a value keeps its position; lookups are hashed.
#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace Rindle::Model {

template <class V> class OrderedMap {
 public:
  using Entry = std::pair<std::string, V>;

  size_t size() const { return m_entries.size(); }
  size_t Count() const { return m_entries.size(); }
  bool empty() const { return m_entries.empty(); }
  bool ContainsKey(std::string_view key) const { return m_index.find(std::string(key)) != m_index.end(); }

  V* TryGet(std::string_view key) {
    auto it = m_index.find(std::string(key));
    return it == m_index.end() ? nullptr : &m_entries[it->second].second;
  }
  const V* TryGet(std::string_view key) const {
    auto it = m_index.find(std::string(key));
    return it == m_index.end() ? nullptr : &m_entries[it->second].second;
  }

  // Adds or replaces (a replaced entry keeps its place).
  void Set(const std::string& key, V value) {
    auto it = m_index.find(key);
    if (it != m_index.end()) {
      m_entries[it->second].second = std::move(value);
      return;
    }
    m_index.emplace(key, m_entries.size());
    m_entries.emplace_back(key, std::move(value));
  }
  // Adds only when the key is new; false when it was present.
  bool Add(const std::string& key, V value) {
    if (ContainsKey(key)) return false;
    Set(key, std::move(value));
    return true;
  }
  bool Remove(std::string_view key) {
    auto it = m_index.find(std::string(key));
    if (it == m_index.end()) return false;
    size_t pos = it->second;
    m_index.erase(it);
    m_entries.erase(m_entries.begin() + static_cast<std::ptrdiff_t>(pos));
    for (auto& [k, i] : m_index)
      if (i > pos) --i;
    return true;
  }
  void Clear() {
    m_entries.clear();
    m_index.clear();
  }

  auto begin() { return m_entries.begin(); }
  auto end() { return m_entries.end(); }
  auto begin() const { return m_entries.begin(); }
  auto end() const { return m_entries.end(); }
  const std::vector<Entry>& Entries() const { return m_entries; }

 private:
  std::vector<Entry> m_entries;
  std::unordered_map<std::string, size_t> m_index;
};

}  // namespace Rindle::Model
