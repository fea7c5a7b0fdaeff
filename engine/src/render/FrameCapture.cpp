/*
 * Records the calls made to a render device during a frame, with copies of the textures, targets
 * and geometry they use, and can save that recording, load it and draw it again. CaptureDevice
 * forwards each call to an inner device and appends a matching entry to m_frame, which EndFrame
 * moves to m_last. Save and Load must agree field for field, because the format carries no tags.
 * One int refers to any picture: 0 and up index textures, -1 is none, and -2 and down index
 * targets.
 */
#include "engine/render/FrameCapture.h"

#include <algorithm>
#include <cstring>
#include <fstream>

#include "engine/log/Log.h"

namespace engine {

namespace {

// Exactly eight bytes with no terminator, so the sizeof in Save matches the literal 8 that Load
// reads and compares.
constexpr char kMagic[8] = {'S', 'T', 'F', 'R', 'A', 'M', 'E', '1'};

// Builds the file in memory. Numbers are split by shifts, low byte first, so the format does not
// depend on the host's byte order: 0x01020304 is stored as 04 03 02 01.
class Writer {
 public:
  void Bytes(const void* p, size_t n) {
    const auto* b = static_cast<const uint8_t*>(p);
    data.insert(data.end(), b, b + n);
  }
  void U32(uint32_t v) {
    uint8_t b[4] = {static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 8), static_cast<uint8_t>(v >> 16),
                    static_cast<uint8_t>(v >> 24)};
    Bytes(b, 4);
  }
  void I32(int32_t v) { U32(static_cast<uint32_t>(v)); }
  void F32(float f) {
    uint32_t v;
    std::memcpy(&v, &f, 4);
    U32(v);
  }
  void U8(uint8_t v) { Bytes(&v, 1); }
  std::vector<uint8_t> data;
};

// A bounds-checked cursor over bytes it does not own, so the vector must outlive it. A short read
// clears ok, and nothing sets it again, which lets a caller do many reads and test once at the
// end.
class Reader {
 public:
  Reader(const std::vector<uint8_t>& d) : data(d) {}
  bool Bytes(void* p, size_t n) {
    // Compares with what remains instead of adding n to pos, so a huge n cannot wrap past the
    // check.
    if (n > data.size() - pos) return ok = false;
    std::memcpy(p, data.data() + pos, n);
    pos += n;
    return true;
  }
  uint32_t U32() {
    // Zeroed first so that a failed read yields 0 instead of stray stack bytes.
    uint8_t b[4] = {};
    Bytes(b, 4);
    return static_cast<uint32_t>(b[0]) | (static_cast<uint32_t>(b[1]) << 8) | (static_cast<uint32_t>(b[2]) << 16) |
           (static_cast<uint32_t>(b[3]) << 24);
  }
  int32_t I32() { return static_cast<int32_t>(U32()); }
  float F32() {
    uint32_t v = U32();
    float f;
    std::memcpy(&f, &v, 4);
    return f;
  }
  uint8_t U8() {
    uint8_t v = 0;
    Bytes(&v, 1);
    return v;
  }
  // A count of items of at least `itemBytes` each that the rest of the file can hold.
  bool Count(uint32_t& n, size_t itemBytes) {
    n = U32();
    // The product is taken in 64 bits so it cannot wrap. With 100 bytes left and 20-byte items, 5
    // passes and 6 fails, before the caller resizes anything.
    if (ok && static_cast<uint64_t>(n) * itemBytes > data.size() - pos) ok = false;
    return ok;
  }
  const std::vector<uint8_t>& data;
  size_t pos = 0;
  bool ok = true;
};

// Writes a 14-byte header (two sizes, two mode bytes, the PNG length) and then the PNG. An empty
// texture is just the header with length 0.
void WriteTexture(Writer& w, const FrameCapture::TextureData& t) {
  w.I32(t.width);
  w.I32(t.height);
  w.U8(static_cast<uint8_t>(t.filter));
  w.U8(static_cast<uint8_t>(t.wrap));
  std::vector<uint8_t> png;
  if (t.width > 0 && t.height > 0) png = EncodePixelsPng(t.width, t.height, t.pixels.data());
  w.U32(static_cast<uint32_t>(png.size()));
  w.Bytes(png.data(), png.size());
}

bool ReadTexture(Reader& r, FrameCapture::TextureData& t) {
  t.width = r.I32();
  t.height = r.I32();
  uint8_t filter = r.U8(), wrap = r.U8();
  // Tested before the casts, so no value outside these ranges becomes an enum.
  if (filter > 2 || wrap > 1) return false;
  t.filter = static_cast<FilterMode>(filter);
  t.wrap = static_cast<TextureWrapMode>(wrap);
  uint32_t n = 0;
  if (!r.Count(n, 1)) return false;
  // A record without a picture is accepted only when its stated size is 0 by 0.
  if (n == 0) return t.width == 0 && t.height == 0;
  int w = 0, h = 0;
  // Decodes straight from the reader's buffer; Count has just shown that n bytes are there, and
  // pos is moved by hand afterwards. The decoded size must equal the header's, as Replay sizes its
  // textures from the header.
  if (!DecodePixels(r.data.data() + r.pos, n, w, h, t.pixels) || w != t.width || h != t.height) return false;
  r.pos += n;
  return true;
}

// Copies the pixels, so later changes to the texture do not reach the recording.
FrameCapture::TextureData Snapshot(const Texture& t) {
  FrameCapture::TextureData d;
  d.width = t.width();
  d.height = t.height();
  d.filter = t.filterMode();
  d.wrap = t.wrapMode();
  if (d.width > 0 && d.height > 0) d.pixels.assign(t.sampledPixels(), t.sampledPixels() + static_cast<size_t>(d.width) * d.height);
  return d;
}

}  // namespace

// Mask draws, clears and state changes are not counted.
size_t FrameCapture::drawCount() const {
  return static_cast<size_t>(std::count_if(calls.begin(), calls.end(), [](const Call& c) { return c.op == Op::Triangles; }));
}

bool FrameCapture::Save(const std::string& path) const {
  Writer w;
  w.Bytes(kMagic, sizeof kMagic);
  w.I32(width);
  w.I32(height);
  w.U32(static_cast<uint32_t>(textures.size()));
  for (const auto& t : textures) WriteTexture(w, t);
  w.U32(static_cast<uint32_t>(targets.size()));
  for (const auto& t : targets) WriteTexture(w, t);
  w.U32(static_cast<uint32_t>(vertices.size()));
  for (const auto& v : vertices) {
    w.F32(v.position.x);
    w.F32(v.position.y);
    w.F32(v.uv.x);
    w.F32(v.uv.y);
    // Four floats and these four colour bytes make 20 bytes per vertex, the item size Load gives
    // to Count.
    w.Bytes(&v.color, 4);
  }
  w.U32(static_cast<uint32_t>(indices.size()));
  for (uint32_t i : indices) w.U32(i);
  w.U32(static_cast<uint32_t>(calls.size()));
  // Every field is written whatever the op, so each record is 53 bytes. A field added here needs
  // the same read in Load, in the same place, and a larger item size there.
  for (const Call& c : calls) {
    w.U8(static_cast<uint8_t>(c.op));
    w.I32(c.target);
    w.I32(c.viewport.x);
    w.I32(c.viewport.y);
    w.I32(c.viewport.width);
    w.I32(c.viewport.height);
    w.Bytes(&c.color, 4);
    w.I32(c.texture);
    w.U8(static_cast<uint8_t>(c.mask));
    w.U8(c.maskBits);
    w.U8(static_cast<uint8_t>(c.blend));
    w.F32(c.alphaCutoff);
    w.U8(c.maskBit);
    w.U32(c.firstVertex);
    w.U32(c.vertexCount);
    w.U32(c.firstIndex);
    w.U32(c.indexCount);
  }
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (out) out.write(reinterpret_cast<const char*>(w.data.data()), static_cast<std::streamsize>(w.data.size()));
  if (!out) {
    Log::Error("FrameCapture: cannot write " + path);
    return false;
  }
  return true;
}

std::optional<FrameCapture> FrameCapture::Load(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  auto fail = [&](const char* why) -> std::optional<FrameCapture> {
    Log::Error("FrameCapture: " + path + ": " + why);
    return std::nullopt;
  };
  // The iterators read the stream buffer directly and leave the stream's state alone, so a file
  // that did not open still shows its failure here.
  if (!in && !in.eof()) return fail("cannot read");
  Reader r(bytes);
  char magic[8] = {};
  if (!r.Bytes(magic, 8) || std::memcmp(magic, kMagic, 8) != 0) return fail("not a frame capture");
  FrameCapture f;
  f.width = r.I32();
  f.height = r.I32();
  // Also catches a header cut short, since a failed read gives 0.
  if (f.width <= 0 || f.height <= 0 || f.width > 16384 || f.height > 16384) return fail("bad screen size");
  for (auto* list : {&f.textures, &f.targets}) {
    uint32_t n = 0;
    // 14 bytes is the smallest texture record, one with an empty PNG.
    if (!r.Count(n, 14)) return fail("truncated");
    list->resize(n);
    for (auto& t : *list)
      if (!ReadTexture(r, t)) return fail("bad texture");
  }
  uint32_t n = 0;
  if (!r.Count(n, 20)) return fail("truncated");
  f.vertices.resize(n);
  for (auto& v : f.vertices) {
    v.position.x = r.F32();
    v.position.y = r.F32();
    v.uv.x = r.F32();
    v.uv.y = r.F32();
    r.Bytes(&v.color, 4);
  }
  if (!r.Count(n, 4)) return fail("truncated");
  f.indices.resize(n);
  for (auto& i : f.indices) i = r.U32();
  if (!r.Count(n, 53)) return fail("truncated");
  f.calls.resize(n);
  for (Call& c : f.calls) {
    uint8_t op = r.U8();
    c.target = r.I32();
    // A braced list is evaluated left to right, so x, y, width and height are read in file order;
    // function arguments would not promise that.
    c.viewport = {r.I32(), r.I32(), r.I32(), r.I32()};
    r.Bytes(&c.color, 4);
    c.texture = r.I32();
    uint8_t mask = r.U8();
    c.maskBits = r.U8();
    uint8_t blend = r.U8();
    c.alphaCutoff = r.F32();
    c.maskBit = r.U8();
    c.firstVertex = r.U32();
    c.vertexCount = r.U32();
    c.firstIndex = r.U32();
    c.indexCount = r.U32();
    // Op::Mask is the highest op accepted, so an op numbered after it would need this bound
    // raised.
    if (op > static_cast<uint8_t>(Op::Mask) || mask > 2 || blend > 2) return fail("bad call");
    c.op = static_cast<Op>(op);
    c.mask = static_cast<MaskTest>(mask);
    c.blend = static_cast<BlendMode>(blend);
    bool geometry = c.op == Op::Triangles || c.op == Op::Mask;
    // Added in 64 bits: a first vertex of 0xFFFFFFFF plus a count of 1 would wrap to 0 in 32 bits
    // and pass.
    if (geometry && (static_cast<uint64_t>(c.firstVertex) + c.vertexCount > f.vertices.size() ||
                     static_cast<uint64_t>(c.firstIndex) + c.indexCount > f.indices.size()))
      return fail("geometry out of range");
    // With two targets, -2 and -3 are valid while -4 maps to index 2 and is refused; -1 passes as
    // no texture.
    if (c.texture >= static_cast<int>(f.textures.size()) || (c.texture <= -2 && -2 - c.texture >= static_cast<int>(f.targets.size())))
      return fail("texture out of range");
    if (c.op == Op::SetTarget && (c.target < -1 || c.target >= static_cast<int>(f.targets.size())))
      return fail("target out of range");
  }
  // The reads in the loops above are not tested one by one; any that ran short shows here.
  if (!r.ok) return fail("truncated");
  return f;
}

// The drawable objects made from a recording. Each list runs parallel to the recording's own, so
// one index serves both.
struct FrameCapture::Live {
  std::vector<std::shared_ptr<Texture2D>> textures;
  std::vector<std::shared_ptr<RenderTexture>> targets;
};

// Creates the textures and targets on the first call and reuses them after that, so later edits to
// the recorded textures are not picked up. Target pixels are restored on each call, because
// replaying draws over them.
void FrameCapture::Replay(RenderDevice& device) const {
  if (!m_live) {
    m_live = std::make_shared<Live>();
    for (const auto& t : textures) {
      // An empty picture still gets a 1 by 1 object, which keeps later indices in step with the
      // recording.
      auto tex = std::make_shared<Texture2D>(std::max(1, t.width), std::max(1, t.height));
      if (t.width > 0 && t.height > 0) {
        tex->SetPixels32(t.pixels);
        tex->Apply();
      }
      tex->SetFilterMode(t.filter);
      tex->SetWrapMode(t.wrap);
      m_live->textures.push_back(tex);
    }
    for (const auto& t : targets) {
      auto rt = std::make_shared<RenderTexture>(std::max(1, t.width), std::max(1, t.height));
      rt->SetFilterMode(t.filter);
      rt->SetWrapMode(t.wrap);
      m_live->targets.push_back(rt);
    }
  }
  // Render targets start each replay as the recorded frame found them.
  for (size_t i = 0; i < targets.size(); ++i) {
    auto& rt = *m_live->targets[i];
    // An empty recorded target has no pixels but a 1 by 1 live one, so the sizes differ and the
    // copy is skipped.
    if (targets[i].pixels.size() == static_cast<size_t>(rt.width()) * rt.height())
      std::copy(targets[i].pixels.begin(), targets[i].pixels.end(), rt.pixels());
    rt.MarkSampledChanged();
  }
  // Undoes the encoding of CaptureDevice::TextureRef: -2 is target 0, -3 is target 1.
  auto tex = [&](int ref) -> const Texture* {
    if (ref >= 0) return m_live->textures[static_cast<size_t>(ref)].get();
    if (ref <= -2) return m_live->targets[static_cast<size_t>(-2 - ref)].get();
    return nullptr;
  };
  if (device.width() != width || device.height() != height) device.SetScreenSize(width, height);
  device.BeginFrame();
  for (const Call& c : calls) {
    switch (c.op) {
      case Op::SetTarget:
        device.SetTarget(c.target < 0 ? nullptr : m_live->targets[static_cast<size_t>(c.target)].get());
        break;
      case Op::SetViewport: device.SetViewport(c.viewport); break;
      case Op::Clear: device.Clear(c.color); break;
      case Op::ClearMask: device.ClearMask(); break;
      case Op::Triangles: {
        DrawState st;
        st.texture = tex(c.texture);
        st.mask = c.mask;
        st.maskBits = c.maskBits;
        st.blend = c.blend;
        device.DrawTriangles(&vertices[c.firstVertex], c.vertexCount, &indices[c.firstIndex], c.indexCount, st);
        break;
      }
      case Op::Mask:
        device.DrawMask(&vertices[c.firstVertex], c.vertexCount, &indices[c.firstIndex], c.indexCount, tex(c.texture),
                        c.alphaCutoff, c.maskBit);
        break;
    }
  }
  device.EndFrame();
}

// ---------------------------------------------------------------------------------------------

CaptureDevice::CaptureDevice(std::unique_ptr<RenderDevice> inner) : m_inner(std::move(inner)) {}

CaptureDevice::~CaptureDevice() = default;

// The reference lasts only until the next Push, which may reallocate the vector, so callers fill
// it in at once.
FrameCapture::Call& CaptureDevice::Push(FrameCapture::Op op) {
  FrameCapture::Call c;
  c.op = op;
  m_frame.calls.push_back(c);
  return m_frame.calls.back();
}

// m_targets and m_seen hold positions in the frame's lists, so they must be emptied whenever the
// frame is.
void CaptureDevice::BeginFrame() {
  m_frame = FrameCapture();
  m_frame.width = m_inner->width();
  m_frame.height = m_inner->height();
  m_targets.clear();
  m_seen.clear();
  m_inner->BeginFrame();
}

// A target is copied when first set in the frame, before this device forwards draws to it, so
// Replay can start from its earlier contents. m_targets and m_frame.targets grow together, so a
// position in one is valid in the other.
void CaptureDevice::SetTarget(RenderTexture* target) {
  m_inner->SetTarget(target);
  FrameCapture::Call& c = Push(FrameCapture::Op::SetTarget);
  if (!target) return;
  auto it = std::find(m_targets.begin(), m_targets.end(), target);
  if (it == m_targets.end()) {
    m_targets.push_back(target);
    m_frame.targets.push_back(Snapshot(*target));
    it = m_targets.end() - 1;
  }
  c.target = static_cast<int>(it - m_targets.begin());
}

void CaptureDevice::SetViewport(const RectInt& viewport) {
  m_inner->SetViewport(viewport);
  Push(FrameCapture::Op::SetViewport).viewport = viewport;
}

void CaptureDevice::Clear(Color32 color) {
  m_inner->Clear(color);
  Push(FrameCapture::Op::Clear).color = color;
}

void CaptureDevice::ClearMask() {
  m_inner->ClearMask();
  Push(FrameCapture::Op::ClearMask);
}

int CaptureDevice::TextureRef(const Texture* texture) {
  if (!texture) return -1;
  // Finds only targets already set in this frame; one sampled before that is stored as an ordinary
  // texture.
  auto target = std::find(m_targets.begin(), m_targets.end(), texture);
  if (target != m_targets.end()) return -2 - static_cast<int>(target - m_targets.begin());
  auto it = m_seen.find(texture->id());
  // A changed version gets a new copy. A texture drawn at version 3, edited, then drawn at version
  // 4 has two entries, and the earlier calls keep the old pixels.
  if (it != m_seen.end() && it->second.first == texture->version()) return it->second.second;
  int index = static_cast<int>(m_frame.textures.size());
  m_frame.textures.push_back(Snapshot(*texture));
  m_seen[texture->id()] = {texture->version(), index};
  return index;
}

// Notes the offsets before appending. Indices are stored unchanged, relative to the call's own
// vertices: if 100 vertices are already held, firstVertex is 100 and index 0 means vertex 100.
void CaptureDevice::Geometry(FrameCapture::Call& c, const RenderVertex* vertices, size_t vertexCount,
                             const uint32_t* indices, size_t indexCount) {
  c.firstVertex = static_cast<uint32_t>(m_frame.vertices.size());
  c.vertexCount = static_cast<uint32_t>(vertexCount);
  c.firstIndex = static_cast<uint32_t>(m_frame.indices.size());
  c.indexCount = static_cast<uint32_t>(indexCount);
  m_frame.vertices.insert(m_frame.vertices.end(), vertices, vertices + vertexCount);
  m_frame.indices.insert(m_frame.indices.end(), indices, indices + indexCount);
}

void CaptureDevice::DrawTriangles(const RenderVertex* vertices, size_t vertexCount, const uint32_t* indices,
                                  size_t indexCount, const DrawState& state) {
  m_inner->DrawTriangles(vertices, vertexCount, indices, indexCount, state);
  m_stats = m_inner->stats();
  int ref = TextureRef(state.texture);
  FrameCapture::Call& c = Push(FrameCapture::Op::Triangles);
  c.texture = ref;
  c.mask = state.mask;
  c.maskBits = state.maskBits;
  c.blend = state.blend;
  Geometry(c, vertices, vertexCount, indices, indexCount);
}

// Recorded like DrawTriangles, but the mask test and blend fields keep their defaults, as Replay
// does not read them for this op.
void CaptureDevice::DrawMask(const RenderVertex* vertices, size_t vertexCount, const uint32_t* indices,
                             size_t indexCount, const Texture* texture, float alphaCutoff, uint8_t maskBit) {
  m_inner->DrawMask(vertices, vertexCount, indices, indexCount, texture, alphaCutoff, maskBit);
  m_stats = m_inner->stats();
  int ref = TextureRef(texture);
  FrameCapture::Call& c = Push(FrameCapture::Op::Mask);
  c.texture = ref;
  c.alphaCutoff = alphaCutoff;
  c.maskBit = maskBit;
  Geometry(c, vertices, vertexCount, indices, indexCount);
}

// m_last keeps the previous frame until this point. m_frame is reset because a moved-from object
// has unspecified contents.
void CaptureDevice::EndFrame() {
  m_inner->EndFrame();
  m_stats = m_inner->stats();
  m_last = std::move(m_frame);
  m_frame = FrameCapture();
}

}  // namespace engine
