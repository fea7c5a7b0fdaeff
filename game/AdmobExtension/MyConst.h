#pragma once
// The compiled-in ad unit ids: one record, made on first use and kept for the run.
#include <string>

class MyID {
 public:
  MyID(std::string adVideo, std::string interstitial, std::string banner)
      : Ad_video(std::move(adVideo)), adUnitId(std::move(interstitial)), adBanner(std::move(banner)) {}

  std::string Ad_video;  // rewarded video
  std::string adUnitId;  // interstitial
  std::string adBanner;  // banner
};

class MyConst {
 public:
  static inline const MyID MyGameId{"ca-app-pub-1000000000000001/1000000001",
                                    "ca-app-pub-1000000000000001/1000000002",
                                    "ca-app-pub-1000000000000001/1000000003"};
};
