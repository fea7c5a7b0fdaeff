/*
 * Expands the loading-screen slot plan into a list of items by position. Parse turns the info
 * lines into items and takes the running app's own key out of both groups; GetList then draws keys
 * from each group and places the matching items. Parse has to run first, because with an empty
 * items map GetList returns only blank entries. The draw is repeated on each GetList call, so
 * results can differ.
 */
#include "PromoIconManager/PromoLoadingData.h"

#include <algorithm>

#include "engine/platform/Platform.h"
#include "engine/platform/Random.h"

namespace DorvoFMK {

namespace {

// Empty parts are kept, so "a##p#n" gives four fields with an empty second one, and a text without
// the separator comes back as one part.
std::vector<std::string> Split(const std::string& text, char separator) {
  std::vector<std::string> parts;
  size_t start = 0;
  while (true) {
    size_t at = text.find(separator, start);
    parts.push_back(text.substr(start, at == std::string::npos ? std::string::npos : at - start));
    if (at == std::string::npos) break;
    start = at + 1;
  }
  return parts;
}

void EraseFirst(std::vector<std::string>& list, const std::string& key) {
  auto it = std::find(list.begin(), list.end(), key);
  if (it != list.end()) list.erase(it);
}

}  // namespace

void PromoBrandInfo::RemoveSelf(const std::string& key) {
  EraseFirst(high, key);
  EraseFirst(random, key);
}

std::vector<std::string> PromoBrandInfo::Get() const {
  std::vector<std::string> result;
  std::vector<std::string> pool = random;
  if (!high.empty()) {
    const int chosen = engine::Random::Range(0, static_cast<int>(high.size()));
    result.push_back(high[static_cast<size_t>(chosen)]);
    pool.insert(pool.end(), high.begin(), high.end());
    // The chosen key leaves the pool so that it is not drawn again. With high {a, b}, random {c}
    // and b chosen, the pool is left with c and a.
    EraseFirst(pool, result.front());
  }
  for (size_t i = pool.size(); i > 1; --i) {
    const int j = engine::Random::Range(0, static_cast<int>(i));
    std::swap(pool[i - 1], pool[static_cast<size_t>(j)]);
  }
  // The comparison keeps the unsigned subtraction from wrapping when slot is empty but high
  // already gave a key.
  const size_t wanted = slot.size() > result.size() ? slot.size() - result.size() : 0;
  const size_t take = std::min(wanted, pool.size());
  result.insert(result.end(), pool.begin(), pool.begin() + static_cast<std::ptrdiff_t>(take));
  return result;
}

void PromoLoadingData::Parse() {
  items.clear();
  std::string ownKey;
  bool ownFound = false;
  const std::string identifier = engine::Platform::identifier();
  for (const auto& line : info) {
    auto fields = Split(line, '#');
    if (fields.size() < 4) continue;  // not an app line
    PromoItemData item;
    item.name = fields[3];
    item.packageName = fields[2];
    item.iconUri = base_url + fields[0] + ".png";
    item.link = "market://details?id=" + fields[2];
    if (fields[2] == identifier) {
      ownKey = fields[0];
      ownFound = true;
    }
    // A later line with the same key replaces the earlier item.
    items[fields[0]] = std::move(item);
  }
  if (ownFound) {
    brand1.RemoveSelf(ownKey);
    brand2.RemoveSelf(ownKey);
  }
}

std::vector<PromoItemData> PromoLoadingData::GetList() const {
  std::vector<PromoItemData> result(brand1.slot.size() + brand2.slot.size());
  for (const PromoBrandInfo* brand : {&brand1, &brand2}) {
    auto keys = brand->Get();
    for (size_t i = 0; i < keys.size() && i < brand->slot.size(); ++i) {
      const int position = brand->slot[i];
      if (position < 0 || static_cast<size_t>(position) >= result.size()) continue;
      auto it = items.find(keys[i]);
      if (it != items.end()) result[static_cast<size_t>(position)] = it->second;
    }
  }
  return result;
}

}  // namespace DorvoFMK
