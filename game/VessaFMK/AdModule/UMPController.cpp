/*
 * Runs a consent pass as a chain of SDK callbacks: update the information, show the form if
 * required, then read the privacy-options status. An error at either step is logged and ends the
 * pass as failed. Answers that arrive after the controller is destroyed are dropped.
 */
#include "VessaFMK/AdModule/UMPController.h"

#include "engine/log/Log.h"
#include "sdk/Consent.h"

namespace VessaFMK::AdModule {

namespace {

std::string ErrorText(const sdk::FormError& error) {
  return "consent error " + std::to_string(error.errorCode) + ": " + error.message;
}

}  // namespace

UMPController& UMPController::Instance() {
  static std::shared_ptr<UMPController> instance = std::make_shared<UMPController>();
  return *instance;
}

void UMPController::SetPrivacyOptionRequired(bool required) {
  // The exchange stores and compares in one atomic step, so two threads setting true over false
  // raise one event, not two.
  if (privacyOptionRequired.exchange(required) != required) OnPrivacyOptionRequiredStateChangeEvent.Invoke(required);
}

void UMPController::Complete(bool withError) {
  // Stored before the event so that listeners can read this pass's result through failed().
  m_failed = withError;
  OnConsentCompleteEvent.Invoke();
}

void UMPController::Start(const std::string& deviceId) {
  sdk::ConsentRequestParameters request;
  request.tagForUnderAgeOfConsent = false;
  if (!deviceId.empty()) {
    sdk::ConsentDebugSettings debug;
    debug.geography = sdk::DebugGeography::EEA;
    debug.testDeviceHashedIds = {deviceId};
    request.debugSettings = debug;
    engine::Log::Info("set debug ump");
  }
  // Needs a controller owned by a shared_ptr; otherwise lock() fails and every answer is dropped.
  std::weak_ptr<UMPController> weak = weak_from_this();
  sdk::Consent()->Update(request, [weak](std::optional<sdk::FormError> error) {
    auto self = weak.lock();
    if (!self) return;
    if (error) {
      engine::Log::Error(ErrorText(*error));
      self->Complete(true);
      return;
    }
    engine::Log::Info("ConsentInfoUpdated!");
    sdk::Consent()->LoadAndShowConsentFormIfRequired([weak](std::optional<sdk::FormError> formError) {
      auto me = weak.lock();
      if (!me) return;
      if (formError) {
        engine::Log::Error(ErrorText(*formError));
        me->Complete(true);
        return;
      }
      // Set before Complete so that completion listeners see the new flag; a failed pass leaves
      // the old value.
      me->SetPrivacyOptionRequired(sdk::Consent()->GetPrivacyOptionsRequirementStatus() ==
                                   sdk::PrivacyOptionsRequirementStatus::Required);
      me->Complete(false);
    });
  });
}

void UMPController::ShowPrivacyOptionsForm() {
  sdk::Consent()->ShowPrivacyOptionsForm([](std::optional<sdk::FormError> error) {
    if (error) engine::Log::Error(ErrorText(*error));
  });
}

// Resets the SDK's state only; the stored flag and failure result stay as they are.
void UMPController::Reset() { sdk::Consent()->Reset(); }

}  // namespace VessaFMK::AdModule
