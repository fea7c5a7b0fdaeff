#pragma once
// What the app-open and splash ad extension asks of its client.
#include <string>

namespace NuboAdExt {

class IAdmobExtClient {
 public:
  virtual ~IAdmobExtClient() = default;
  virtual void Init() = 0;
  virtual void InitSplash(const std::string& adId) = 0;
  virtual void ShowSplash(float timeoutInSeconds) = 0;
  virtual void CacheOpenAd(const std::string& adId, int count) = 0;
  virtual void ShowOpenAd() = 0;
  virtual bool IsAppBackground() = 0;
  virtual void AddTestDevice(const std::string& device) = 0;
  virtual bool IsFromBackground() = 0;
};

}  // namespace NuboAdExt
