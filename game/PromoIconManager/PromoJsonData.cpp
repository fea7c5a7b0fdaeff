/*
 * Turns the feed text into structs and derives the app list offered to the views. Both FromJson
 * functions go through Map, and the fuller feed reuses ReadSimple before it reads the nested
 * loading object. Parse is a separate step for the caller, since FromJson leaves games empty.
 */
#include "PromoIconManager/PromoJsonData.h"
#include "engine/io/JsonText.h"

#include <exception>

#include "PromoIconManager/JsonFields.h"
#include "PromoIconManager/PromoServer.h"

namespace DorvoFMK {

namespace {

using detail::Json;

void ReadSimple(const Json& root, SimplePromoJsonData& out) {
  detail::ReadText(root, "baseUrl", out.baseUrl);
  detail::ReadObjects(root, "apps", out.apps, [](const Json& j, PromoJsonGameItem& item) {
    detail::ReadText(j, "icon", item.icon);
    detail::ReadText(j, "link", item.link);
    detail::ReadText(j, "name", item.name);
  });
}

void ReadBrand(const Json& j, PromoBrandInfo& brand) {
  detail::ReadInts(j, "slot", brand.slot);
  detail::ReadTexts(j, "high", brand.high);
  detail::ReadTexts(j, "random", brand.random);
}

// Fills a fresh T and returns it only after the whole read went through, so a failure halfway
// hands out nothing partly filled. The exception's text goes to error when the caller passed one.
template <class T, class F>
std::optional<T> Map(std::string_view text, std::string* error, F&& read) {
  try {
    Json root = engine::json::ParseOrThrow<Json>(text);
    detail::ExpectObject(root, "feed");
    T out;
    read(root, out);
    return out;
  } catch (const std::exception& e) {
    if (error) *error = e.what();
    return std::nullopt;
  }
}

}  // namespace

void SimplePromoJsonData::Parse() {
  // Cleared first, so a second Parse rebuilds the list instead of adding to it.
  games.clear();
  games.reserve(apps.size());
  for (const auto& app : apps) {
    // A baseUrl "base/" and an icon "a.png" give "base/a.png". The last field, packageName, stays
    // empty here.
    games.push_back(PromoItemData{baseUrl + app.icon, PromoServer::SafeLink(app.link), app.name, {}});
  }
}

std::optional<SimplePromoJsonData> SimplePromoJsonData::FromJson(std::string_view text, std::string* error) {
  return Map<SimplePromoJsonData>(text, error, ReadSimple);
}

std::optional<PromoJsonData> PromoJsonData::FromJson(std::string_view text, std::string* error) {
  return Map<PromoJsonData>(text, error, [](const Json& root, PromoJsonData& out) {
    ReadSimple(root, out);
    detail::ReadObject(root, "loading", [&out](const Json& j) {
      detail::ReadText(j, "base_url", out.loading.base_url);
      detail::ReadTexts(j, "info", out.loading.info);
      detail::ReadObject(j, "brand1", [&out](const Json& b) { ReadBrand(b, out.loading.brand1); });
      detail::ReadObject(j, "brand2", [&out](const Json& b) { ReadBrand(b, out.loading.brand2); });
    });
  });
}

}  // namespace DorvoFMK
