/*
 * Turns a server answer into the configuration the pages read. The text becomes a temporary
 * record, which is checked, given absolute icon URLs and page lists, and only then moved over the
 * kept one. Parsing also queues the first icons with the manager, so they can be loading before a
 * page asks for them.
 */
#include "CPNS/Config.h"
#include "engine/io/JsonText.h"

#include <exception>

#include "CPNS/CPManager.h"
#include "PromoIconManager/JsonFields.h"
#include "PromoIconManager/PromoServer.h"
#include "engine/log/Log.h"

namespace CPNS {

namespace {

using DorvoFMK::detail::Json;

void ReadItem(const Json& j, Config::GameItem& item) {
  DorvoFMK::detail::ReadText(j, "icon", item.icon);
  DorvoFMK::detail::ReadText(j, "link", item.link);
}

bool InRange(const std::vector<int>& positions, size_t count) {
  // With three games, positions 0 to 2 pass while -1 and 3 fail; an empty list passes.
  for (int p : positions) {
    if (p < 0 || static_cast<size_t>(p) >= count) return false;
  }
  return true;
}

void Absolute(const std::string& baseUrl, Config::GameItem& item) {
  item.icon = baseUrl + item.icon;
  item.link = DorvoFMK::PromoServer::SafeLink(item.link);
}

void AppendIcon(const std::string& url) {
  // Without a manager nothing is queued here, and the configuration is still accepted.
  if (CPManager* manager = CPManager::Instance()) manager->AppendIcon(url);
}

}  // namespace

std::optional<Config::ConfigData> Config::ConfigData::FromJson(std::string_view text, std::string* error) {
  namespace f = DorvoFMK::detail;
  try {
    Json root = engine::json::ParseOrThrow<Json>(text);
    f::ExpectObject(root, "configuration");
    ConfigData data;
    f::ReadText(root, "status", data.status);
    f::ReadText(root, "parentBtn", data.parentBtn);
    f::ReadText(root, "baseUrl", data.baseUrl);
    f::ReadText(root, "hoticon", data.hoticon);
    f::ReadObject(root, "rec", [&](const Json& j) { ReadItem(j, data.rec); });
    f::ReadInts(root, "reclist", data.reclist);
    f::ReadObject(root, "newGame", [&](const Json& j) { ReadItem(j, data.newGame); });
    f::ReadObject(root, "feature", [&](const Json& j) { ReadItem(j, data.feature); });
    f::ReadInts(root, "list", data.list);
    f::ReadObjects(root, "games", data.games, ReadItem);
    // Fields are read into a local record, so an exception part-way discards everything read so
    // far.
    return data;
  } catch (const std::exception& e) {
    if (error) *error = e.what();
    return std::nullopt;
  }
}

bool Config::ConfigData::Parse() {
  // Positions come from the server: check them all before anything is changed or queued.
  if (!InRange(reclist, games.size()) || !InRange(list, games.size())) return false;

  // Must run only once per record, as a second run would put baseUrl in front of the icon paths
  // again.
  Absolute(baseUrl, newGame);
  Absolute(baseUrl, feature);
  // An empty hoticon stays empty because the start page takes that to mean there is no hot icon.
  if (!hoticon.empty()) hoticon = baseUrl + hoticon;
  Absolute(baseUrl, rec);
  AppendIcon(rec.icon);
  if (!hoticon.empty()) AppendIcon(hoticon);
  for (auto& game : games) Absolute(baseUrl, game);

  startPageList.clear();
  // Entries are copied, so this has to follow the loop that makes the games absolute. A `reclist`
  // of [2, 0] gives games[2] and then games[0]; a repeated position gives a repeated tile.
  for (int i : reclist) startPageList.push_back(games[static_cast<size_t>(i)]);
  detailList.clear();
  for (int i : list) detailList.push_back(games[static_cast<size_t>(i)]);
  return true;
}

bool Config::Parse(const std::string& content) {
  if (content.empty()) return false;
  std::string error;
  auto data = ConfigData::FromJson(content, &error);
  if (!data) {
    engine::Log::Error("cross-promotion configuration not read: " + error);
    return false;
  }
  if (data->status == "off") {
    // Kept as it came (its icons stay relative, its lists underived): the pages read it as
    // switched off. The ready flag keeps its value and no notice is raised.
    engine::Log::Info("cross-promotion configuration is switched off");
    config = std::move(*data);
    return false;
  }
  if (!data->Parse()) {
    engine::Log::Error("cross-promotion configuration refused: a list position lies outside games");
    return false;
  }
  // The record and the flag are in place before the notice, since OnReady handlers read `config`
  // directly.
  config = std::move(*data);
  isReady = true;
  OnReady.Invoke();
  return true;
}

}  // namespace CPNS
