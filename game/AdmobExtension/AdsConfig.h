#pragma once
// The ads configuration record authored per platform ("Data/AndroidAds", "Data/IOSAds",
// "Data/TestAds"): a JSON data record with the four texts below.
#include <memory>
#include <string>
#include <string_view>

class AdsConfig {
 public:
  std::string appid;   // ads application id
  std::string splash;  // splash ad unit id
  std::string openad;  // app-open ad unit id
  std::string inters;  // interstitial ad unit id

  // The record at `path` in the resource store; null (with an error log naming the path)
  // when there is none or it is not a JSON object. Missing or non-text fields read as empty.
  static std::shared_ptr<AdsConfig> Load(std::string_view path);
};
