#pragma once
// A client that does nothing: the splash completes at once and the background queries answer
// true. Not chosen by the facade; kept for builds without the plugin.
#include "AdmobExtension/IAdmobExtClient.h"

namespace NuboAdExt {

class AdmobExtClientDefault : public IAdmobExtClient {
 public:
  void Init() override {}
  void InitSplash(const std::string&) override {}
  void ShowSplash(float timeoutInSeconds) override;
  void CacheOpenAd(const std::string&, int) override {}
  void ShowOpenAd() override {}
  bool IsAppBackground() override { return true; }
  void AddTestDevice(const std::string&) override {}
  bool IsFromBackground() override { return true; }
};

}  // namespace NuboAdExt
