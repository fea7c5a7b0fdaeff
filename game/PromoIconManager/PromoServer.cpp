/*
 * Holds the promotion server's address for the whole process, builds request URLs from it and
 * decides which feed links may be opened. SetAddress checks a text completely before storing it,
 * so a refusal keeps the old address. Request starts from the stored address and passes each
 * argument it inserts through EscapeURL. SafeLink relies on IsOpenableLink for its verdict.
 */
#include "PromoIconManager/PromoServer.h"

#include <cctype>
#include <charconv>
#include <cstdio>

#include "engine/log/Log.h"
#include "engine/net/Http.h"
#include "engine/platform/Random.h"

namespace DorvoFMK {

namespace {
std::string& Address() {
  static std::string address;
  return address;
}
}  // namespace

const std::string& PromoServer::address() { return Address(); }

bool PromoServer::SetAddress(std::string_view address) {
  std::string value(address);
  if (value.empty()) {
    Address().clear();
    return true;
  }
  // Path templates bring their own leading slash. Just one slash is dropped here; a second one
  // would fail the host check below.
  if (!value.empty() && value.back() == '/') value.pop_back();
  auto refuse = [&](const std::string& why) {
    engine::Log::Error("promotion server address refused (" + why + "): " + std::string(address));
    return false;
  };
  const bool https = value.rfind("https://", 0) == 0;
  const bool http = value.rfind("http://", 0) == 0;
  if (!https && !http) return refuse("scheme must be https");
  const std::string host = value.substr(https ? 8 : 7);
  if (host.empty()) return refuse("no host");
  // Brackets and colons let IPv6 hosts and ports through, while '/', '?', '#' and '@' are refused,
  // so no path, query or user name can come along with the host.
  for (char c : host) {
    const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
                    c == '-' || c == ':' || c == '[' || c == ']';
    if (!ok) return refuse("only scheme, host and port");
  }
  std::string why;
  if (!engine::Http::IsAllowedUrl(value + "/", &why)) return refuse(why);
  Address() = value;
  return true;
}

std::string PromoServer::EscapeURL(std::string_view text) {
  static const char* hex = "0123456789ABCDEF";
  std::string out;
  // Read as unsigned, since a byte above 0x7F could be negative as a plain char and index hex out
  // of range. A space is 0x20 and becomes "%20".
  for (unsigned char c : text) {
    const bool unreserved = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                            c == '-' || c == '_' || c == '.' || c == '~';
    if (unreserved) {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += hex[c >> 4];
      out += hex[c & 15];
    }
  }
  return out;
}

std::string PromoServer::Request(std::string_view pathTemplate, std::initializer_list<std::string_view> args) {
  if (!IsSet()) return {};
  std::string out = address();
  for (size_t i = 0; i < pathTemplate.size(); ++i) {
    if (pathTemplate[i] == '{') {
      size_t close = pathTemplate.find('}', i);
      if (close != std::string_view::npos) {
        size_t index = 0;
        auto digits = pathTemplate.substr(i + 1, close - i - 1);
        auto [p, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), index);
        // The braces must hold nothing but a number that has an argument: with three arguments
        // "{1}" gives the second one, while "{7}" and "{x}" are copied unchanged. Inserted text is
        // not scanned again.
        if (ec == std::errc() && p == digits.data() + digits.size() && index < args.size()) {
          out += EscapeURL(*(args.begin() + index));
          i = close;
          continue;
        }
      }
    }
    out += pathTemplate[i];
  }
  return out;
}

std::string PromoServer::RandomText() {
  char buf[32];
  // to_chars ignores the locale, so the decimal separator stays a point.
  auto [p, ec] = std::to_chars(buf, buf + sizeof buf, engine::Random::value());
  return ec == std::errc() ? std::string(buf, p) : std::string("0");
}

bool PromoServer::IsOpenableLink(std::string_view link) {
  for (unsigned char c : link) {
    if (c <= 0x20 || c == 0x7f) return false;
  }
  // Gives what follows the scheme, or an empty view when the scheme differs or nothing follows.
  // Upper case in the link's scheme is accepted; the scheme passed in must be lower case.
  auto rest = [&](std::string_view scheme) -> std::string_view {
    if (link.size() <= scheme.size()) return {};
    for (size_t i = 0; i < scheme.size(); ++i) {
      if (std::tolower(static_cast<unsigned char>(link[i])) != scheme[i]) return {};
    }
    return link.substr(scheme.size());
  };
  if (auto r = rest("https://"); !r.empty()) return r.front() != '/' && r.front() != '?' && r.front() != '#';
  return !rest("market://").empty() || !rest("itms-apps://").empty();
}

std::string PromoServer::SafeLink(std::string_view link) {
  // An empty link passes through without a warning, as an app may have none.
  if (link.empty() || IsOpenableLink(link)) return std::string(link);
  engine::Log::Warning("promotion link dropped (only https and store links are opened): " + std::string(link));
  return {};
}

}  // namespace DorvoFMK
