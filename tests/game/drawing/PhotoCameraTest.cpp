// The photo camera, the walking monster that asks it for pictures, and the spawner that keeps one
// monster walking at a time.
#include <gtest/gtest.h>

#include <any>
#include <filesystem>
#include <memory>
#include <optional>

#include "Scripts/Component/DragDrop.h"
#include "Scripts/Core/ComponentFactory.h"
#include "Scripts/Other/Monster.h"
#include "Scripts/Other/NuboCamera.h"
#include "Scripts/Other/Spawns.h"
#include "Scripts/Tools/IEnumeratorCenter.h"
#include "engine/codec/Image.h"
#include "engine/io/Files.h"
#include "engine/io/TempFolder.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/RenderModule.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "game/drawing/DrawingFixture.h"

namespace drawing_test {
namespace {

using Rindle::Component::DragDrop;
using Rindle::Core::Parms;
using Rindle::Other::Monster;
using Rindle::Other::NuboCamera;
using Rindle::Other::Spawns;
using ToolsByTovik::IEnumeratorCenter;

// Stands for the clone factory's photo item: keeps what it was built with and makes a plain room
// object with the given id (or nothing).
class PhotoItem : public Rindle::Core::IComponentItem {
 public:
  explicit PhotoItem(std::string id) : m_id(std::move(id)) {}
  // The arguments are kept even when nothing is built, so a test can still see that a photo was
  // asked for. With an empty id the clone stays null.
  void BuildComponent(const Parms& p) override {
    parms = p;
    if (m_id.empty()) return;
    auto* go = engine::GameObject::Create("photo");
    clone = go->AddComponent<Thing>();
    clone->data->instanceId = m_id;
  }
  void Destroy() override {}
  BaseComponent* CptClone() const override { return clone; }

  Parms parms;
  BaseComponent* clone = nullptr;

 private:
  std::string m_id;
};

class PhotoCameraTest : public BoardTest {
 protected:
  void SetUp() override {
    BoardTest::SetUp();
    ASSERT_TRUE(engine::Files::SetDataFolder(m_folder.path()));
    // Captures read the frame as drawn.
    engine::Graphics::SetDevice(engine::Graphics::CreateDevice("software", 1920, 1080));
    engine::InstallRenderModule();
    // The number in the id is the count of earlier items plus 7, so the first is Clone_7_toy. The
    // function captures the fixture, which is why TearDown takes it out again.
    NuboCamera::SetPhotoItemSource([this] {
      items.push_back(std::make_shared<PhotoItem>("Clone_" + std::to_string(items.size() + 7) + "_toy"));
      return items.back();
    });
  }
  void TearDown() override {
    NuboCamera::SetPhotoItemSource(nullptr);
    engine::Graphics::SetDevice(nullptr);
    BoardTest::TearDown();
  }
  // A red square of 2 x 2 units centred at `at`.
  engine::GameObject* RedSquare(engine::Vector3 at) {
    auto* go = engine::GameObject::Create("red");
    go->transform()->SetPosition(at);
    go->AddComponent<engine::SpriteRenderer>()->SetSprite(Picture(200, 200, {255, 0, 0, 255}));
    return go;
  }
  static std::shared_ptr<NuboCamera> Camera(engine::Vector2 at, engine::Vector2 size,
                                            engine::TextureFormat format = engine::TextureFormat::RGB24) {
    auto camera = std::make_shared<NuboCamera>();
    camera->postion = at;
    camera->cameraSize = size;
    // Position and size are set before Init, which takes no arguments. The render format is
    // changed afterwards, and only when it differs from the RGB24 that the helper takes as the
    // default.
    camera->Init();
    if (format != engine::TextureFormat::RGB24) camera->RenderModel(format);
    return camera;
  }
  size_t FilesWritten() const {
    size_t n = 0;
    for (const auto& entry : std::filesystem::directory_iterator(m_folder.path()))
      if (entry.path().extension() == ".jpg" || entry.path().extension() == ".png") ++n;
    return n;
  }
  std::vector<std::shared_ptr<PhotoItem>> items;
  enginetest::TempFolder m_folder;
};

engine::Color32 Centre(const engine::Texture2D& t) { return t.GetPixel32(t.width() / 2, t.height() / 2); }

TEST_F(PhotoCameraTest, ACaptureBecomesAPhotoAndAFileInTheCameraFormat) {
  // The leading bytes show that the content really is in the expected format, which the extension
  // alone would not.
  struct Case {
    engine::TextureFormat format;
    const char* ext;
    std::vector<uint8_t> magic;
  };
  const Case cases[] = {{engine::TextureFormat::RGB24, ".jpg", {0xFF, 0xD8, 0xFF}},
                        {engine::TextureFormat::RGBA32, ".png", {0x89, 'P', 'N', 'G'}}};
  RedSquare({1, 0.5f, 0});
  Run(1);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ext);
    // Clearing the list starts the ids again, so the file is called Clone_7_toy in both rounds.
    items.clear();
    auto camera = Camera({1, 0.5f}, {2, 1}, c.format);
    // The 2 x 1 rectangle shares its centre with the 2 x 2 red square and lies wholly within it,
    // so the picture has no background in it.
    camera->TakePhoto(nullptr, {1, 0.5f, 0});
    EXPECT_TRUE(items.empty()) << "the capture waits for the end of the frame";
    Run(1);
    ASSERT_EQ(items.size(), 1u);
    const PhotoItem& item = *items[0];

    // The factory's four arguments, in order: parent, local position, sprite, extension.
    ASSERT_EQ(item.parms.size(), 4u);
    // any_cast needs the exact stored type, so the missing parent must be passed as a null
    // BaseComponent pointer; a bare nullptr would make the cast throw.
    EXPECT_EQ(std::any_cast<BaseComponent*>(item.parms[0]), nullptr);
    EXPECT_EQ(std::any_cast<engine::Vector3>(item.parms[1]), engine::Vector3(1, 0.5f, 0));
    EXPECT_EQ(std::any_cast<std::string>(item.parms[3]), c.ext);
    auto sprite = std::any_cast<std::shared_ptr<engine::Sprite>>(item.parms[2]);
    ASSERT_TRUE(sprite && sprite->texture());
    auto* picture = dynamic_cast<engine::Texture2D*>(sprite->texture().get());
    ASSERT_TRUE(picture);
    // 2 x 1 units at 108 pixels a unit.
    EXPECT_EQ(picture->width(), 216);
    EXPECT_EQ(picture->height(), 108);
    EXPECT_EQ(Centre(*picture), (engine::Color32{255, 0, 0, 255}));

    const std::string file = "Clone_7_toy" + std::string(c.ext);
    auto bytes = engine::Files::ReadBytes(file);
    ASSERT_TRUE(bytes) << file << " written in the data folder";
    ASSERT_GE(bytes->size(), c.magic.size());
    EXPECT_TRUE(std::equal(c.magic.begin(), c.magic.end(), bytes->begin()));
    auto decoded = engine::DecodeImage(*bytes, file);
    ASSERT_TRUE(decoded);
    // For the file, only the size is compared. JPEG is lossy, so the exact colour is checked on
    // the captured texture above and not on the decoded picture.
    EXPECT_EQ(decoded->width, 216);
    EXPECT_EQ(decoded->height, 108);
    std::filesystem::remove(m_folder.path() / file);
  }
}

TEST_F(PhotoCameraTest, ALaterCaptureOfTheSameRectangleLeavesTheEarlierPhotoAlone) {
  auto* red = RedSquare({0, 0, 0});
  Run(1);
  auto camera = Camera({0, 0}, {1, 1});
  camera->TakePhoto(nullptr, {0, 0, 0});
  Run(1);
  const engine::Rect first = camera->_viewportRect;
  // With the square hidden, the second capture sees a different scene through the same rectangle.
  // If both photos shared one texture, the first would lose its red.
  red->SetActive(false);
  camera->TakePhoto(nullptr, {0, 0, 0});
  Run(1);
  ASSERT_EQ(items.size(), 2u);
  EXPECT_EQ(camera->_viewportRect, first);
  auto picture = [&](size_t i) {
    auto sprite = std::any_cast<std::shared_ptr<engine::Sprite>>(items[i]->parms[2]);
    return dynamic_cast<engine::Texture2D*>(sprite->texture().get());
  };
  EXPECT_EQ(picture(0)->width(), picture(1)->width());
  EXPECT_EQ(picture(0)->height(), picture(1)->height());
  EXPECT_EQ(Centre(*picture(0)), (engine::Color32{255, 0, 0, 255})) << "the first photo keeps its picture";
  EXPECT_NE(Centre(*picture(1)), (engine::Color32{255, 0, 0, 255}));
}

TEST_F(PhotoCameraTest, NothingIsWrittenWhenThePhotoItemMakesNoObjectOrTheRectangleIsEmpty) {
  RedSquare({0, 0, 0});
  Run(1);
  // The clone factory answers photos with an item that brings back a record and clones nothing.
  NuboCamera::SetPhotoItemSource(nullptr);
  auto camera = Camera({0, 0}, {1, 1});
  camera->TakePhoto(nullptr, {0, 0, 0});
  Run(1);
  EXPECT_TRUE(Logged("made no object"));
  EXPECT_EQ(FilesWritten(), 0u);

  // An empty id makes the item build nothing, so the source is asked and an item is recorded, but
  // there is no object whose id could name a file.
  NuboCamera::SetPhotoItemSource([this] {
    items.push_back(std::make_shared<PhotoItem>(""));
    return items.back();
  });
  camera->TakePhoto(nullptr, {0, 0, 0});
  Run(1);
  EXPECT_EQ(items.size(), 1u);
  EXPECT_EQ(FilesWritten(), 0u);

  // A camera of no size, and one freed before the frame ends, take nothing.
  auto flat = Camera({0, 0}, {0, 0});
  flat->TakePhoto(nullptr, {0, 0, 0});
  auto gone = Camera({0, 0}, {1, 1});
  gone->TakePhoto(nullptr, {0, 0, 0});
  // The last owner lets go between the request and the end of the frame, so the waiting capture
  // must cope with its camera being gone.
  gone.reset();
  Run(1);
  // Still the single item from before: neither the flat camera nor the freed one got as far as
  // asking for a photo item.
  EXPECT_EQ(items.size(), 1u);
  EXPECT_EQ(FilesWritten(), 0u);
}

TEST_F(PhotoCameraTest, AMonsterWalksOneWalkAtATimeAndIsPhotographedWhereItStands) {
  auto* kid = Object("monster", {2, 1, 0});
  auto camera = Camera({0, 0}, {1, 1});
  Monster monster(kid);
  monster.nuboCamera = camera;
  monster.Walk();
  EXPECT_TRUE(monster.isPlaying());
  // The camera was made at the origin, so it is Walk that moved it to the monster.
  EXPECT_EQ(camera->postion, engine::Vector2(2, 1));
  RunSeconds(1);
  const float x = kid->transform()->position().x;
  EXPECT_LT(x, 2.0f) << "walking towards x = -3";
  // Keeps the handle of the running walk, so that the second call can be shown to have left it in
  // place.
  const engine::Tweener walk = monster.tweener;
  monster.Walk();
  EXPECT_TRUE(monster.tweener == walk) << "no second walk while one runs";
  EXPECT_FLOAT_EQ(camera->postion.x, x) << "the camera's centre follows all the same";

  DragDrop::onTouchUp(*kid).Invoke(nullptr);
  Run(1);
  ASSERT_EQ(items.size(), 1u) << "tapped while walking";
  // No frame runs between the second Walk and the tap, so the photo is placed at the x read above,
  // although the monster moves on before the capture is made.
  EXPECT_EQ(std::any_cast<engine::Vector3>(items[0]->parms[1]), engine::Vector3(x, 1, 0));

  // Out to x = -3 and back, 3.5 s each way.
  RunSeconds(6.5f);
  EXPECT_FALSE(monster.isPlaying());
  EXPECT_FALSE(monster.tweener);
  EXPECT_NEAR(kid->transform()->localPosition().x, 2.0f, 1e-4f);

  // Without a camera a tap is logged and takes nothing; a disposed monster ignores taps.
  Monster blind(Object("blind", {-2, 1, 0}));
  DragDrop::onTouchUp(*blind.target.get()).Invoke(nullptr);
  blind.Walk();
  Run(1);
  EXPECT_TRUE(Logged("no camera"));
  monster.Dispose();
  EXPECT_FALSE(monster.target);
  // A tap after Dispose must not reach the monster; the item count below stays at 1.
  DragDrop::onTouchUp(*kid).Invoke(nullptr);
  Run(1);
  EXPECT_EQ(items.size(), 1u);
}

TEST_F(PhotoCameraTest, TheSpawnerKeepsOneMonsterWalkingUntilItIsDisposed) {
  Spawns empty;
  IEnumeratorCenter::StartCoroutineTask(empty.ieAnim);
  Run(2);
  EXPECT_TRUE(empty.ieAnim.isRunning()) << "with no monsters it waits";

  // Held in an optional so that the spawner can be destroyed in the middle of the test while the
  // monsters live on.
  std::optional<Spawns> spawns(std::in_place);
  auto a = std::make_shared<Monster>(Object("a", {1, 0, 0}));
  auto b = std::make_shared<Monster>(Object("b", {-1, 0, 0}));
  // The null entry has to be passed over when the spawner chooses who walks next.
  spawns->monsters = {a, b, nullptr};
  EXPECT_FALSE(spawns->ieAnim.started()) << "nothing starts it but its owner";
  IEnumeratorCenter::StartCoroutineTask(spawns->ieAnim);
  int walksStarted = 0;
  bool walking = false;
  // 540 frames are nine seconds at 60 a second. A walk out and back takes seven, which leaves time
  // for a second one to start.
  for (int frame = 0; frame < 60 * 9; ++frame) {
    const int now = (a->isPlaying() ? 1 : 0) + (b->isPlaying() ? 1 : 0);
    ASSERT_LE(now, 1) << "frame " << frame;
    // Counts changes from nobody walking to somebody walking, so two walks are told apart by at
    // least one idle frame between them.
    if (now == 1 && !walking) ++walksStarted;
    walking = now == 1;
    Run(1);
  }
  EXPECT_GE(walksStarted, 2) << "a new walk follows the end of the last";

  // The handle is copied first because the spawner's own member goes away with it on the next
  // line.
  const engine::Coroutine routine = spawns->ieAnim;
  spawns.reset();
  EXPECT_FALSE(routine.isRunning());
  // The test still holds both monsters, so an empty target means the spawner disposed of them and
  // did not merely drop its pointers.
  EXPECT_FALSE(a->target);
  EXPECT_FALSE(b->target);
  empty.Dispose();
  EXPECT_FALSE(empty.ieAnim.isRunning());
}

}  // namespace
}  // namespace drawing_test
