/*
 * Turns the program's argument list into an AppOptions value or an error message. ParseCommandLine
 * walks the arguments once, splits off an inline "=value", and hands numbers to small parsers that
 * accept a string just when the whole of it converts. Checks that involve two options wait until
 * the walk is over, so the order of options on the command line does not matter to them. The last
 * of these compares the output paths with the files of the preferences store, after resolving
 * links and relative parts.
 */
#include <charconv>
#include <cmath>
#include <filesystem>
#include <system_error>

#include "engine/core/Application.h"
#include "engine/io/Files.h"
#include "engine/prefs/PlayerPrefs.h"

namespace engine {

const char* UsageText() {
  // Nothing ties this text to the parser: a new option or a changed range needs an edit here as
  // well as in ParseCommandLine.
  return "usage: schooltown [--headless] [--data-dir D] [--frames N | --seconds S] [--input SCRIPT.json]\n"
         "                  [--screenshot OUT.png] [--dump-prefs OUT.json] [--trace OUT.jsonl]\n"
         "                  [--lang zh|en] [--platform android|ios] [--seed N] [--size WxH]\n"
         "\n"
         "  --headless          no window; fixed 1/60 s frames, as fast as possible\n"
         "  --data-dir D        folder for preferences and saved files\n"
         "                      (default $XDG_DATA_HOME/schooltown)\n"
         "  --frames N          stop after N frames\n"
         "  --seconds S         stop after S seconds of game time\n"
         "  --input SCRIPT      play a JSON script of touches and keys\n"
         "  --screenshot OUT    write the last frame as a PNG at exit\n"
         "  --dump-prefs OUT    write the whole preferences store as JSON at exit\n"
         "  --trace OUT         write scene changes, analytics, ad calls and errors as JSON lines\n"
         "  --lang zh|en        system language (default: from the locale)\n"
         "  --platform P        android (default) or ios\n"
         "  --seed N            seed of the random generators\n"
         "  --size WxH          screen size in pixels (default 1920x1080)\n"
         "  --help              print this text\n";
}

namespace {

// from_chars skips no spaces, takes no plus sign and reports overflow through ec. "12abc" stops at
// the 'a', leaves p short of the end and fails. With an unsigned T a minus sign is refused too, so
// "-1" is no seed.
template <class T>
bool ParseInt(const std::string& s, T& out) {
  if (s.empty()) return false;
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  return ec == std::errc() && p == s.data() + s.size();
}

// stod throws on text that is no number and on overflow, hence the catch. It also reads "inf" and
// "nan", which isfinite refuses. `used` exposes a tail: "1.5s" converts 3 of its 4 characters and
// fails.
bool ParseSeconds(const std::string& s, double& out) {
  if (s.empty()) return false;
  std::size_t used = 0;
  try {
    out = std::stod(s, &used);
  } catch (...) {
    return false;
  }
  return used == s.size() && std::isfinite(out);
}

namespace fs = std::filesystem;

// weakly_canonical follows links in the part of the path that exists and normalizes the rest, so
// an output that has not been written yet can be compared too. On an error the path is normalized
// as text instead of throwing.
fs::path Resolved(const fs::path& p) {
  std::error_code ec;
  fs::path abs = fs::absolute(p, ec);
  if (ec) return p.lexically_normal();
  fs::path canon = fs::weakly_canonical(abs, ec);
  return ec ? abs.lexically_normal() : canon;
}

// True when writing `out` would write over one of the preferences store's own files (the
// database, its log or its index), which the output would destroy at exit.
bool IsStoreFile(const fs::path& out, const fs::path& dataFolder) {
  const fs::path target = Resolved(out);
  for (const char* suffix : {"", "-wal", "-shm", "-journal"}) {
    fs::path store = dataFolder / (std::string(PlayerPrefs::kFileName) + suffix);
    if (Resolved(store) == target) return true;
    std::error_code ec;
    // Two different paths can lead to one file, for example through a hard link. equivalent
    // compares the files themselves, which needs both to exist.
    if (fs::exists(out, ec) && fs::exists(store, ec) && fs::equivalent(out, store, ec)) return true;
  }
  return false;
}

}  // namespace

ParseResult ParseCommandLine(const std::vector<std::string>& args, AppOptions& o, std::string& error) {
  // Starts from the defaults, so nothing the caller left in `o` survives. After an Error, `o` may
  // hold the options read so far.
  o = AppOptions();
  for (std::size_t i = 0; i < args.size(); ++i) {
    std::string arg = args[i];
    std::string value;
    bool hasInlineValue = false;
    if (arg.rfind("--", 0) == 0) {
      // Splits at the first '=', so "--input=a=b.json" gives the option "--input" and the value
      // "a=b.json".
      if (auto eq = arg.find('='); eq != std::string::npos) {
        value = arg.substr(eq + 1);
        arg = arg.substr(0, eq);
        hasInlineValue = true;
      }
    }
    auto flag = [&]() {
      if (hasInlineValue) {
        error = arg + " takes no value";
        return false;
      }
      return true;
    };
    auto need = [&]() {
      if (hasInlineValue) return true;
      if (i + 1 >= args.size()) {
        error = arg + " needs a value";
        return false;
      }
      // Moves the loop's own index on, so the value is not read again as an option. It is taken as
      // it stands, even when it begins with dashes.
      value = args[++i];
      return true;
    };
    auto path = [&](std::string& into) {
      if (!need()) return false;
      if (value.empty()) {
        error = arg + " needs a file name";
        return false;
      }
      into = value;
      return true;
    };

    if (arg == "--help" || arg == "-h") {
      if (!flag()) return ParseResult::Error;
      // There is no return here: the remaining arguments are still checked, and a bad one after
      // --help gives Error, not Help.
      o.help = true;
    } else if (arg == "--headless") {
      if (!flag()) return ParseResult::Error;
      o.headless = true;
    } else if (arg == "--data-dir") {
      if (!path(o.dataDir)) return ParseResult::Error;
    } else if (arg == "--frames") {
      if (!need()) return ParseResult::Error;
      std::int64_t n = 0;
      if (!ParseInt(value, n) || n < 0) {
        error = "--frames needs a whole number of frames, not \"" + value + "\"";
        return ParseResult::Error;
      }
      o.frames = n;
    } else if (arg == "--seconds") {
      if (!need()) return ParseResult::Error;
      double s = 0;
      if (!ParseSeconds(value, s) || s < 0) {
        error = "--seconds needs a number of seconds, not \"" + value + "\"";
        return ParseResult::Error;
      }
      o.seconds = s;
    } else if (arg == "--input") {
      if (!path(o.inputScriptPath)) return ParseResult::Error;
    } else if (arg == "--screenshot") {
      if (!path(o.screenshotPath)) return ParseResult::Error;
    } else if (arg == "--dump-prefs") {
      if (!path(o.dumpPrefsPath)) return ParseResult::Error;
    } else if (arg == "--trace") {
      if (!path(o.tracePath)) return ParseResult::Error;
    } else if (arg == "--lang") {
      if (!need()) return ParseResult::Error;
      if (value != "zh" && value != "en") {
        error = "--lang must be zh or en, not \"" + value + "\"";
        return ParseResult::Error;
      }
      o.lang = value;
    } else if (arg == "--platform") {
      if (!need()) return ParseResult::Error;
      if (value != "android" && value != "ios") {
        error = "--platform must be android or ios, not \"" + value + "\"";
        return ParseResult::Error;
      }
      o.platform = value;
    } else if (arg == "--seed") {
      if (!need()) return ParseResult::Error;
      std::uint32_t seed = 0;
      if (!ParseInt(value, seed)) {
        error = "--seed needs a whole number from 0 to 4294967295, not \"" + value + "\"";
        return ParseResult::Error;
      }
      o.seed = seed;
    } else if (arg == "--size") {
      if (!need()) return ParseResult::Error;
      auto x = value.find('x');
      int w = 0, h = 0;
      // "1920x1080" splits at index 4 into 1920 and 1080, while "1920x1080x2" fails because
      // "1080x2" is no number. The npos test has to come first, since the substr calls rely on a
      // found 'x'. Each side must lie from 1 to 16384.
      if (x == std::string::npos || !ParseInt(value.substr(0, x), w) || !ParseInt(value.substr(x + 1), h) ||
          w <= 0 || h <= 0 || w > 16384 || h > 16384) {
        error = "--size needs WIDTHxHEIGHT in pixels (e.g. 1920x1080), not \"" + value + "\"";
        return ParseResult::Error;
      }
      o.width = w;
      o.height = h;
    } else {
      error = "unknown argument \"" + args[i] + "\"";
      return ParseResult::Error;
    }
  }
  if (o.frames && o.seconds) {
    error = "--frames and --seconds cannot be used together";
    return ParseResult::Error;
  }
  // Worked out after the loop because --data-dir may follow the output options that are checked
  // against it.
  const fs::path dataFolder = o.dataDir.empty() ? Files::DefaultDataFolder() : fs::path(o.dataDir);
  // The first pair is spelled out to give the list its element type; the other braces convert to
  // it.
  for (auto [option, path] : {std::pair<const char*, const std::string*>{"--dump-prefs", &o.dumpPrefsPath},
                              {"--screenshot", &o.screenshotPath},
                              {"--trace", &o.tracePath}}) {
    if (!path->empty() && IsStoreFile(*path, dataFolder)) {
      error = std::string(option) + " names the preferences store's own file (" + *path +
              "); writing it would destroy the store";
      return ParseResult::Error;
    }
  }
  return o.help ? ParseResult::Help : ParseResult::Ok;
}

}  // namespace engine
