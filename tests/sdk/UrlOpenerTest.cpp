/*
 * Checks which addresses CheckUrl accepts, and what DesktopUrlOpener does with them. An accepted
 * address yields a target, possibly rewritten, and a refused one yields a reason. OpenURL applies
 * the same kind of check before it consults the display check and the launcher, which the tests
 * replace with lambdas so that no browser starts. The last test calls SpawnDetached directly and
 * does start a process.
 */
#include <gtest/gtest.h>

#include "sdk/UrlOpener.h"

namespace {

struct UrlCase {
  const char* url;
  bool allowed;
  // Compared only for allowed entries; refused ones are checked for a non-empty reason instead.
  const char* target;  // expected target when allowed
};

const UrlCase kCases[] = {
    {"https://example.com/privacy?lang=zh", true, "https://example.com/privacy?lang=zh"},
    {"HTTPS://Example.com", true, "HTTPS://Example.com"},
    {"https://example.com:8443/a#b", true, "https://example.com:8443/a#b"},
    {"https://example.com/School%20Town", true, "https://example.com/School%20Town"},
    {"https://play.google.com/store/apps/details?id=com.a.b&showAllReviews=true", true,
     "https://play.google.com/store/apps/details?id=com.a.b&showAllReviews=true"},
    {"market://details?id=com.a.b", true, "https://play.google.com/store/apps/details?id=com.a.b"},
    {"market://details?id=com.a_b.c&showAllReviews=true", true,
     "https://play.google.com/store/apps/details?id=com.a_b.c&showAllReviews=true"},
    {"", false, ""},
    {"http://example.com", false, ""},
    {"file:///etc/passwd", false, ""},
    {"javascript:alert(1)", false, ""},
    {"itms-apps://itunes.apple.com/app/id1", false, ""},
    {"appmarket://details?id=com.a.b", false, ""},
    {"-https://example.com", false, ""},
    {"https://", false, ""},
    {"https:///path", false, ""},
    {"https://user@evil.com", false, ""},
    {"https://play.google.com@evil.com/x", false, ""},
    {"https://exa mple.com", false, ""},
    {"https://example.com/\n--new-window", false, ""},
    {"https://example.com/a;b`c", true, "https://example.com/a;b`c"},  // no shell: these are plain bytes
    {"https://ex_ample.com", false, ""},
    {"https://example.com:", false, ""},
    {"https://example.com:80a", false, ""},
    {"market://details?id=", false, ""},
    {"market://details?id=com..a", false, ""},
    {"market://details?id=com.a;rm", false, ""},
    {"market://search?q=pub:x", false, ""},
    {"market://details?ref=x&id=com.a", false, ""},
};

TEST(UrlOpener, AcceptsOnlyHttpsAndStorePages) {
  for (const auto& c : kCases) {
    sdk::UrlCheck check = sdk::CheckUrl(c.url);
    EXPECT_EQ(check.allowed, c.allowed) << c.url;
    if (c.allowed)
      EXPECT_EQ(check.target, c.target) << c.url;
    else
      EXPECT_FALSE(check.reason.empty()) << c.url;
  }
  // 20 characters of prefix plus 3000 make 3020, which is over the accepted length.
  EXPECT_FALSE(sdk::CheckUrl("https://example.com/" + std::string(3000, 'a')).allowed);
  // The explicit length of 22 keeps the zero byte and the "x" after it; without it the string
  // would end at the zero and be a valid address of 20 characters.
  EXPECT_FALSE(sdk::CheckUrl(std::string("https://example.com/\0x", 22)).allowed);
}

TEST(UrlOpener, StartsTheOpenerWithAnArgumentVectorOnlyWithADisplay) {
  sdk::DesktopUrlOpener opener;
  std::vector<std::vector<std::string>> launched;
  opener.SetLauncher([&](const std::vector<std::string>& argv) {
    launched.push_back(argv);
    return true;
  });
  bool display = true;
  // Captures the flag by reference, so changing it below affects the next OpenURL call.
  opener.SetDisplayCheck([&] { return display; });

  EXPECT_TRUE(opener.OpenURL("market://details?id=com.a.b"));
  EXPECT_FALSE(opener.OpenURL("file:///etc/passwd"));
  display = false;
  EXPECT_TRUE(opener.OpenURL("https://example.com"));  // accepted, only logged
  display = true;
  opener.SetLaunchEnabled(false);
  EXPECT_TRUE(opener.OpenURL("https://example.com"));

  // Of the four calls only the first reaches the launcher: the second is refused, the third has no
  // display and the fourth has launching disabled. All four are still recorded, in call order, so
  // index 1 is the refusal and index 2 the call without a display.
  ASSERT_EQ(launched.size(), 1u);
  EXPECT_EQ(launched[0], (std::vector<std::string>{"xdg-open", "https://play.google.com/store/apps/details?id=com.a.b"}));
  auto calls = opener.calls().Snapshot();
  ASSERT_EQ(calls.size(), 4u);
  EXPECT_EQ(calls[1].args["refused"], "scheme not allowed");
  EXPECT_EQ(calls[2].args["launched"], false);
}

TEST(UrlOpener, FailedLaunchIsReported) {
  sdk::DesktopUrlOpener opener;
  opener.SetDisplayCheck([] { return true; });
  opener.SetLauncher([](const std::vector<std::string>&) { return false; });
  // A launcher that fails makes OpenURL return false, whereas a missing display still counts as
  // accepted.
  EXPECT_FALSE(opener.OpenURL("https://example.com"));
}

TEST(UrlOpener, SpawnRunsAProgramWithoutAShell) {
  // "true" with an argument a shell would act on; it must simply run and exit.
  EXPECT_TRUE(sdk::DesktopUrlOpener::SpawnDetached({"true", "https://x/;touch /tmp/sdk-should-not-exist"}));
  // A program that cannot be started must be reported to the caller as false, and so must an empty
  // argument vector, which has no program name.
  EXPECT_FALSE(sdk::DesktopUrlOpener::SpawnDetached({"/nonexistent/xdg-open-for-test", "https://x"}));
  EXPECT_FALSE(sdk::DesktopUrlOpener::SpawnDetached({}));
}

}  // namespace
