#pragma once
// The consent controller: one consent pass updates the consent information, shows the
// consent form when the consent SDK says one is required and learns whether a privacy-options
// entry must be offered.
//
// Threads: the consent SDK answers on its own thread; the flag change and the complete event
// are raised there and their listeners run there. Subscribing is safe from any thread.
#include <atomic>
#include <memory>
#include <string>

#include "sdk/Event.h"

namespace VessaFMK::AdModule {

class UMPController : public std::enable_shared_from_this<UMPController> {
 public:
  // The one controller, made on first access and kept for the run.
  static UMPController& Instance();

  // Public for tests, which make their own through std::make_shared; the SDK's answers hold
  // the controller weakly.
  UMPController() = default;

  // Raised only when the privacy-options flag changes, with the new value.
  sdk::Event<bool> OnPrivacyOptionRequiredStateChangeEvent;
  // Raised when a consent pass ends, with or without an error.
  sdk::Event<> OnConsentCompleteEvent;

  bool PrivacyOptionRequired() const { return privacyOptionRequired.load(); }
  // Stores the value; raises the change event only when it differs from the stored one.
  void SetPrivacyOptionRequired(bool required);
  bool failed() const { return m_failed.load(); }

  // One consent pass. An empty deviceId is a normal pass; any other marks a test device in
  // the European Economic Area.
  void Start(const std::string& deviceId);
  void ShowPrivacyOptionsForm();
  void Reset();

 private:
  void Complete(bool withError);

  std::atomic<bool> privacyOptionRequired{false};
  std::atomic<bool> m_failed{false};
};

}  // namespace VessaFMK::AdModule
