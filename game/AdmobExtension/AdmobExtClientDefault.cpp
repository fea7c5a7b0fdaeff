/*
 * Finishes a splash request immediately by running the facade's stored completion callback,
 * whatever the timeout.
 */
#include "AdmobExtension/AdmobExtClientDefault.h"

#include "AdmobExtension/AdmobExtension.h"

namespace NuboAdExt {

void AdmobExtClientDefault::ShowSplash(float) {
  auto& facade = AdmobExtension::Instance();
  if (auto cb = facade.Get(facade.SplashCompleteCallback)) cb();
}

}  // namespace NuboAdExt
