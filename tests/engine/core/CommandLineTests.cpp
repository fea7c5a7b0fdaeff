/*
 * Covers the program's input from the outside in two ways. The first tests call ParseCommandLine
 * and InputScript::Parse directly with tables of good and bad text, and check both the result and
 * a fragment of the error message. The later ones run the built executable as a child process and
 * check its exit code and the files it leaves. Those tests work in a temporary folder named after
 * the process id and remove it at the end.
 */
#include <sys/wait.h>

#include <cstdlib>
#include <fstream>

#include "KernelFixture.h"
#include "engine/prefs/PlayerPrefs.h"

namespace engine::test {
namespace {

// Splits at spaces only, with no quoting. Runs of spaces give no empty arguments, and an empty
// line gives an empty list, which stands for a start without options.
std::vector<std::string> Split(const std::string& line) {
  std::vector<std::string> out;
  std::string cur;
  for (char c : line) {
    if (c == ' ') {
      if (!cur.empty()) out.push_back(cur);
      cur.clear();
    } else {
      cur += c;
    }
  }
  if (!cur.empty()) out.push_back(cur);
  return out;
}

TEST(CommandLineTest, ArgumentsAreParsedOrRefusedWithAReason) {
  struct Case {
    const char* line;
    ParseResult result;
    // Looked for in the message only when the result is Error; the other rows leave it empty.
    const char* errorPart;
  };
  // The refused rows sit close to valid input: 4294967296 is one more than 32 bits can hold,
  // "100x" lacks a height, and "--frames 10 --seconds 2" combines two options that are each valid
  // alone.
  const Case cases[] = {
      {"", ParseResult::Ok, ""},
      {"--headless --frames 120", ParseResult::Ok, ""},
      {"--headless --seconds=2.5 --lang en --platform ios --seed 7 --size 1280x720", ParseResult::Ok, ""},
      {"--data-dir /tmp/d --input in.json --screenshot s.png --dump-prefs p.json --trace t.jsonl",
       ParseResult::Ok, ""},
      {"--help", ParseResult::Help, ""},
      {"--bogus", ParseResult::Error, "unknown argument"},
      {"--frames", ParseResult::Error, "needs a value"},
      {"--frames -3", ParseResult::Error, "--frames"},
      {"--frames ten", ParseResult::Error, "--frames"},
      {"--seconds abc", ParseResult::Error, "--seconds"},
      {"--seconds inf", ParseResult::Error, "--seconds"},
      {"--frames 10 --seconds 2", ParseResult::Error, "together"},
      {"--lang fr", ParseResult::Error, "--lang"},
      {"--platform windows", ParseResult::Error, "--platform"},
      {"--seed -1", ParseResult::Error, "--seed"},
      {"--seed 4294967296", ParseResult::Error, "--seed"},
      {"--size 1920", ParseResult::Error, "--size"},
      {"--size 0x100", ParseResult::Error, "--size"},
      {"--size 100x", ParseResult::Error, "--size"},
      {"--headless=yes", ParseResult::Error, "takes no value"},
      {"--trace=", ParseResult::Error, "file name"},
      {"stray", ParseResult::Error, "unknown argument"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    // Fresh options for each row, so that nothing carries over from the one before.
    AppOptions o;
    std::string error;
    EXPECT_EQ(ParseCommandLine(Split(c.line), o, error), c.result);
    if (c.result == ParseResult::Error) {
      EXPECT_NE(error.find(c.errorPart), std::string::npos) << error;
    }
  }
  // The table checks only the verdict; this second pass checks that the values reach their fields,
  // in both the "--name value" and the "--name=value" form.
  AppOptions o;
  std::string error;
  ASSERT_EQ(ParseCommandLine(Split("--headless --seconds=2.5 --lang en --platform ios --seed 7 --size 1280x720"), o,
                             error),
            ParseResult::Ok);
  EXPECT_TRUE(o.headless);
  EXPECT_DOUBLE_EQ(*o.seconds, 2.5);
  EXPECT_EQ(o.lang, "en");
  EXPECT_EQ(o.platform, "ios");
  EXPECT_EQ(*o.seed, 7u);
  EXPECT_EQ(o.width, 1280);
  EXPECT_EQ(o.height, 720);
  // Parsing into the same object has to restore the defaults: platform goes from "ios" back to
  // "android" and width from 1280 back to 1920.
  ASSERT_EQ(ParseCommandLine({}, o, error), ParseResult::Ok);
  EXPECT_EQ(o.platform, "android");
  EXPECT_EQ(o.width, 1920);
}

TEST(InputScriptTest, StepsAreValidated) {
  std::string error;
  // A drag can be written in two ways: as an object that holds its own points, or as "drag": true
  // with "from" and "to" beside it. The fourth step uses the second form and gives no duration, so
  // it gets the default.
  auto script = InputScript::Parse(R"([
    {"at": 0.5, "tap": [960, 540]},
    {"at": 1, "scene": "Map", "down": [10, 20], "finger": 2},
    {"at": 1.2, "drag": {"from": [0, 0], "to": [100, 0], "duration": 0.25}},
    {"at": 1.5, "from": [1, 1], "to": [2, 2], "drag": true},
    {"at": 2, "key": "back"},
    {"at": 3, "tapObject": "Canvas/Start"},
    {"at": 4, "dragObject": "Apple", "toObject": "Plate"}
  ])", &error);
  ASSERT_TRUE(script) << error;
  ASSERT_EQ(script->steps.size(), 7u);
  EXPECT_EQ(script->steps[0].action, InputAction::Tap);
  EXPECT_EQ(script->steps[0].point, Vector2(960, 540));
  EXPECT_EQ(script->steps[1].scene, "Map");
  EXPECT_EQ(script->steps[1].finger, 2);
  EXPECT_DOUBLE_EQ(script->steps[2].duration, 0.25);
  EXPECT_EQ(script->steps[3].to, Vector2(2, 2));
  EXPECT_DOUBLE_EQ(script->steps[3].duration, InputScript::kDefaultDragDuration);
  EXPECT_EQ(script->steps[5].object, "Canvas/Start");
  EXPECT_EQ(script->steps[6].toObject, "Plate");

  // Each pair is a script and a fragment its error must contain. Steps are counted from 1 in
  // messages, so a fault in the second entry has to say "step 2".
  const std::pair<const char*, const char*> bad[] = {
      {"{}", "array"},
      {"[1]", "step 1"},
      {R"([{"tap": [1, 2]}])", "\"at\""},
      {R"([{"at": -1, "tap": [1, 2]}])", "negative"},
      {R"([{"at": 0}])", "no action"},
      {R"([{"at": 0, "tap": [1, 2], "up": [1, 2]}])", "both"},
      {R"([{"at": 0, "tap": [1]}])", "point"},
      {R"([{"at": 0, "key": "home"}])", "back"},
      {R"([{"at": 0, "drag": {"from": [0, 0]}}])", "\"to\""},
      {R"([{"at": 0, "dragObject": "A"}])", "exactly one"},
      {R"([{"at": 0, "tap": [1, 2], "finger": 10}])", "finger"},
      {R"([{"at": 0, "tap": [1, 2]}, {"at": 1, "tapObject": ""}])", "step 2"},
      {"[", "JSON"},
  };
  for (const auto& [text, part] : bad) {
    SCOPED_TRACE(text);
    std::string why;
    EXPECT_FALSE(InputScript::Parse(text, &why));
    EXPECT_NE(why.find(part), std::string::npos) << why;
  }
}

// Runs the executable through the shell with its output discarded. The arguments are pasted in
// unquoted, so paths must not contain spaces. A status that is not a normal exit becomes -1, which
// matches no expected code.
int RunBinary(const std::string& args) {
  std::string cmd = std::string(SCHOOLTOWN_BINARY) + " " + args + " >/dev/null 2>&1";
  int status = std::system(cmd.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The codes tell the causes apart: 0 for success or help, 2 for a command line or input script
// that is refused, and 1 for a trace file that cannot be written.
TEST(ExecutableTest, ExitCodes) {
  auto dir = std::filesystem::temp_directory_path() / ("schooltown_cli_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  // "back" is the accepted key name, so this file is valid JSON but an invalid script.
  std::ofstream(dir / "bad.json") << R"([{"at": 0, "key": "home"}])";
  std::ofstream(dir / "good.json") << R"([{"at": 0, "key": "back"}])";
  EXPECT_EQ(RunBinary("--help"), 0);
  EXPECT_EQ(RunBinary("--frames"), 2);
  EXPECT_EQ(RunBinary("--headless --lang de"), 2);
  EXPECT_EQ(RunBinary("--headless --frames 1 --input " + (dir / "missing.json").string()), 2);
  EXPECT_EQ(RunBinary("--headless --frames 1 --input " + (dir / "bad.json").string()), 2);
  auto trace = dir / "trace.jsonl";
  auto prefs = dir / "prefs.json";
  EXPECT_EQ(RunBinary("--headless --frames 3 --data-dir " + (dir / "data").string() + " --input " +
                      (dir / "good.json").string() + " --trace " + trace.string() + " --dump-prefs " + prefs.string()),
            0);
  EXPECT_TRUE(std::filesystem::exists(prefs));
  // The options are well formed here, but the trace's folder does not exist, so the code is 1 and
  // not 2.
  EXPECT_EQ(RunBinary("--headless --frames 1 --data-dir " + (dir / "data").string() + " --trace " +
                      (dir / "no/such/dir/t.jsonl").string()),
            1);
  std::ifstream in(trace);
  std::string line;
  bool sawScene = false;
  while (std::getline(in, line)) {
    // Each event is one line of JSON, so both fragments must be on the same line to prove that the
    // Logo scene was recorded.
    if (line.find("\"kind\":\"scene\"") != std::string::npos && line.find("\"name\":\"Logo\"") != std::string::npos) {
      sawScene = true;
    }
  }
  EXPECT_TRUE(sawScene);
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace engine::test

namespace engine::test {
namespace {

// An output named like the store's own files would overwrite the store at exit: refused with
// code 2 before anything runs, whichever way the path is spelled, and the store is untouched.
TEST(ExecutableTest, OutputsThatNameTheStoreAreRefused) {
  auto dir = std::filesystem::temp_directory_path() / ("schooltown_cli_store_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir / "data");
  // Puts a known value in the store and closes it before any child process starts, so the check at
  // the end reads what is on disk.
  ASSERT_TRUE(PlayerPrefs::Open(dir / "data"));
  PlayerPrefs::SetString("kept", "yes");
  PlayerPrefs::Close();
  const std::string data = (dir / "data").string();
  // The second spelling is a different string for the same file, so comparing plain text would
  // miss it. The -wal and -shm names are the side files SQLite keeps next to a database.
  const std::string spellings[] = {data + "/prefs.sqlite", data + "/../data/prefs.sqlite", data + "/prefs.sqlite-wal",
                                   data + "/prefs.sqlite-shm"};
  // Three options times four spellings make twelve runs, each of which must end with code 2.
  for (const char* option : {"--dump-prefs", "--screenshot", "--trace"}) {
    for (const std::string& path : spellings) {
      SCOPED_TRACE(std::string(option) + " " + path);
      EXPECT_EQ(RunBinary("--headless --frames 1 --data-dir " + data + " " + option + " " + path), 2);
    }
  }
  AppOptions o;
  std::string error;
  EXPECT_EQ(ParseCommandLine({"--data-dir", data, "--dump-prefs", data + "/prefs.sqlite"}, o, error),
            ParseResult::Error);
  EXPECT_NE(error.find("store"), std::string::npos) << error;
  // Only the store's own names are refused; another file in the same folder is allowed.
  EXPECT_EQ(ParseCommandLine({"--data-dir", data, "--dump-prefs", data + "/prefs.json"}, o, error), ParseResult::Ok);
  ASSERT_TRUE(PlayerPrefs::Open(dir / "data"));
  EXPECT_EQ(PlayerPrefs::GetString("kept"), "yes");
  PlayerPrefs::Close();
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace engine::test
