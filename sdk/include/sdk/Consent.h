#pragma once
// The consent SDK as the game uses it: update the consent information, load and show the
// consent form when one is required, the privacy-options requirement and form, reset, and
// whether ads may be requested.
//
// Threads: every answer (update, form dismissed, privacy-options form dismissed) arrives on
// the consent SDK's own thread, not on the game's main thread. Queries answer at once.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "sdk/Provider.h"

namespace sdk {

struct FormError {
  int errorCode = 0;
  std::string message;
};

enum class DebugGeography { Disabled, EEA, NotEEA };

struct ConsentDebugSettings {
  DebugGeography geography = DebugGeography::Disabled;
  std::vector<std::string> testDeviceHashedIds;
};

struct ConsentRequestParameters {
  bool tagForUnderAgeOfConsent = false;
  std::optional<ConsentDebugSettings> debugSettings;
};

enum class ConsentStatus { Unknown, NotRequired, Required, Obtained };
enum class PrivacyOptionsRequirementStatus { Unknown, NotRequired, Required };

// Answer of an update or a form: no value means success.
using ConsentCallback = std::function<void(std::optional<FormError> error)>;

class IConsent {
 public:
  virtual ~IConsent() = default;
  virtual void Update(const ConsentRequestParameters& request, ConsentCallback onUpdated) = 0;
  // Shows the form only when the status is Required; answers on dismissal (or at once, on the
  // SDK's thread, when no form was needed).
  virtual void LoadAndShowConsentFormIfRequired(ConsentCallback onDismissed) = 0;
  virtual void ShowPrivacyOptionsForm(ConsentCallback onDismissed) = 0;
  virtual void Reset() = 0;
  virtual ConsentStatus GetConsentStatus() const = 0;
  virtual PrivacyOptionsRequirementStatus GetPrivacyOptionsRequirementStatus() const = 0;
  virtual bool CanRequestAds() const = 0;
  virtual bool IsConsentFormAvailable() const = 0;
};

template <>
std::shared_ptr<IConsent> MakeDefault<IConsent>();

inline std::shared_ptr<IConsent> Consent() { return Provider<IConsent>::Get(); }
inline void SetConsent(std::shared_ptr<IConsent> consent) { Provider<IConsent>::Set(std::move(consent)); }

}  // namespace sdk
