#pragma once
// The promotion server's address (scheme and host, optionally a port), shared by the feed,
// the cross-promotion configuration and the loading-screen list. It is a setting, empty by
// default: until someone sets it, no promotion request is sent at all, so a fresh install
// talks to nobody.
#include <initializer_list>
#include <string>
#include <string_view>

namespace DorvoFMK {

class PromoServer {
 public:
  // "" when unset.
  static const std::string& address();
  // Accepts "https://host[:port]" (and "http://" for hosts the HTTP client allows, i.e.
  // loopback test servers) with an optional trailing '/', which is dropped. An empty text
  // switches the requests off. Anything else is refused with an error log and changes nothing.
  static bool SetAddress(std::string_view address);
  static bool IsSet() { return !address().empty(); }

  // address + pathTemplate with {0}, {1}, ... replaced by `args` (each escaped for use in a
  // query); "" when no address is set.
  static std::string Request(std::string_view pathTemplate, std::initializer_list<std::string_view> args);
  // Unreserved characters (RFC 3986) stay, everything else becomes %XX.
  static std::string EscapeURL(std::string_view text);
  // A random number from 0 to 1 in its shortest text form ("0.4731", "1"), as the cache-busting
  // query value.
  static std::string RandomText();

  // Links handed out by the server are opened only when this holds: an https URL with a host,
  // or a store link ("market://", "itms-apps://"). Parsers blank any other link, so a tap on
  // such an app opens nothing.
  static bool IsOpenableLink(std::string_view link);
  // `link` when openable, else "" (with a warning naming it).
  static std::string SafeLink(std::string_view link);
};

}  // namespace DorvoFMK
