// The window's accelerated path draws what the CPU rasteriser draws: the recorded title, map and
// room frames and the scene through every path, compared pixel by pixel. The window is made on
// SDL's offscreen driver, which gives an OpenGL renderer where EGL is there, else on the dummy
// driver, whose software renderer goes through the same SDL_Renderer code.
#include <SDL.h>
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <optional>
#include <set>

#include "Pictures.h"
#include "engine/render/FrameCapture.h"
#include "engine/render/SdlDevice.h"
#include "engine/render/SoftwareDevice.h"

using namespace engine;
using namespace render_test;

namespace {

// An environment variable set for the life of the object and put back after.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value) : m_name(name) {
    if (const char* old = std::getenv(name)) m_old = old;
    setenv(name, value, 1);
  }
  ~ScopedEnv() {
    if (m_old)
      setenv(m_name.c_str(), m_old->c_str(), 1);
    else
      unsetenv(m_name.c_str());
  }

 private:
  std::string m_name;
  std::optional<std::string> m_old;
};

// Mesa's OpenGL keeps a few allocations for the life of the process and unloads its modules
// when SDL lets go of it, which leaves the leak checker nothing to name them by. The modules
// stay loaded instead, so the suppressions below can name them.
void PinGlDriver() {
  std::ifstream maps("/proc/self/maps");
  std::set<std::string> done;
  for (std::string line; std::getline(maps, line);) {
    auto slash = line.find('/');
    if (slash == std::string::npos) continue;
    std::string path = line.substr(slash);
    for (const char* part : {"EGL", "GL", "/dri/", "glapi", "gbm", "LLVM"})
      if (path.find(part) != std::string::npos && done.insert(path).second)
        dlopen(path.c_str(), RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
  }
}

// An accelerated window device, on OpenGL when the machine can make an offscreen context.
std::unique_ptr<SdlDevice> AcceleratedDevice(int w, int h) {
  // Mesa's shader cache would otherwise be written under the home folder.
  ScopedEnv noCache("MESA_SHADER_CACHE_DISABLE", "true");
  for (const char* driver : {"offscreen", "dummy"}) {
    if (SDL_WasInit(SDL_INIT_VIDEO)) break;  // someone else's video: use it as it is
    ScopedEnv scoped("SDL_VIDEODRIVER", driver);
    auto dev = std::make_unique<SdlDevice>(w, h, "test", SdlDevice::Path::Accelerated);
    if (dev->rendererName().rfind("opengl", 0) == 0) PinGlDriver();
    if (dev->isOpen() && dev->accelerated()) return dev;
  }
  auto dev = std::make_unique<SdlDevice>(w, h, "test", SdlDevice::Path::Accelerated);
  return dev->isOpen() && dev->accelerated() ? std::move(dev) : nullptr;
}

struct Case {
  const char* name;
};
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class AcceleratedPictures : public ::testing::TestWithParam<Case> {};

TEST_P(AcceleratedPictures, MatchTheCpuRasteriser) {
  const std::string name = GetParam().name;
  auto capture = name == "Paths" ? std::nullopt : FrameCapture::Load(DataPath(name + ".frame"));
  ASSERT_TRUE(name == "Paths" || capture) << name;
  auto draw = [&](RenderDevice& dev) {
    if (capture)
      capture->Replay(dev);
    else
      PathsScene().Draw(dev);
  };
  SoftwareDevice cpu(64, 64);
  draw(cpu);
  auto gpu = AcceleratedDevice(64, 64);
  if (!gpu) GTEST_SKIP() << "no SDL renderer with target textures";
  draw(*gpu);
  ASSERT_EQ(gpu->width(), cpu.width());
  const std::vector<Color32>& got = gpu->screenPixels();
  // OpenGL filters with 8-bit weights as the CPU does and differs only in rounding and in the
  // odd edge pixel. SDL's software renderer samples triangles without filtering and has its
  // own edge rules, so on it only the picture's likeness is held (a flipped, shifted or
  // wrongly blended picture is far outside these figures).
  const bool gl = gpu->rendererName() != "software";
  Difference d = Compare(got, cpu.screenPixels(), gl ? 4 : 48);
  EXPECT_LE(d.over, gl ? 0.001 : 0.12) << name << " on " << gpu->rendererName() << ": " << d << "; drawn: "
                                       << KeepForInspection("accelerated_" + name, gpu->width(), gpu->height(), got);
  EXPECT_LE(d.mean, gl ? 0.3 : 6.0) << name << " on " << gpu->rendererName() << ": " << d;
}

INSTANTIATE_TEST_SUITE_P(Frames, AcceleratedPictures,
                         ::testing::Values(Case{"Title"}, Case{"Map"}, Case{"Room"}, Case{"Paths"}),
                         [](const auto& info) { return std::string(info.param.name); });

// Reading back mid-frame sees what was drawn so far, masked groups included, and a texture
// changed between frames is drawn as it is now.
TEST(AcceleratedDevice, ReadsBackTheFrameSoFarAndUploadsChangedTextures) {
  auto gpu = AcceleratedDevice(32, 16);
  if (!gpu) GTEST_SKIP() << "no SDL renderer with target textures";
  auto tex = PathsScene::Make(2, 2, FilterMode::Point, TextureWrapMode::Clamp,
                              [](int, int) { return Color32{255, 0, 0, 255}; });
  for (Color32 want : {Color32{255, 0, 0, 255}, Color32{0, 0, 255, 255}}) {
    if (want.b) {
      tex->SetPixels32(std::vector<Color32>(4, want));
      tex->Apply();
    }
    gpu->BeginFrame();
    gpu->Clear({0, 0, 0, 255});
    PathsScene::Quad(*gpu, 0, 0, 8, 8, {255, 255, 255, 255}, tex.get());
    // A masked draw goes through the CPU group; the read-back must include it.
    gpu->DrawMask(nullptr, 0, nullptr, 0, nullptr, 0, 1);
    RenderVertex mv[4] = {{{16, 0}, {0, 0}, {}}, {{24, 0}, {1, 0}, {}}, {{24, 8}, {1, 1}, {}}, {{16, 8}, {0, 1}, {}}};
    uint32_t idx[6] = {0, 1, 2, 0, 2, 3};
    gpu->DrawMask(mv, 4, idx, 6, nullptr, 0, 1);
    PathsScene::Quad(*gpu, 12, 0, 28, 8, {0, 255, 0, 255}, nullptr, BlendMode::Alpha, MaskTest::Inside, 1);
    std::vector<Color32> out;
    RectInt got;
    ASSERT_TRUE(gpu->ReadPixels({0, 0, 32, 16}, out, got));
    EXPECT_EQ(out[2 * 32 + 2], want);
    EXPECT_EQ(out[2 * 32 + 14], (Color32{0, 0, 0, 255}));  // outside the mask
    EXPECT_EQ(out[2 * 32 + 20], (Color32{0, 255, 0, 255}));
    EXPECT_EQ(out[12 * 32 + 2], (Color32{0, 0, 0, 255}));  // rows run bottom-up
    gpu->EndFrame();
    EXPECT_EQ(gpu->screenPixels()[2 * 32 + 2], want);
  }
}

}  // namespace

// The leak checker's defaults for this test program: Mesa's own process-long allocations.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:swrast_dri.so\nleak:libEGL_mesa.so\nleak:libGLX_mesa.so\nleak:libglapi.so\nleak:libLLVM\n"
         "leak:libgbm.so\nleak:libEGL.so\nleak:libGLdispatch.so\n";
}
