/*
 * Imitates a consent service: an update learns whether consent is needed, a form obtains it, and a
 * second form covers privacy options. The three requests log themselves, wait for the scripted
 * delay and finish on the plugin thread, where they take their outcome from the script, log the
 * callback and call back. Status, privacy requirement and the updated flag are shared under
 * m_mutex. The usual order is Update, then the form, then a check of CanRequestAds.
 */
#include "sdk/FakeConsent.h"

namespace sdk {

template <>
std::shared_ptr<IConsent> MakeDefault<IConsent>() {
  return std::make_shared<FakeConsent>();
}

namespace {
const char* StatusName(ConsentStatus s) {
  switch (s) {
    case ConsentStatus::NotRequired: return "NotRequired";
    case ConsentStatus::Required: return "Required";
    case ConsentStatus::Obtained: return "Obtained";
    default: return "Unknown";
  }
}
nlohmann::ordered_json ErrorArgs(const std::optional<FormError>& e) {
  // An empty object rather than null, so callers can add their own keys to it.
  if (!e) return nlohmann::ordered_json::object();
  return {{"error", {{"code", e->errorCode}, {"message", e->message}}}};
}
}  // namespace

FakeConsent::FakeConsent() = default;
// Waiting requests use `this`, so the thread is stopped before the members go.
FakeConsent::~FakeConsent() { m_thread.Stop(); }

void FakeConsent::Update(const ConsentRequestParameters& request, ConsentCallback onUpdated) {
  bool eea = request.debugSettings && request.debugSettings->geography == DebugGeography::EEA;
  nlohmann::ordered_json args = {{"tagForUnderAgeOfConsent", request.tagForUnderAgeOfConsent},
                                 {"debugGeographyEEA", eea}};
  if (request.debugSettings) args["testDevices"] = request.debugSettings->testDeviceHashedIds;
  m_log.Record("Update", args);
  double delay;
  {
    std::lock_guard lock(m_mutex);
    // Only the delay is read at the call. The outcome is read when the task runs, so a SetScript
    // made in between still counts.
    delay = m_script.delaySeconds;
  }
  Post(
      [this, eea, onUpdated = std::move(onUpdated)] {
        std::optional<FormError> error;
        ConsentStatus status;
        {
          std::lock_guard lock(m_mutex);
          error = m_script.updateError;
          // A failed update changes nothing: a stored Obtained stays, and ads remain allowed.
          if (!error) {
            ConsentStatus learnt = m_script.statusAfterUpdate;
            PrivacyOptionsRequirementStatus privacy = m_script.privacyAfterUpdate;
            // The debug geography overrides only NotRequired. With a script of NotRequired and EEA
            // set, both the status and the privacy options become Required; a scripted Obtained or
            // Unknown is left as it is.
            if (eea && learnt == ConsentStatus::NotRequired) {
              learnt = ConsentStatus::Required;
              privacy = PrivacyOptionsRequirementStatus::Required;
            }
            // Consent given in an earlier run survives an update.
            if (m_status != ConsentStatus::Obtained) m_status = learnt;
            // Unlike the status, the privacy requirement is replaced by each successful update,
            // even when consent was obtained earlier.
            m_privacy = privacy;
            m_updated = true;
          }
          status = m_status;
        }
        auto args = ErrorArgs(error);
        args["status"] = StatusName(status);
        m_log.Record("OnConsentInfoUpdated", args, true);
        // Called with the lock released, so the callback may query the status or request the form
        // straight away.
        if (onUpdated) onUpdated(error);
      },
      delay);
}

void FakeConsent::LoadAndShowConsentFormIfRequired(ConsentCallback onDismissed) {
  m_log.Record("LoadAndShowConsentFormIfRequired");
  double delay;
  {
    std::lock_guard lock(m_mutex);
    delay = m_script.delaySeconds;
  }
  Post(
      [this, onDismissed = std::move(onDismissed)] {
        std::optional<FormError> error;
        bool shown = false;
        {
          std::lock_guard lock(m_mutex);
          // With any other status no form is shown, yet the callback still runs, without an error,
          // so callers can go on in one place.
          if (m_status == ConsentStatus::Required) {
            shown = true;
            error = m_script.formError;
            // After a form error the status stays Required, so a later call shows the form again.
            if (!error) m_status = m_script.statusAfterForm;
          }
        }
        auto args = ErrorArgs(error);
        args["formShown"] = shown;
        m_log.Record("OnConsentFormDismissed", args, true);
        if (onDismissed) onDismissed(error);
      },
      delay);
}

void FakeConsent::ShowPrivacyOptionsForm(ConsentCallback onDismissed) {
  m_log.Record("ShowPrivacyOptionsForm");
  double delay;
  {
    std::lock_guard lock(m_mutex);
    delay = m_script.delaySeconds;
  }
  Post(
      [this, onDismissed = std::move(onDismissed)] {
        std::optional<FormError> error;
        {
          std::lock_guard lock(m_mutex);
          // Depends on the privacy requirement alone, not on the consent status, and leaves both
          // unchanged. Before the first successful update or SetStored this gives the error.
          if (m_privacy != PrivacyOptionsRequirementStatus::Required)
            error = FormError{5, "Privacy options form is not required."};
          else
            error = m_script.privacyFormError;
        }
        m_log.Record("OnPrivacyOptionsFormDismissed", ErrorArgs(error), true);
        if (onDismissed) onDismissed(error);
      },
      delay);
}

// Forgets the consent state but keeps the script, so the next Update gives the scripted result
// again.
void FakeConsent::Reset() {
  m_log.Record("Reset");
  std::lock_guard lock(m_mutex);
  m_status = ConsentStatus::Unknown;
  m_privacy = PrivacyOptionsRequirementStatus::Unknown;
  m_updated = false;
}

ConsentStatus FakeConsent::GetConsentStatus() const {
  std::lock_guard lock(m_mutex);
  return m_status;
}

PrivacyOptionsRequirementStatus FakeConsent::GetPrivacyOptionsRequirementStatus() const {
  std::lock_guard lock(m_mutex);
  return m_privacy;
}

bool FakeConsent::CanRequestAds() const {
  std::lock_guard lock(m_mutex);
  // Unknown counts as a refusal, just like Required, so ads stay off until a status is learnt or
  // stored.
  return m_status == ConsentStatus::Obtained || m_status == ConsentStatus::NotRequired;
}

bool FakeConsent::IsConsentFormAvailable() const {
  std::lock_guard lock(m_mutex);
  // SetStored does not set m_updated, so a stored Required offers no form here until an Update
  // succeeds.
  return m_updated && m_status == ConsentStatus::Required;
}

void FakeConsent::SetScript(ConsentScript script) {
  std::lock_guard lock(m_mutex);
  m_script = std::move(script);
}

void FakeConsent::SetStored(ConsentStatus status, PrivacyOptionsRequirementStatus privacy) {
  std::lock_guard lock(m_mutex);
  m_status = status;
  m_privacy = privacy;
}

}  // namespace sdk
