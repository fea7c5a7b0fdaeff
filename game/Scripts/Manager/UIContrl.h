#pragma once
// The view stack of one scene: shows views by id from their templates under the scene's canvas,
// keeps closed views hidden for reuse (one per id), and when the scene is left (the loading
// manager's onDestroy for this scene's name) disposes the hidden ones. Views still shown go
// with the scene. Owned by the start-up hub as its current view stack.
#include <map>
#include <set>
#include <string>
#include <vector>

#include "Scripts/Core/BaseScript.h"
#include "Scripts/View/BaseView.h"
#include "engine/core/Ref.h"
#include "engine/render/Camera.h"
#include "engine/ui/UI.h"

namespace Rindle::Manager {

class UIContrl : public BaseScript {
 public:
  static constexpr const char* PARENTPATH = "View/";

  std::vector<engine::Ref<View::BaseView>> activeViewStack;  // back() is the top
  std::map<std::string, engine::Ref<View::BaseView>> hideDic;
  engine::Ref<engine::Canvas> curCanvas;
  std::string name;

  UIContrl(engine::Canvas* canvas, std::string sceneName);
  ~UIContrl() override;

  void Show(const std::string& viewID);
  void Show(View::BaseView* view);
  void CloseTopView();
  void CloseView();
  void CloseView(View::BaseView* view);
  void CloseView(const std::string& viewID);
  void Destroy(const std::string& leftScene, const std::string& enteredScene);
  void RemoveDes();
  void OnDestroy() override;

 private:
  void Created(const std::string& viewID, const std::shared_ptr<engine::Object>& asset);
  // Ids whose template is on its way: a second Show of one of them waits for the same view
  // instead of making another.
  std::set<std::string> m_pending;
};

}  // namespace Rindle::Manager
