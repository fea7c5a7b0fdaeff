/*
 * Configures the desktop fakes from one JSON script. ApplyScript first has Plan parse the whole
 * script into a list of steps, and runs them only if nothing threw, so a mistake in a late section
 * leaves the earlier ones unapplied too. The small parsers check types and carry the path of the
 * value along, so an error names its exact place. Each section is optional. Apart from dialogs, a
 * section looks up its SDK object when its step runs and is skipped with a warning if that object
 * is not the fake.
 */
#include "sdk/Script.h"

#include <functional>
#include <optional>
#include <stdexcept>
#include <vector>

#include "engine/log/Log.h"
#include "sdk/Dialogs.h"
#include "sdk/FakeAnalytics.h"
#include "sdk/FakeAppManagerPlugin.h"
#include "sdk/FakeConsent.h"
#include "sdk/FakeMobileAds.h"

namespace sdk {
namespace {

using json = nlohmann::json;

struct ScriptError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// The path leads the message, as in "ads.initDelay: expected a number of seconds".
void Expect(bool ok, const std::string& path, const char* what) {
  if (!ok) throw ScriptError(path + ": " + what);
}

// Null means the key is absent. A key whose value is JSON null is present, so it goes on to the
// type check and fails there. The pointer is good only while the script object lives.
const json* Member(const json& object, const char* key) {
  auto it = object.find(key);
  return it == object.end() ? nullptr : &*it;
}

// Whole numbers pass as well as decimals, and so do negative ones: an autoClose of -1 turns
// automatic closing off.
double Seconds(const json& v, const std::string& path) {
  Expect(v.is_number(), path, "expected a number of seconds");
  return v.get<double>();
}

bool Bool(const json& v, const std::string& path) {
  Expect(v.is_boolean(), path, "expected true or false");
  return v.get<bool>();
}

std::string Text(const json& v, const std::string& path) {
  Expect(v.is_string(), path, "expected a text");
  return v.get<std::string>();
}

// Rejects unknown keys so that a misspelt setting is reported rather than silently ignored: "laod"
// under ads gives "ads.laod: unknown key".
void CheckKeys(const json& object, const std::string& path, std::initializer_list<const char*> known) {
  Expect(object.is_object(), path, "expected an object");
  for (auto it = object.begin(); it != object.end(); ++it) {
    bool found = false;
    for (const char* k : known) found = found || it.key() == k;
    Expect(found, path + "." + it.key(), "unknown key");
  }
}

// Keys that are absent keep the value from base. With {"delay": 2} as ads.load and {"fill": false}
// for a unit, that unit fails its loads after 2 seconds.
LoadScript ParseLoad(const json& v, const std::string& path, LoadScript base) {
  CheckKeys(v, path, {"fill", "delay", "hold", "error"});
  if (auto* m = Member(v, "fill")) base.fill = Bool(*m, path + ".fill");
  if (auto* m = Member(v, "delay")) base.delaySeconds = Seconds(*m, path + ".delay");
  if (auto* m = Member(v, "hold")) base.hold = Bool(*m, path + ".hold");
  // Replaces the message alone; the error's code and domain stay as in base.
  if (auto* m = Member(v, "error")) base.error.message = Text(*m, path + ".error");
  return base;
}

// Has no base to inherit from, unlike ParseLoad: absent keys take the ShowScript defaults.
ShowScript ParseShow(const json& v, const std::string& path) {
  CheckKeys(v, path, {"failToShow", "error", "earnReward", "rewardAfter"});
  ShowScript s;
  if (auto* m = Member(v, "failToShow")) s.failToShow = Bool(*m, path + ".failToShow");
  if (auto* m = Member(v, "error")) s.error.message = Text(*m, path + ".error");
  if (auto* m = Member(v, "earnReward")) s.earnReward = Bool(*m, path + ".earnReward");
  if (auto* m = Member(v, "rewardAfter")) s.rewardAfterSeconds = Seconds(*m, path + ".rewardAfter");
  return s;
}

// The match is exact, so "required" in lower case is an error.
ConsentStatus ParseStatus(const json& v, const std::string& path) {
  std::string t = Text(v, path);
  if (t == "Unknown") return ConsentStatus::Unknown;
  if (t == "NotRequired") return ConsentStatus::NotRequired;
  if (t == "Required") return ConsentStatus::Required;
  if (t == "Obtained") return ConsentStatus::Obtained;
  throw ScriptError(path + ": expected Unknown, NotRequired, Required or Obtained");
}

PrivacyOptionsRequirementStatus ParsePrivacy(const json& v, const std::string& path) {
  std::string t = Text(v, path);
  if (t == "Unknown") return PrivacyOptionsRequirementStatus::Unknown;
  if (t == "NotRequired") return PrivacyOptionsRequirementStatus::NotRequired;
  if (t == "Required") return PrivacyOptionsRequirementStatus::Required;
  throw ScriptError(path + ": expected Unknown, NotRequired or Required");
}

DependencyStatus ParseDependency(const json& v, const std::string& path) {
  std::string t = Text(v, path);
  // Compares with ToString, so the accepted spellings follow that function; a new status must be
  // added to this list as well to be usable in scripts.
  for (auto s : {DependencyStatus::Available, DependencyStatus::UnavailableDisabled,
                 DependencyStatus::UnavailableInvalid, DependencyStatus::UnavailableMissing,
                 DependencyStatus::UnavailablePermission, DependencyStatus::UnavailableUpdaterequired,
                 DependencyStatus::UnavailableUpdating, DependencyStatus::UnavailableOther})
    if (t == ToString(s)) return s;
  throw ScriptError(path + ": unknown dependency status");
}

// Takes a short or a long form: 1 picks the button at position 1, "OK" picks by text, and an
// object can add a delay to either.
DialogAnswer ParseAnswer(const json& v, const std::string& path) {
  DialogAnswer a;
  // A non-negative integer may be stored as signed when the JSON was built in code, so both kinds
  // are accepted. Values such as -1 or 1.5 fall through to the number error below.
  if (v.is_number_unsigned() || (v.is_number_integer() && v.get<long long>() >= 0)) {
    a.button = v.get<std::size_t>();
  } else if (v.is_string()) {
    a.buttonText = v.get<std::string>();
  } else if (v.is_number()) {
    throw ScriptError(path + ": expected a button position (0 or more)");
  } else {
    CheckKeys(v, path, {"button", "text", "delay"});
    if (auto* m = Member(v, "button")) {
      Expect(m->is_number_integer() && m->get<long long>() >= 0, path + ".button", "expected a button position");
      a.button = m->get<std::size_t>();
    }
    if (auto* m = Member(v, "text")) a.buttonText = Text(*m, path + ".text");
    if (auto* m = Member(v, "delay")) a.delaySeconds = Seconds(*m, path + ".delay");
  }
  return a;
}

// Checks everything, collecting what to do; nothing is applied until the whole script passed.
std::vector<std::function<void()>> Plan(const json& script) {
  // The steps capture parsed values by copy, so they don't depend on the locals here or on the
  // JSON.
  std::vector<std::function<void()>> steps;
  CheckKeys(script, "script", {"ads", "consent", "analytics", "dialogs", "appManager"});

  if (auto* ads = Member(script, "ads")) {
    CheckKeys(*ads, "ads", {"initDelay", "autoClose", "load", "units", "queue"});
    // Left empty when the key is absent, so the step leaves that setting of the fake as it was.
    std::optional<double> initDelay, autoClose;
    std::optional<LoadScript> load;
    std::vector<std::pair<std::string, LoadScript>> unitLoads, queued;
    std::vector<std::pair<std::string, ShowScript>> unitShows;
    if (auto* m = Member(*ads, "initDelay")) initDelay = Seconds(*m, "ads.initDelay");
    if (auto* m = Member(*ads, "autoClose")) autoClose = Seconds(*m, "ads.autoClose");
    if (auto* m = Member(*ads, "load")) load = ParseLoad(*m, "ads.load", LoadScript{});
    // Units and queue entries both start from ads.load, or from the LoadScript defaults without
    // it.
    const LoadScript base = load.value_or(LoadScript{});
    if (auto* units = Member(*ads, "units")) {
      Expect(units->is_object(), "ads.units", "expected an object");
      for (auto it = units->begin(); it != units->end(); ++it) {
        std::string path = "ads.units." + it.key();
        CheckKeys(*it, path, {"load", "show"});
        if (auto* m = Member(*it, "load")) unitLoads.emplace_back(it.key(), ParseLoad(*m, path + ".load", base));
        if (auto* m = Member(*it, "show")) unitShows.emplace_back(it.key(), ParseShow(*m, path + ".show"));
      }
    }
    if (auto* queue = Member(*ads, "queue")) {
      Expect(queue->is_object(), "ads.queue", "expected an object");
      for (auto it = queue->begin(); it != queue->end(); ++it) {
        Expect(it->is_array(), "ads.queue." + it.key(), "expected a list");
        for (std::size_t i = 0; i < it->size(); ++i)
          queued.emplace_back(it.key(), ParseLoad((*it)[i], "ads.queue." + it.key() + "[" + std::to_string(i) + "]", base));
      }
    }
    // MobileAds is called when the step runs, not during parsing, so a rejected script never
    // reaches it.
    steps.push_back([=] {
      auto fake = std::dynamic_pointer_cast<FakeMobileAds>(MobileAds());
      if (!fake) {
        engine::Log::Warning("sdk script: the ads SDK is not the desktop fake; \"ads\" skipped");
        return;
      }
      if (initDelay) fake->SetInitializeDelay(*initDelay);
      if (autoClose) fake->SetAutoCloseSeconds(*autoClose);
      if (load) fake->SetDefaultLoad(*load);
      for (const auto& [unit, s] : unitLoads) fake->ScriptLoad(unit, s);
      for (const auto& [unit, s] : unitShows) fake->ScriptShow(unit, s);
      // Queue entries are added to those already waiting, so applying the same script twice queues
      // them twice.
      for (const auto& [unit, s] : queued) fake->QueueLoad(unit, s);
    });
  }

  if (auto* consent = Member(script, "consent")) {
    CheckKeys(*consent, "consent", {"delay", "updateError", "status", "privacy", "formError", "stored"});
    // Handed over whole by the step: an absent key sends the ConsentScript default instead of
    // keeping an earlier setting.
    ConsentScript cs;
    std::optional<ConsentStatus> stored;
    if (auto* m = Member(*consent, "delay")) cs.delaySeconds = Seconds(*m, "consent.delay");
    if (auto* m = Member(*consent, "updateError")) cs.updateError = FormError{1, Text(*m, "consent.updateError")};
    if (auto* m = Member(*consent, "status")) cs.statusAfterUpdate = ParseStatus(*m, "consent.status");
    if (auto* m = Member(*consent, "privacy")) cs.privacyAfterUpdate = ParsePrivacy(*m, "consent.privacy");
    if (auto* m = Member(*consent, "formError")) cs.formError = FormError{2, Text(*m, "consent.formError")};
    if (auto* m = Member(*consent, "stored")) stored = ParseStatus(*m, "consent.stored");
    steps.push_back([=] {
      auto fake = std::dynamic_pointer_cast<FakeConsent>(Consent());
      if (!fake) {
        engine::Log::Warning("sdk script: the consent SDK is not the desktop fake; \"consent\" skipped");
        return;
      }
      fake->SetScript(cs);
      // The stored status is paired with the same privacy value that the update will report.
      if (stored) fake->SetStored(*stored, cs.privacyAfterUpdate);
    });
  }

  if (auto* analytics = Member(script, "analytics")) {
    CheckKeys(*analytics, "analytics", {"dependency", "delay"});
    // Used when the key is absent, so even an empty analytics object sets the result to Available
    // after 0.02 seconds.
    DependencyStatus status = DependencyStatus::Available;
    double delay = 0.02;
    if (auto* m = Member(*analytics, "dependency")) status = ParseDependency(*m, "analytics.dependency");
    if (auto* m = Member(*analytics, "delay")) delay = Seconds(*m, "analytics.delay");
    steps.push_back([=] {
      auto fake = std::dynamic_pointer_cast<FakeAnalytics>(Analytics());
      if (!fake) {
        engine::Log::Warning("sdk script: the analytics SDK is not the desktop fake; \"analytics\" skipped");
        return;
      }
      fake->SetDependencyResult(status, delay);
    });
  }

  if (auto* dialogs = Member(script, "dialogs")) {
    CheckKeys(*dialogs, "dialogs", {"defaultDelay", "answers"});
    std::optional<double> defaultDelay;
    std::vector<DialogAnswer> answers;
    if (auto* m = Member(*dialogs, "defaultDelay")) defaultDelay = Seconds(*m, "dialogs.defaultDelay");
    if (auto* m = Member(*dialogs, "answers")) {
      Expect(m->is_array(), "dialogs.answers", "expected a list");
      for (std::size_t i = 0; i < m->size(); ++i)
        answers.push_back(ParseAnswer((*m)[i], "dialogs.answers[" + std::to_string(i) + "]"));
    }
    // Dialogs is called directly, so no check for a fake is needed. Answers are pushed in the
    // order of the list.
    steps.push_back([=] {
      if (defaultDelay) Dialogs::SetDefaultAnswerDelay(*defaultDelay);
      for (const auto& a : answers) Dialogs::PushAnswer(a);
    });
  }

  if (auto* app = Member(script, "appManager")) {
    CheckKeys(*app, "appManager", {"parentVerify", "parentVerifyDelay", "needLogin"});
    std::optional<bool> verify, needLogin;
    // Passed on only together with parentVerify; a delay given alone is checked but has no effect.
    double verifyDelay = 0.05;
    if (auto* m = Member(*app, "parentVerify")) verify = Bool(*m, "appManager.parentVerify");
    if (auto* m = Member(*app, "parentVerifyDelay")) verifyDelay = Seconds(*m, "appManager.parentVerifyDelay");
    if (auto* m = Member(*app, "needLogin")) needLogin = Bool(*m, "appManager.needLogin");
    steps.push_back([=] {
      auto fake = std::dynamic_pointer_cast<FakeAppManagerPlugin>(AppManagerPlugin());
      if (!fake) {
        engine::Log::Warning("sdk script: the app manager is not the desktop fake; \"appManager\" skipped");
        return;
      }
      if (verify) fake->SetParentVerifyResult(*verify, verifyDelay);
      if (needLogin) fake->SetNeedLogin(*needLogin);
    });
  }
  return steps;
}

}  // namespace

// Returns false, logs the reason and fills error, if given, when the script does not parse. True
// means it was accepted, even if a section was skipped with a warning.
bool ApplyScript(const nlohmann::json& script, std::string* error) {
  std::vector<std::function<void()>> steps;
  try {
    steps = Plan(script);
  } catch (const std::exception& e) {
    engine::Log::Error(std::string("sdk script: ") + e.what());
    if (error) *error = e.what();
    return false;
  }
  // Outside the try block, so an exception from a step goes to the caller, with the steps before
  // it already applied.
  for (auto& step : steps) step();
  return true;
}

}  // namespace sdk
