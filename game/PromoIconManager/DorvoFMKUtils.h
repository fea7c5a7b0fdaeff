#pragma once
// Start-up hook of the promotion framework. The engine has no registry of "after the first
// scene has loaded" hooks, so the application calls this (and PromoIconManager::AutoLoad) once
// per run, after the first scene has loaded and before its objects' first frame.
namespace DorvoFMK {

class DorvoFMKUtils {
 public:
  // Reads the icon cache index.
  static void Init();
};

}  // namespace DorvoFMK
