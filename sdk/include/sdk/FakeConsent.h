#pragma once
// The desktop stand-in of the consent SDK. The stored consent (what an earlier run left) and
// each answer are scripted; answers come from its own thread after a delay of real time.
// Forms are not drawn: a shown form is answered by its script (the user agrees by default).
#include <memory>
#include <optional>

#include "sdk/CallLog.h"
#include "sdk/CallbackThread.h"
#include "sdk/Consent.h"

namespace sdk {

struct ConsentScript {
  double delaySeconds = 0.02;
  std::optional<FormError> updateError;
  // What the update learns for this device; a request with EEA debug geography turns a
  // NotRequired answer into Required (consent already obtained stays obtained).
  ConsentStatus statusAfterUpdate = ConsentStatus::NotRequired;
  PrivacyOptionsRequirementStatus privacyAfterUpdate = PrivacyOptionsRequirementStatus::NotRequired;
  // The consent form, when shown.
  std::optional<FormError> formError;
  ConsentStatus statusAfterForm = ConsentStatus::Obtained;
  // The privacy-options form.
  std::optional<FormError> privacyFormError;
};

class FakeConsent : public IConsent, public std::enable_shared_from_this<FakeConsent> {
 public:
  FakeConsent();
  ~FakeConsent() override;

  void Update(const ConsentRequestParameters& request, ConsentCallback onUpdated) override;
  void LoadAndShowConsentFormIfRequired(ConsentCallback onDismissed) override;
  void ShowPrivacyOptionsForm(ConsentCallback onDismissed) override;
  void Reset() override;
  ConsentStatus GetConsentStatus() const override;
  PrivacyOptionsRequirementStatus GetPrivacyOptionsRequirementStatus() const override;
  bool CanRequestAds() const override;
  bool IsConsentFormAvailable() const override;

  // --- scripting ---
  void SetScript(ConsentScript script);
  // The consent an earlier run stored (CanRequestAds answers from it before any update).
  void SetStored(ConsentStatus status, PrivacyOptionsRequirementStatus privacy);

  const CallLog& calls() const { return m_log; }
  CallLog& calls() { return m_log; }
  CallbackThread& thread() { return m_thread; }
  bool WaitIdle(double timeoutSeconds = 2.0) { return m_thread.WaitIdle(timeoutSeconds); }

 private:
  // Every answer goes through here: it keeps the fake alive while it runs.
  CallbackThread::TaskId Post(CallbackThread::Task task, double delaySeconds = 0.0) {
    return m_thread.Post(Guarded(this, std::move(task)), delaySeconds);
  }

  CallLog m_log{"consent"};
  mutable std::mutex m_mutex;
  ConsentScript m_script;
  ConsentStatus m_status = ConsentStatus::Unknown;
  PrivacyOptionsRequirementStatus m_privacy = PrivacyOptionsRequirementStatus::Unknown;
  bool m_updated = false;
  CallbackThread m_thread{"consent-sdk"};  // last: stops first
};

}  // namespace sdk
