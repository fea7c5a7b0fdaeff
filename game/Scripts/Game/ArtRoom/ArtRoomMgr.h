#pragma once
// The colour-by-number painting game (scene "ArtRoom"). One of six pictures is chosen at random
// and assembled from vector pieces: an outline, fillable regions that carry a colour number, and
// number labels. The child picks a colour on the palette and taps regions; a blinking region and
// a pulsing button show what to do next, and the selection moves on by itself when a colour is
// done. When every region is filled the victory effect plays and the game leaves.
//
// Data (all read through the asset queue in the scene's folders):
//   "TextAsset/ArtRoom/color"            one line per picture, tab-separated colour codes
//                                        without "#"; cell k (from 1) is colour number k
//   "TextAsset/ArtRoom/<picture>/infos"  {"width", "height", "line": piece, "items": [piece...]},
//                                        a piece being {"x", "y" (hundredths of a unit), "n"}
//   "SVG/ArtRoom/<picture>/<n without .svg>"
// Piece names: a name ending in "0" is a region; its colour number is the part before the first
// "_" with "ele" removed ("ele3_2_0" has colour 3); its label is the name with the last character
// replaced by "1". Everything else is drawn above the regions.
//
// Scene: the controller's first child holds "LeftDown", "RightUp", "Center" and "view" (with
// TouchScale) whose child "GameObject" is the picture root; "Canvas" holds "Button" (Back) and the
// palettes "view" (8 colours), "view1" (10), "view2" (11), "view3" (12), "view4" (15), each with
// one ColorBtn per colour as direct children.
//
// Bad data never stalls the game: a table or layout that cannot be used is logged and the loading
// panel is ended, so that Back leads out; pieces that do not come still count as answered, and
// the set-up poll ends with the controller.
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Resources.h"
#include "engine/core/Transform.h"
#include "engine/math/Math.h"
#include "engine/routine/Coroutine.h"
#include "engine/tween/Tween.h"
#include "engine/vector/VectorAsset.h"
#include "engine/vector/VectorRenderer.h"
#include "Scripts/Tools/Timer/Timer.h"

namespace Rindle::Game {

class ColorBtn;
class DrawItem;
class TouchScale;

class ArtRoomMgr : public engine::Behaviour {
 public:
  struct ColorItem {
    std::vector<std::string> itemStrs;
  };
  struct SvgData {
    float x = 0;
    float y = 0;
    std::string n;
  };
  struct SvgDatas {
    int width = 0;
    int height = 0;
    SvgData line;
    std::vector<SvgData> items;
  };
  // Orders regions by ascending id.
  struct SortDrawItems {
    int Compare(const DrawItem& a, const DrawItem& b) const;
  };

  std::vector<std::string> svgNames{"1jiqiren", "2dangao", "3tangguo", "4shuicao", "5hua", "6xingchuan"};
  engine::Ref<engine::Transform> leftDown_Tf, rightUp_Tf, center_Tf;
  int index = 0;
  std::string curName;
  std::vector<std::string> htmlColors;
  std::vector<engine::Ref<DrawItem>> drawItems;
  engine::Ref<engine::Transform> point;
  SvgDatas svgDatas;
  engine::Vector2 offset;
  bool isInit = false;
  int colorIndex = 0;
  std::vector<engine::Ref<ColorBtn>> colorButtons;
  engine::Ref<TouchScale> touchScale;
  engine::Tween moveX_Tween, moveY_Tween;
  engine::Ref<engine::VectorRenderer> lineSVG;

  static constexpr const char* SceneName = "ArtRoom";
  static constexpr int RegionOrderBase = 10;  // regions draw at items + 10
  static constexpr int AboveOrder = 200;      // outline, labels and decorations

  // The running game's controller, or null.
  static ArtRoomMgr* Ins();

  void Tips();
  void ColorBtnTip(int colorIndex);
  void Init();
  engine::Coroutine _Init();
  void EnableTouchScale();
  void LimitPos();
  // The Back button: the interstitial, then "Map" for a map run or "ArtClassRoom".
  void BackScene();

  // The colour of a colour index (number − 1) of this picture; transparent black when unknown.
  engine::Color ColorOf(int colorIndex) const;
  // Regions of the colour still to fill.
  bool HasUnfilled(int colorIndex) const;
  int ColorCount() const { return static_cast<int>(htmlColors.size()); }
  // The palette object name for a colour count, or "" when there is none.
  static std::string PaletteFor(int colorCount);

  // Parsing, kept apart so that the rules can be checked without a scene.
  static std::vector<ColorItem> ParseColorTable(std::string_view text);
  // False (with `error` set) for text that is not a usable layout: not JSON, a missing "items"
  // list, or a piece whose name is not a plain ".svg" file name.
  static bool ParseLayout(std::string_view text, SvgDatas& out, std::string* error = nullptr);
  // A piece file name that may be put into a resource path: no folders, "..", backslashes or
  // NUL, and ending in ".svg".
  static bool IsPlainPieceName(std::string_view n);
  // The piece's name without ".svg".
  static std::string PieceName(std::string_view n);
  static bool IsRegion(std::string_view pieceName);
  // The region's colour number, or nullopt when its name does not carry one.
  static std::optional<int> RegionNumber(std::string_view pieceName);
  static std::string LabelName(std::string_view pieceName);

 protected:
  void Awake() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void SetUp();
  void ColorTableArrived(const std::shared_ptr<engine::TextAsset>& text);
  void LayoutArrived(const std::shared_ptr<engine::TextAsset>& text);
  void OutlineArrived(const std::shared_ptr<engine::VectorPictureAsset>& asset);
  void ItemArrived(int id, const std::shared_ptr<engine::VectorPictureAsset>& asset);
  engine::Transform* MakePiece(const SvgData& data, const std::shared_ptr<engine::VectorPictureAsset>& asset,
                               int order);
  // Ends the loading panel and stops the set-up for data the game cannot play.
  void GiveUp(const std::string& why);
  void Won();

  static inline engine::Ref<ArtRoomMgr> s_ins;
  ToolsByTovik::Timer::Timer m_setUpTimer;
  engine::Coroutine m_poll;
  int m_answered = 0;   // piece requests answered (outline included), arrived or not
  bool m_failed = false;
  bool m_won = false;
};

}  // namespace Rindle::Game
