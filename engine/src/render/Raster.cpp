// The CPU rasteriser. A draw is set up once (what it samples, how it blends, which mask test
// it passes) and then filled span by span with a loop made for exactly that combination, so
// the inner loops carry no per-pixel decisions beyond the blend itself. Colours are blended
// premultiplied; texture coordinates step in fixed point; spans are clipped to the target and
// the viewport before their loop starts.
#include <algorithm>
#include <cmath>
#include <atomic>
#include <cstring>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <type_traits>
#include <vector>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "engine/render/SoftwareDevice.h"

// The span loops rely on their sources and blends being inlined into them.
#define ST_INLINE [[gnu::always_inline]] inline

namespace engine {

namespace {

// Vertices are snapped to 1/256 pixel and edge functions evaluated in 64-bit integers, so
// two triangles sharing an edge agree exactly on which pixels it owns.
constexpr int kSubBits = 8;
constexpr int64_t kSub = 1 << kSubBits;
// Texture coordinates along a span: texels with 24 fractional bits.
constexpr int kFrac = 24;
constexpr double kFracOne = static_cast<double>(1 << kFrac);

ST_INLINE uint8_t Div255(int x) { return static_cast<uint8_t>(((x + 128) * 257) >> 16); }
ST_INLINE uint8_t Mul8(int a, int b) { return Div255(a * b); }

ST_INLINE Color32 Premultiply(Color32 c) {
  if (c.a == 255) return c;
  return {Mul8(c.r, c.a), Mul8(c.g, c.a), Mul8(c.b, c.a), c.a};
}

inline bool IsTopLeft(int64_t dx, int64_t dy) { return dy < 0 || (dy == 0 && dx < 0); }

inline int64_t FloorDiv(int64_t a, int64_t b) {  // b > 0
  int64_t q = a / b;
  return (a % b != 0 && a < 0) ? q - 1 : q;
}
inline int64_t CeilDiv(int64_t a, int64_t b) { return -FloorDiv(-a, b); }

inline int64_t ToFixed(double texels) {
  // Far-off coordinates are clamped so stepping cannot overflow; the samplers clamp anyway.
  const double f = std::clamp(texels, -1e7, 1e7) * kFracOne;
  return static_cast<int64_t>(f + (f >= 0 ? 0.5 : -0.5));  // rounded half away from zero
}

// The bilinear mix of four texels with 8-bit weights, rounded once.
ST_INLINE uint8_t Mix(int pa, int pb, int pc, int pd, int tx, int ty) {
  int top = (pa << 8) + (pb - pa) * tx;
  int bottom = (pc << 8) + (pd - pc) * tx;
  return static_cast<uint8_t>(((top << 8) + (bottom - top) * ty + 32768) >> 16);
}
ST_INLINE Color32 Mix(Color32 a, Color32 b, Color32 c, Color32 d, int tx, int ty) {
  return {Mix(a.r, b.r, c.r, d.r, tx, ty), Mix(a.g, b.g, c.g, d.g, tx, ty), Mix(a.b, b.b, c.b, d.b, tx, ty),
          Mix(a.a, b.a, c.a, d.a, tx, ty)};
}

// A texel position with 24 fractional bits -> the two neighbours and the 8-bit weight, with
// clamped edges (a position half a texel outside still reads the edge texel).
ST_INLINE void Neighbours(int64_t f, int size, int& i0, int& i1, int& t) {
  f = std::clamp<int64_t>(f, -(int64_t{1} << kFrac), static_cast<int64_t>(size) << kFrac);
  int i = static_cast<int>(f >> (kFrac - 8));
  i0 = i >> 8;
  t = i & 255;
  i1 = std::min(i0 + 1, size - 1);
  i0 = std::max(i0, 0);
  i1 = std::max(i1, 0);
}

ST_INLINE int PointIndex(int64_t f, int size) {
  if (f < 0) return 0;
  return static_cast<int>(std::min<int64_t>(f >> kFrac, size - 1));
}

// ---- sources: the colour of successive pixels along a span ---------------------------------

struct SolidSrc {
  static constexpr bool kStraight = false;
  Color32 c;
  ST_INLINE Color32 Next() { return c; }
};

// A texture at its own size, aligned with the pixels: texel i of the span is p[i * step].
struct OneToOneSrc {
  static constexpr bool kStraight = false;
  const Color32* p;
  int step;
  ST_INLINE Color32 Next() {
    Color32 c = *p;
    p += step;
    return c;
  }
};

// Filtering mixes straight colours (as the window's renderer does); a filtering source of a
// translucent texture yields them straight (kStraight) and its span premultiplies after.

ST_INLINE uint32_t Bits(Color32 c) {
  uint32_t v;
  std::memcpy(&v, &c, 4);
  return v;
}
ST_INLINE Color32 FromBits(uint32_t v) {
  Color32 c;
  std::memcpy(&c, &v, 4);
  return c;
}

// Straight source over d: (s * a + d * (255 - a)) / 255, the alpha as premultiplied over.
ST_INLINE void OverStraight(Color32& o, Color32 c) {
  const int a = c.a, ia = 255 - a;
  o = {Div255(c.r * a + o.r * ia), Div255(c.g * a + o.g * ia), Div255(c.b * a + o.b * ia), Div255(a * 255 + o.a * ia)};
}

#if defined(__SSE2__)
// Straight source over d for two pixels held as 16-bit channels: (s * a + d * (255 - a)) / 255,
// the alpha lanes as premultiplied over (a + d.a * (255 - a) / 255), rounded as Div255 rounds.
ST_INLINE __m128i OverStraight16(__m128i sh, __m128i dh) {
  const __m128i c128 = _mm_set1_epi16(128), c255 = _mm_set1_epi16(255);
  const __m128i alpha255 = _mm_set_epi16(255, 0, 0, 0, 255, 0, 0, 0);
  __m128i a = _mm_shufflehi_epi16(_mm_shufflelo_epi16(sh, 0xFF), 0xFF);
  __m128i sum = _mm_add_epi16(_mm_add_epi16(_mm_mullo_epi16(sh, _mm_or_si128(a, alpha255)),
                                            _mm_mullo_epi16(dh, _mm_sub_epi16(c255, a))),
                              c128);
  return _mm_srli_epi16(_mm_add_epi16(sum, _mm_srli_epi16(sum, 8)), 8);
}
#endif

#if defined(__SSE2__)
// Four straight pixels (lo, hi: two each as 16-bit channels) over d[0..3]. Opaque ones replace
// d and clear ones leave it, exactly as the blend would; runs of either skip the arithmetic.
ST_INLINE void OverStraight4(Color32* d, __m128i lo, __m128i hi) {
  const __m128i zero = _mm_setzero_si128(), alphas = _mm_set1_epi32(static_cast<int>(0xFF000000u));
  const __m128i packed = _mm_packus_epi16(lo, hi), a = _mm_and_si128(packed, alphas);
  if (_mm_movemask_epi8(_mm_cmpeq_epi32(a, alphas)) == 0xFFFF) {
    _mm_storeu_si128(reinterpret_cast<__m128i*>(d), packed);
    return;
  }
  if (_mm_movemask_epi8(_mm_cmpeq_epi32(a, zero)) == 0xFFFF) return;
  __m128i dv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d));
  __m128i x = OverStraight16(lo, _mm_unpacklo_epi8(dv, zero));
  __m128i y = OverStraight16(hi, _mm_unpackhi_epi8(dv, zero));
  _mm_storeu_si128(reinterpret_cast<__m128i*>(d), _mm_packus_epi16(x, y));
}
#endif

#if defined(__SSE2__)
// Two neighbouring texels already mixed between their rows (four 16-bit channels each, the
// left one first) mixed across at weight tx (0..255): four 32-bit channels, rounded once.
ST_INLINE __m128i MixAcross(__m128i pair, int tx) {
  __m128i lanes = _mm_unpacklo_epi16(pair, _mm_srli_si128(pair, 8));
  __m128i sum = _mm_madd_epi16(lanes, _mm_set1_epi32((tx << 16) | (256 - tx)));
  return _mm_srli_epi32(_mm_add_epi32(sum, _mm_set1_epi32(128)), 8);
}
#endif

// Filtered along a row whose vertical position is the same for the whole span. The two
// texture rows are mixed once per texel into `mixed` (four 16-bit channels per texel, one
// padding texel at either end for the clamped edges), so each pixel only mixes two of them.
template <bool kPremultiply>
struct RowBilinearSrc {
  static constexpr bool kStraight = kPremultiply;  // yields straight colours the span premultiplies
  const uint16_t* mixed;  // entry for texel i at mixed + 4 * (i - first)
  int first, w;
  int64_t u, du;
#if defined(__SSE2__)
  ST_INLINE static __m128i MixPair(const uint16_t* v, int tx) {
    return MixAcross(_mm_loadu_si128(reinterpret_cast<const __m128i*>(v)), tx);
  }
  // Whether the next k positions all stay inside the texture, so that no pixel needs clamping
  // (positions change monotonically, so the run's ends tell).
  bool RunInside(int k) const {
    const int64_t end = u + du * (k - 1);
    return std::min(u, end) >= -(int64_t{1} << kFrac) && std::max(u, end) < (static_cast<int64_t>(w) << kFrac);
  }
  // The next pixel of a run RunInside has vouched for; `base` is mixed - 4 * first.
  ST_INLINE __m128i NextInside(const uint16_t* base) {
    const int64_t f = u;
    u += du;
    return MixPair(base + 4 * static_cast<int>(f >> kFrac), static_cast<int>(f >> (kFrac - 8)) & 255);
  }
#endif
  ST_INLINE Color32 Next() {
    int i = static_cast<int>(std::clamp<int64_t>(u >> kFrac, -1, w - 1));
    int tx = static_cast<int>(u >> (kFrac - 8)) & 255;
    u += du;
    const uint16_t* v = mixed + 4 * (i - first);
#if defined(__SSE2__)
    __m128i sum = MixPair(v, tx);
    sum = _mm_packs_epi32(sum, sum);
    return FromBits(static_cast<uint32_t>(_mm_cvtsi128_si32(_mm_packus_epi16(sum, sum))));
#else
    auto ch = [&](int k) { return static_cast<uint8_t>((v[k] * (256 - tx) + v[k + 4] * tx + 128) >> 8); };
    return Color32{ch(0), ch(1), ch(2), ch(3)};
#endif
  }
  // Several pixels at once: four per step share the packing.
  void Fill(Color32* out, int k) {
    int j = 0;
#if defined(__SSE2__)
    if (RunInside(k)) {
      const uint16_t* base = mixed - 4 * first;
      for (; j + 4 <= k; j += 4) {
        __m128i a = NextInside(base), b = NextInside(base), c = NextInside(base), d = NextInside(base);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + j),
                         _mm_packus_epi16(_mm_packs_epi32(a, b), _mm_packs_epi32(c, d)));
      }
    }
#endif
    for (; j < k; ++j) out[j] = Next();
  }

  // Samples straight colours and blends them over d in the same registers (kStraight only).
  void BlendOver(Color32* d, int k) {
    int j = 0;
#if defined(__SSE2__)
    if (RunInside(k)) {
      const uint16_t* base = mixed - 4 * first;
      for (; j + 4 <= k; j += 4) {
        __m128i a = NextInside(base), b = NextInside(base), c = NextInside(base), e = NextInside(base);
        OverStraight4(d + j, _mm_packs_epi32(a, b), _mm_packs_epi32(c, e));
      }
    }
#endif
    for (; j < k; ++j) OverStraight(d[j], Next());
  }
};

// The same filtering for a row drawn smaller than its texture: mixing every texel of the two
// rows first would mix more texels than the span has pixels, so each pixel mixes its own four.
// The rounding is RowBilinearSrc's step for step, so the two give the same colours.
template <bool kPremultiply>
struct RowDirectBilinearSrc {
  static constexpr bool kStraight = kPremultiply;
  const Color32 *r0, *r1;
  int w, ty;
  int64_t u, du;
  ST_INLINE uint16_t Down(uint8_t a, uint8_t b) const {
    return static_cast<uint16_t>((a * (256 - ty) + b * ty + 128) >> 8);
  }
  ST_INLINE Color32 Next() {
    const int i = static_cast<int>(std::clamp<int64_t>(u >> kFrac, -1, w - 1));
    const int tx = static_cast<int>(u >> (kFrac - 8)) & 255;
    u += du;
    const int a = std::max(i, 0), b = std::min(i + 1, w - 1);
    auto ch = [&](int c) {
      const int left = Down((&r0[a].r)[c], (&r1[a].r)[c]), right = Down((&r0[b].r)[c], (&r1[b].r)[c]);
      return static_cast<uint8_t>((left * (256 - tx) + right * tx + 128) >> 8);
    };
    return Color32{ch(0), ch(1), ch(2), ch(3)};
  }
#if defined(__SSE2__)
  // How many of the next n positions (at most) read texels i and i + 1 both inside the row;
  // the positions move one way, so they form one run from the current one.
  int InsideRun(int n) const {
    const int64_t lo = 0, hi = (static_cast<int64_t>(w - 1) << kFrac) - 1;
    if (n <= 0 || u < lo || u > hi) return 0;
    if (du == 0) return n;
    const int64_t room = du > 0 ? (hi - u) / du : (u - lo) / -du;
    return static_cast<int>(std::min<int64_t>(n, room + 1));
  }
  template <class Put>
  ST_INLINE void Run(int k, Put&& put) {
    int j = 0;
    for (; j < k && InsideRun(1) == 0; ++j) put.One(j, Next());
    const __m128i zero = _mm_setzero_si128(), c128 = _mm_set1_epi16(128);
    const __m128i w0 = _mm_set1_epi16(static_cast<int16_t>(256 - ty)), w1 = _mm_set1_epi16(static_cast<int16_t>(ty));
    auto inside = [&]() {
      const int64_t f = u;
      u += du;
      const int i = static_cast<int>(f >> kFrac);
      __m128i a = _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(r0 + i)), zero);
      __m128i b = _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(r1 + i)), zero);
      __m128i m = _mm_add_epi16(_mm_add_epi16(_mm_mullo_epi16(a, w0), _mm_mullo_epi16(b, w1)), c128);
      return MixAcross(_mm_srli_epi16(m, 8), static_cast<int>(f >> (kFrac - 8)) & 255);
    };
    for (int run = InsideRun(k - j); run >= 4; run -= 4, j += 4) {
      __m128i p0 = inside(), p1 = inside(), p2 = inside(), p3 = inside();
      put.Four(j, _mm_packs_epi32(p0, p1), _mm_packs_epi32(p2, p3));
    }
    for (; j < k; ++j) put.One(j, Next());
  }
  struct Store {
    Color32* out;
    ST_INLINE void One(int j, Color32 c) { out[j] = c; }
    ST_INLINE void Four(int j, __m128i lo, __m128i hi) {
      _mm_storeu_si128(reinterpret_cast<__m128i*>(out + j), _mm_packus_epi16(lo, hi));
    }
  };
  struct Over {
    Color32* d;
    ST_INLINE void One(int j, Color32 c) { OverStraight(d[j], c); }
    ST_INLINE void Four(int j, __m128i lo, __m128i hi) { OverStraight4(d + j, lo, hi); }
  };
  void Fill(Color32* out, int k) { Run(k, Store{out}); }
  // Samples straight colours and blends them over d in the same registers (kStraight only).
  void BlendOver(Color32* d, int k) { Run(k, Over{d}); }
#else
  void Fill(Color32* out, int k) {
    for (int j = 0; j < k; ++j) out[j] = Next();
  }
  void BlendOver(Color32* d, int k) {
    for (int j = 0; j < k; ++j) OverStraight(d[j], Next());
  }
#endif
};

// Mixes texels first-1 .. last+1 (clamped) of rows r0 and r1 with weight ty (0..255) into out.
void MixRows(const Color32* r0, const Color32* r1, int w, int ty, int first, int last, std::vector<uint16_t>& out) {
  out.resize(static_cast<size_t>(last - first + 1) * 4 + 8);
  uint16_t* o = out.data();
  int k = first;
#if defined(__SSE2__)
  const __m128i zero = _mm_setzero_si128();
  // The inner texels two at a time; the clamped ends one at a time below.
  for (; k <= last && k < 0; ++k) {
    Color32 a = r0[0], b = r1[0];
    for (int c = 0; c < 4; ++c)
      o[(k - first) * 4 + c] = static_cast<uint16_t>(((&a.r)[c] * (256 - ty) + (&b.r)[c] * ty + 128) >> 8);
  }
  // r0 * (256 - ty) + r1 * ty never exceeds 255 * 256, so 16-bit lanes hold it.
  const __m128i w0 = _mm_set1_epi16(static_cast<int16_t>(256 - ty)), w1 = _mm_set1_epi16(static_cast<int16_t>(ty));
  const __m128i c128 = _mm_set1_epi16(128);
  for (; k + 3 <= last && k + 3 <= w - 1; k += 4) {
    __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(r0 + k));
    __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(r1 + k));
    __m128i lo = _mm_add_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(a, zero), w0),
                               _mm_mullo_epi16(_mm_unpacklo_epi8(b, zero), w1));
    __m128i hi = _mm_add_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(a, zero), w0),
                               _mm_mullo_epi16(_mm_unpackhi_epi8(b, zero), w1));
    uint16_t* dst = o + (k - first) * 4;
    _mm_storeu_si128(reinterpret_cast<__m128i*>(dst), _mm_srli_epi16(_mm_add_epi16(lo, c128), 8));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + 8), _mm_srli_epi16(_mm_add_epi16(hi, c128), 8));
  }
#endif
  for (; k <= last; ++k) {
    int t = std::clamp(k, 0, w - 1);
    Color32 a = r0[t], b = r1[t];
    for (int c = 0; c < 4; ++c)
      o[(k - first) * 4 + c] = static_cast<uint16_t>(((&a.r)[c] * (256 - ty) + (&b.r)[c] * ty + 128) >> 8);
  }
}

struct RowPointSrc {
  static constexpr bool kStraight = false;
  const Color32* row;
  int w;
  int64_t u, du;
  ST_INLINE Color32 Next() {
    Color32 c = row[PointIndex(u, w)];
    u += du;
    return c;
  }
};

template <bool kPremultiply>
struct BilinearSrc {
  static constexpr bool kStraight = kPremultiply;
  const Color32* px;
  int w, h;
  int64_t u, v, du, dv;
  ST_INLINE Color32 Next() {
    int x0, x1, tx, y0, y1, ty;
    Neighbours(u, w, x0, x1, tx);
    Neighbours(v, h, y0, y1, ty);
    u += du;
    v += dv;
    const Color32* a = px + static_cast<size_t>(y0) * w;
    const Color32* c = px + static_cast<size_t>(y1) * w;
    return Mix(a[x0], a[x1], c[x0], c[x1], tx, ty);
  }
};

struct PointSrc {
  static constexpr bool kStraight = false;
  const Color32* px;
  int w, h;
  int64_t u, v, du, dv;
  ST_INLINE Color32 Next() {
    Color32 c = px[static_cast<size_t>(PointIndex(v, h)) * w + PointIndex(u, w)];
    u += du;
    v += dv;
    return c;
  }
};

// Repeating textures go through the texture's own sampler (they are rare).
struct WrapSrc {
  static constexpr bool kStraight = false;
  const Texture* tex;
  double u, v, du, dv;
  bool premultiply;
  ST_INLINE Color32 Next() {
    Color32 c = tex->Sample(static_cast<float>(u), static_cast<float>(v));
    u += du;
    v += dv;
    return premultiply ? Premultiply(c) : c;
  }
};

template <class S>
struct TintedSrc {
  static constexpr bool kStraight = S::kStraight;  // then the tint is straight too
  S s;
  Color32 t;
  ST_INLINE Color32 Next() {
    Color32 c = s.Next();
    return {Mul8(c.r, t.r), Mul8(c.g, t.g), Mul8(c.b, t.b), Mul8(c.a, t.a)};
  }
};

// ---- blends --------------------------------------------------------------------------------

struct StoreBlend {  // the source is opaque, or the draw replaces what is there
  ST_INLINE static void Put(Color32& d, Color32 s) { d = s; }
};

struct AlphaBlend {  // premultiplied source over
  ST_INLINE static void Put(Color32& d, Color32 s) {
    // No branches on the source's alpha: textures mixing opaque and translucent texels would
    // mispredict them; alpha 255 and 0 come out exact anyway. Two channels per 32-bit word, each rounded as Div255 rounds; the sums cannot carry
    // because a premultiplied channel never exceeds its alpha.
    const uint32_t ia = 255u - s.a, dv = Bits(d);
    uint32_t rb = (dv & 0x00FF00FFu) * ia + 0x00800080u;
    uint32_t ga = ((dv >> 8) & 0x00FF00FFu) * ia + 0x00800080u;
    rb = ((rb + ((rb >> 8) & 0x00FF00FFu)) >> 8) & 0x00FF00FFu;
    ga = (ga + ((ga >> 8) & 0x00FF00FFu)) & 0xFF00FF00u;
    d = FromBits(Bits(s) + (rb | ga));
  }
};

struct AddBlend {
  ST_INLINE static void Put(Color32& d, Color32 s) {
    d = {static_cast<uint8_t>(std::min(255, d.r + s.r)), static_cast<uint8_t>(std::min(255, d.g + s.g)),
         static_cast<uint8_t>(std::min(255, d.b + s.b)), static_cast<uint8_t>(std::min(255, d.a + s.a))};
  }
};

enum class BlendKind { Store, Alpha, Add };

// Blends a row of premultiplied source pixels over d, four at a time where SSE2 is there.
template <class Blend>
void BlendRow(Color32* d, const Color32* src, int n) {
  int i = 0;
#if defined(__SSE2__)
  const __m128i zero = _mm_setzero_si128();
  const __m128i alphas = _mm_set1_epi32(static_cast<int>(0xFF000000u));
  for (; i + 4 <= n; i += 4) {
    __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i));
    if constexpr (std::is_same_v<Blend, AlphaBlend>) {
      // Four opaque pixels replace d; four clear ones (premultiplied: all zero) leave it.
      if (_mm_movemask_epi8(_mm_cmpeq_epi32(_mm_and_si128(s, alphas), alphas)) == 0xFFFF) {
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i), s);
        continue;
      }
      if (_mm_movemask_epi8(_mm_cmpeq_epi32(s, zero)) == 0xFFFF) continue;
    }
    __m128i dv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + i));
    if constexpr (std::is_same_v<Blend, AddBlend>) {
      _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i), _mm_adds_epu8(dv, s));
    } else {
      // 255 - alpha in every 16-bit channel of its pixel, then d * (255 - a) / 255 + s,
      // rounded as Div255 rounds.
      __m128i ia = _mm_sub_epi32(_mm_set1_epi32(255), _mm_srli_epi32(s, 24));
      ia = _mm_or_si128(ia, _mm_slli_epi32(ia, 16));
      __m128i lo = _mm_mullo_epi16(_mm_unpacklo_epi8(dv, zero), _mm_unpacklo_epi32(ia, ia));
      __m128i hi = _mm_mullo_epi16(_mm_unpackhi_epi8(dv, zero), _mm_unpackhi_epi32(ia, ia));
      const __m128i c128 = _mm_set1_epi16(128);
      lo = _mm_add_epi16(lo, c128);
      hi = _mm_add_epi16(hi, c128);
      lo = _mm_srli_epi16(_mm_add_epi16(lo, _mm_srli_epi16(lo, 8)), 8);
      hi = _mm_srli_epi16(_mm_add_epi16(hi, _mm_srli_epi16(hi, 8)), 8);
      _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i), _mm_add_epi8(_mm_packus_epi16(lo, hi), s));
    }
  }
#endif
  for (; i < n; ++i) Blend::Put(d[i], src[i]);
}

// Blends straight source pixels over d in one pass: d = (s * a + d * (255 - a)) / 255, the
// alpha channel as premultiplied over (a + d.a * (255 - a) / 255).
void BlendRowStraight(Color32* d, const Color32* src, int n) {
  int i = 0;
#if defined(__SSE2__)
  const __m128i zero = _mm_setzero_si128();
  for (; i + 4 <= n; i += 4) {
    __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i));
    OverStraight4(d + i, _mm_unpacklo_epi8(s, zero), _mm_unpackhi_epi8(s, zero));
  }
#endif
  for (; i < n; ++i) OverStraight(d[i], src[i]);
}

void PremultiplyRow(Color32* c, int n) {
  int i = 0;
#if defined(__SSE2__)
  const __m128i zero = _mm_setzero_si128(), c128 = _mm_set1_epi16(128);
  const __m128i alphaLanes = _mm_set_epi16(-1, 0, 0, 0, -1, 0, 0, 0);
  for (; i + 4 <= n; i += 4) {
    __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(c + i));
    __m128i halves[2] = {_mm_unpacklo_epi8(v, zero), _mm_unpackhi_epi8(v, zero)};
    for (__m128i& h : halves) {
      __m128i a = _mm_shufflehi_epi16(_mm_shufflelo_epi16(h, 0xFF), 0xFF);
      __m128i m = _mm_add_epi16(_mm_mullo_epi16(h, a), c128);
      m = _mm_srli_epi16(_mm_add_epi16(m, _mm_srli_epi16(m, 8)), 8);
      h = _mm_or_si128(_mm_and_si128(alphaLanes, h), _mm_andnot_si128(alphaLanes, m));
    }
    _mm_storeu_si128(reinterpret_cast<__m128i*>(c + i), _mm_packus_epi16(halves[0], halves[1]));
  }
#endif
  for (; i < n; ++i) c[i] = Premultiply(c[i]);
}

template <class Src, class Blend, MaskTest M>
void Span(Color32* d, const uint8_t* m, int n, Src& s, uint8_t bits) {
  constexpr bool kBlends = std::is_same_v<Blend, AlphaBlend> || std::is_same_v<Blend, AddBlend>;
  if constexpr (M == MaskTest::None && std::is_same_v<Blend, StoreBlend> && std::is_same_v<Src, SolidSrc>) {
    FillPixels(d, static_cast<size_t>(n), s.c);
  } else if constexpr (M == MaskTest::None && std::is_same_v<Blend, StoreBlend> && std::is_same_v<Src, OneToOneSrc>) {
    if (s.step == 1) {
      std::memcpy(d, s.p, static_cast<size_t>(n) * sizeof(Color32));
    } else {
      for (int i = 0; i < n; ++i) d[i] = s.p[-i];
    }
  } else if constexpr (M == MaskTest::None && std::is_same_v<Blend, StoreBlend> && requires { s.Fill(d, n); }) {
    s.Fill(d, n);
  } else if constexpr (M == MaskTest::None && kBlends && std::is_same_v<Src, OneToOneSrc>) {
    if (s.step == 1) {
      BlendRow<Blend>(d, s.p, n);
    } else {
      for (int i = 0; i < n; ++i) Blend::Put(d[i], s.p[-i]);
    }
  } else if constexpr (M == MaskTest::None && std::is_same_v<Blend, AlphaBlend> &&
                       (std::is_same_v<Src, RowBilinearSrc<true>> || std::is_same_v<Src, RowDirectBilinearSrc<true>>)) {
    s.BlendOver(d, n);
  } else if constexpr (kBlends) {
    // Sampling and blending in separate passes: each loop stays short and pipelines. Pixels
    // the mask keeps out become transparent, which blends to nothing either way.
    constexpr int kChunk = 128;
    thread_local Color32 tmp[kChunk];  // not cleared per span
    for (int i = 0; i < n; i += kChunk) {
      const int k = std::min(kChunk, n - i);
      if constexpr (requires { s.Fill(tmp, k); }) {
        s.Fill(tmp, k);
      } else {
        for (int j = 0; j < k; ++j) tmp[j] = s.Next();
      }
      if constexpr (M != MaskTest::None) {
        for (int j = 0; j < k; ++j) {
          const bool inside = (m[i + j] & bits) != 0;
          if (inside != (M == MaskTest::Inside)) tmp[j] = Color32{0, 0, 0, 0};
        }
      }
      if constexpr (Src::kStraight && std::is_same_v<Blend, AlphaBlend>) {
        BlendRowStraight(d + i, tmp, k);
      } else {
        if constexpr (Src::kStraight) PremultiplyRow(tmp, k);
        BlendRow<Blend>(d + i, tmp, k);
      }
    }
  } else {
    for (int i = 0; i < n; ++i) {
      Color32 c = s.Next();
      if constexpr (Src::kStraight) c = Premultiply(c);
      if constexpr (M == MaskTest::Inside) {
        if ((m[i] & bits) == 0) continue;
      } else if constexpr (M == MaskTest::Outside) {
        if ((m[i] & bits) != 0) continue;
      }
      Blend::Put(d[i], c);
    }
  }
}

template <class Fn>
void WithBlendAndMask(BlendKind blend, MaskTest mask, Fn&& fn) {
  auto withMask = [&](auto b) {
    switch (mask) {
      case MaskTest::None: fn(b, std::integral_constant<MaskTest, MaskTest::None>{}); break;
      case MaskTest::Inside: fn(b, std::integral_constant<MaskTest, MaskTest::Inside>{}); break;
      case MaskTest::Outside: fn(b, std::integral_constant<MaskTest, MaskTest::Outside>{}); break;
    }
  };
  switch (blend) {
    case BlendKind::Store: withMask(StoreBlend{}); break;
    case BlendKind::Alpha: withMask(AlphaBlend{}); break;
    case BlendKind::Add: withMask(AddBlend{}); break;
  }
}

// ---- what a draw samples -------------------------------------------------------------------

struct Paint {
  const Texture* texture = nullptr;
  const Color32* texels = nullptr;    // premultiplied, or straight for opaque drawing
  const Color32* filtered = nullptr;  // straight: what filtering mixes
  int tw = 0, th = 0;
  bool point = false, repeat = false, straight = false, premultiplyFiltered = false;
  BlendKind blend = BlendKind::Alpha;
  MaskTest mask = MaskTest::None;
  uint8_t bits = 0xFF;
};

Paint MakePaint(const DrawState& st, Color32 uniformColor, bool uniform) {
  Paint p;
  p.mask = st.mask;
  p.bits = st.maskBits;
  p.straight = st.blend == BlendMode::Opaque;
  p.blend = st.blend == BlendMode::Additive ? BlendKind::Add
            : st.blend == BlendMode::Opaque ? BlendKind::Store
                                            : BlendKind::Alpha;
  if (st.texture && st.texture->width() > 0 && st.texture->height() > 0) {
    p.texture = st.texture;
    p.tw = st.texture->width();
    p.th = st.texture->height();
    p.point = st.texture->filterMode() == FilterMode::Point;
    p.repeat = st.texture->wrapMode() == TextureWrapMode::Repeat;
    p.texels = p.straight ? st.texture->sampledPixels() : st.texture->premultipliedPixels();
    p.filtered = st.texture->sampledPixels();
    p.premultiplyFiltered = !p.straight && !st.texture->isOpaque();
  }
  // Over an opaque source alpha blending is a store.
  if (p.blend == BlendKind::Alpha && uniform && uniformColor.a == 255 && (!p.texture || p.texture->isOpaque()))
    p.blend = BlendKind::Store;
  return p;
}

// Texture coordinates of a draw as affine functions of the pixel centre (px + 0.5, py + 0.5),
// normalised (0..1 across the texture).
struct UvPlane {
  double u0, dudx, dudy, v0, dvdx, dvdy;  // u(x, y) = u0 + dudx * x + dudy * y at pixel x, y
  double U(int x, int y) const { return u0 + dudx * x + dudy * y; }
  double V(int x, int y) const { return v0 + dvdx * x + dvdy * y; }
};

// Calls emit(src) with the source for pixels x0 .. x1 of row y: the cheapest kind that draws
// them exactly as filtering would.
template <class Emit>
void RowSource(const Paint& p, const UvPlane& uv, int x0, int x1, int y, Color32 tint, bool tinted, Emit&& emit) {
  if (!p.texture) {
    emit(SolidSrc{p.straight ? tint : Premultiply(tint)});
    return;
  }
  auto withTint = [&](auto src) {
    using S = decltype(src);
    if (tinted)
      emit(TintedSrc<S>{src, p.straight || S::kStraight ? tint : Premultiply(tint)});
    else
      emit(src);
  };
  if (p.repeat) {
    withTint(WrapSrc{p.texture, uv.U(x0, y), uv.V(x0, y), uv.dudx, uv.dvdx, !p.straight});
    return;
  }
  const double su = p.point ? 0.0 : 0.5;  // filtering reads around texel centres
  const double fu = uv.U(x0, y) * p.tw - su, fv = uv.V(x0, y) * p.th - su;
  const double du = uv.dudx * p.tw, dv = uv.dvdx * p.th;
  if (dv != 0) {
    if (p.point)
      withTint(PointSrc{p.texels, p.tw, p.th, ToFixed(fu), ToFixed(fv), ToFixed(du), ToFixed(dv)});
    else if (p.premultiplyFiltered)
      withTint(BilinearSrc<true>{p.filtered, p.tw, p.th, ToFixed(fu), ToFixed(fv), ToFixed(du), ToFixed(dv)});
    else
      withTint(BilinearSrc<false>{p.filtered, p.tw, p.th, ToFixed(fu), ToFixed(fv), ToFixed(du), ToFixed(dv)});
    return;
  }
  // The row reads one texture row (or one pair of rows): unrotated drawing. At its own size a
  // row that stays inside the texture is a plain copy of texels.
  const bool ownSize = std::fabs(std::fabs(du) - 1.0) < 1e-6;
  const int step = du > 0 ? 1 : -1;
  const double last = fu + du * (x1 - x0);
  if (p.point) {
    const Color32* r = p.texels + static_cast<size_t>(PointIndex(ToFixed(fv), p.th)) * p.tw;
    if (ownSize && std::min(fu, last) >= 0 && std::max(fu, last) < p.tw) {
      withTint(OneToOneSrc{r + static_cast<int>(std::floor(fu)), step});
      return;
    }
    withTint(RowPointSrc{r, p.tw, ToFixed(fu), ToFixed(du)});
    return;
  }
  int y0, y1, ty;
  Neighbours(ToFixed(fv), p.th, y0, y1, ty);
  if (ty == 0 && ownSize) {
    const double nearest = std::round(fu);
    const double lastNearest = nearest + step * (x1 - x0);
    if (std::fabs(fu - nearest) < 1.0 / 512 && std::min(nearest, lastNearest) >= 0 &&
        std::max(nearest, lastNearest) <= p.tw - 1) {
      withTint(OneToOneSrc{p.texels + static_cast<size_t>(y0) * p.tw + static_cast<int>(nearest), step});
      return;
    }
  }
  const Color32* r0 = p.filtered + static_cast<size_t>(y0) * p.tw;
  const Color32* r1 = p.filtered + static_cast<size_t>(y1) * p.tw;
  const int64_t u = ToFixed(fu), uStep = ToFixed(du);
  const int64_t uLast = u + uStep * (x1 - x0);
  auto texel = [&](int64_t f) { return static_cast<int>(std::clamp<int64_t>(f >> kFrac, -1, p.tw - 1)); };
  const int firstTexel = std::min(texel(u), texel(uLast)), lastTexel = std::max(texel(u), texel(uLast)) + 1;
  // Drawn at under two thirds of its size, a row has more texels than pixels: mixing each
  // pixel's own four is cheaper than mixing the rows first.
  if (std::fabs(du) > 1.5) {
    if (p.premultiplyFiltered)
      withTint(RowDirectBilinearSrc<true>{r0, r1, p.tw, ty, u, uStep});
    else
      withTint(RowDirectBilinearSrc<false>{r0, r1, p.tw, ty, u, uStep});
    return;
  }
  // Each band thread mixes its rows into its own buffer.
  thread_local std::vector<uint16_t> mixed;
  MixRows(r0, r1, p.tw, ty, firstTexel, lastTexel, mixed);
  if (p.premultiplyFiltered)
    withTint(RowBilinearSrc<true>{mixed.data(), firstTexel, p.tw, u, uStep});
  else
    withTint(RowBilinearSrc<false>{mixed.data(), firstTexel, p.tw, u, uStep});
}

constexpr int kPrefetchRows = 2;

// Fills pixels [x0, x1] of row y with the draw.
struct SpanFiller {
  const RasterTarget& t;
  const Paint& p;
  const UvPlane& uv;
  Color32 tint;
  bool tinted;

  template <class B, class M>
  void Fill(int x0, int x1, int y) const {
    const int n = x1 - x0 + 1;
    const size_t row = static_cast<size_t>(y) * t.width + x0;
    Color32* d = t.pixels + row;
    const uint8_t* m = t.mask ? t.mask + row : nullptr;
    constexpr MaskTest kMask = M::value;
    if constexpr (kMask != MaskTest::None) {
      if (!m) {
        // No mask buffer: nothing is inside a mask.
        if (kMask == MaskTest::Outside) Fill<B, std::integral_constant<MaskTest, MaskTest::None>>(x0, x1, y);
        return;
      }
    }
    // Sprites are small against the frame, so each row of one starts on lines that are not in
    // cache and the hardware prefetcher sees no stride in time: ask for the rows below ahead.
    if (y + kPrefetchRows < t.height) {
      const char* ahead = reinterpret_cast<const char*>(d + static_cast<size_t>(kPrefetchRows) * t.width);
      for (int b = 0; b < n * 4; b += 64) __builtin_prefetch(ahead + b, 1);
    }
    RowSource(p, uv, x0, x1, y, tint, tinted, [&](auto src) { Span<decltype(src), B, kMask>(d, m, n, src, p.bits); });
  }
};

template <class Rows>
void DispatchRows(const Paint& p, Rows&& rows) {
  WithBlendAndMask(p.blend, p.mask, [&](auto b, auto m) { rows(b, m); });
}

// An axis-aligned rectangle with texture coordinates along the same axes and one colour: what
// almost every unrotated sprite is. Covers the same pixels as its two triangles would (left
// and bottom edges in... by the same top-left rule).
struct RectangleDraw {
  int px0 = 0, px1 = -1, py0 = 0, py1 = -1;  // the pixels it covers, clipped; none when px0 > px1
  UvPlane uv{};
};

// False when the draw is not such a rectangle.
bool AsRectangle(int targetWidth, int targetHeight, const RectInt& clip, const RenderVertex* v, size_t vertexCount,
                 const uint32_t* indices, size_t indexCount, RectangleDraw& out) {
  static const uint32_t kQuad[6] = {0, 1, 2, 0, 2, 3};
  if (vertexCount != 4 || indexCount != 6 || !std::equal(indices, indices + 6, kQuad)) return false;
  const RenderVertex &a = v[0], &b = v[1], &c = v[2], &d = v[3];
  if (!(a.color == b.color && a.color == c.color && a.color == d.color)) return false;
  if (!(a.position.y == b.position.y && b.position.x == c.position.x && c.position.y == d.position.y &&
        d.position.x == a.position.x))
    return false;
  if (!(a.uv.y == b.uv.y && b.uv.x == c.uv.x && c.uv.y == d.uv.y && d.uv.x == a.uv.x)) return false;
  auto snap = [](float f) {
    return static_cast<double>(std::lround(Mathf::Clamp(f, -1e6f, 1e6f) * kSub)) / kSub;
  };
  double x0 = snap(a.position.x), x1 = snap(b.position.x), y0 = snap(a.position.y), y1 = snap(d.position.y);
  float u0 = a.uv.x, u1 = b.uv.x, v0 = a.uv.y, v1 = d.uv.y;
  out = RectangleDraw{};
  if (x0 == x1 || y0 == y1) return true;
  if (x0 > x1) std::swap(x0, x1), std::swap(u0, u1);
  if (y0 > y1) std::swap(y0, y1), std::swap(v0, v1);
  // Pixel centres px + 0.5 with x0 <= centre < x1 and y0 < centre <= y1.
  int px0 = static_cast<int>(std::ceil(x0 - 0.5)), px1 = static_cast<int>(std::ceil(x1 - 0.5)) - 1;
  int py0 = static_cast<int>(std::floor(y0 - 0.5)) + 1, py1 = static_cast<int>(std::floor(y1 - 0.5));
  out.px0 = std::max({px0, clip.x, 0});
  out.px1 = std::min({px1, clip.x + clip.width - 1, targetWidth - 1});
  out.py0 = std::max({py0, clip.y, 0});
  out.py1 = std::min({py1, clip.y + clip.height - 1, targetHeight - 1});
  const double dudx = (static_cast<double>(u1) - u0) / (x1 - x0), dvdy = (static_cast<double>(v1) - v0) / (y1 - y0);
  out.uv = UvPlane{u0 + (0.5 - x0) * dudx, dudx, 0, v0 + (0.5 - y0) * dvdy, 0, dvdy};
  return true;
}

// ---- pictures drawn again the same way -----------------------------------------------------
// A large picture drawn scaled exactly as in the batch before (the same texture contents, the
// same size, the same position to the last fraction of a pixel, the same tint) samples the same
// colours again; they are kept, and the draw only stores or blends them. A picture seen once is
// only noted: one that moves every frame (a pan, a tween) never pays for keeping its colours.

struct SampleKey {
  uint64_t texture = 0, version = 0;
  int width = 0, height = 0;
  double u = 0, v = 0, du = 0, dv = 0;  // texture position at the first pixel, and per pixel
  uint32_t tint = 0;
  bool straightTexels = false;
  bool operator==(const SampleKey&) const = default;
};

struct SampleKeyHash {
  size_t operator()(const SampleKey& k) const {
    uint64_t h = 1469598103934665603ull;
    auto mix = [&](uint64_t x) { h = (h ^ x) * 1099511628211ull; };
    auto bitsOf = [](double d) {
      uint64_t b;
      std::memcpy(&b, &d, sizeof b);
      return b;
    };
    mix(k.texture), mix(k.version), mix((static_cast<uint64_t>(k.width) << 32) | static_cast<uint32_t>(k.height));
    mix(bitsOf(k.u)), mix(bitsOf(k.v)), mix(bitsOf(k.du)), mix(bitsOf(k.dv)), mix(k.tint), mix(k.straightTexels);
    return static_cast<size_t>(h);
  }
};

struct SampledPicture {
  enum Row : uint8_t { Empty, Premultiplied, Straight };
  std::vector<Color32> pixels;  // empty while the picture has been seen in one batch only
  std::vector<uint8_t> rows;    // a Row per row; each row is written by the one band drawing it
  uint64_t firstBatch = 0, lastBatch = 0;
};

class SampleCache {
 public:
  static SampleCache& Get() {
    static SampleCache cache;
    return cache;
  }
  // The kept colours of the picture, or null when it is to be drawn by sampling.
  SampledPicture* Find(const SampleKey& key) {
    std::lock_guard<std::mutex> lock(m_mutex);
    auto [it, added] = m_pictures.try_emplace(key);
    if (added) it->second = std::make_unique<SampledPicture>();
    SampledPicture& pic = *it->second;
    if (added) pic.firstBatch = m_batch;
    pic.lastBatch = m_batch;
    if (!pic.pixels.empty()) return &pic;
    if (pic.firstBatch == m_batch) return nullptr;
    const size_t bytes = static_cast<size_t>(key.width) * key.height * sizeof(Color32);
    if (!MakeRoom(bytes)) return nullptr;
    pic.pixels.resize(static_cast<size_t>(key.width) * key.height);
    pic.rows.assign(static_cast<size_t>(key.height), SampledPicture::Empty);
    m_bytes += bytes;
    return &pic;
  }
  // Called between batches, when no band is drawing.
  void NextBatch() {
    std::lock_guard<std::mutex> lock(m_mutex);
    ++m_batch;
    for (auto it = m_pictures.begin(); it != m_pictures.end();) {
      // A few batches of grace: a frame may draw into render textures before the screen.
      if (it->second->lastBatch + kKeepBatches < m_batch) {
        m_bytes -= it->second->pixels.size() * sizeof(Color32);
        it = m_pictures.erase(it);
      } else {
        ++it;
      }
    }
  }

 private:
  static constexpr uint64_t kKeepBatches = 8;
  static constexpr size_t kBudget = size_t{64} << 20;
  // Frees the pictures least recently drawn (none of this batch: a band may be using them).
  bool MakeRoom(size_t bytes) {
    while (m_bytes + bytes > kBudget) {
      auto oldest = m_pictures.end();
      for (auto it = m_pictures.begin(); it != m_pictures.end(); ++it)
        if (!it->second->pixels.empty() && it->second->lastBatch < m_batch &&
            (oldest == m_pictures.end() || it->second->lastBatch < oldest->second->lastBatch))
          oldest = it;
      if (oldest == m_pictures.end()) return false;
      m_bytes -= oldest->second->pixels.size() * sizeof(Color32);
      m_pictures.erase(oldest);
    }
    return true;
  }
  std::mutex m_mutex;
  std::unordered_map<SampleKey, std::unique_ptr<SampledPicture>, SampleKeyHash> m_pictures;
  uint64_t m_batch = 1;
  size_t m_bytes = 0;
};

std::atomic<uint64_t> g_keptDraws{0};

// Smaller pictures sample quickly enough; keeping them would cost more in look-ups.
constexpr int64_t kKeptPixels = 64 * 64;

// Draws a rectangle through its kept colours when it qualifies; false when it is to be sampled.
bool DrawKept(const RasterTarget& target, const RectangleDraw& r, const Paint& p, Color32 color, bool tinted,
              const RenderVertex* v, size_t vertexCount, const uint32_t* indices, size_t indexCount) {
  if (!p.texture || p.point || p.repeat || p.mask != MaskTest::None || p.blend == BlendKind::Add) return false;
  const double du = r.uv.dudx * p.tw, dv = r.uv.dvdy * p.th;
  // At its own size a picture is copied texel for texel already.
  if (std::fabs(std::fabs(du) - 1.0) < 1e-6 && std::fabs(std::fabs(dv) - 1.0) < 1e-6) return false;
  // The whole picture on the target, whatever part of it this band or clip draws.
  RectangleDraw whole;
  AsRectangle(target.width, target.height, {0, 0, target.width, target.height}, v, vertexCount, indices, indexCount,
              whole);
  const int w = whole.px1 - whole.px0 + 1, h = whole.py1 - whole.py0 + 1;
  if (w <= 0 || h <= 0 || static_cast<int64_t>(w) * h < kKeptPixels) return false;
  if (r.px0 < whole.px0 || r.px1 > whole.px1 || r.py0 < whole.py0 || r.py1 > whole.py1) return false;
  SampleKey key;
  key.texture = p.texture->id();
  key.version = p.texture->version();
  key.width = w;
  key.height = h;
  key.u = whole.uv.U(whole.px0, whole.py0);
  key.v = whole.uv.V(whole.px0, whole.py0);
  key.du = whole.uv.dudx;
  key.dv = whole.uv.dvdy;
  key.tint = Bits(color);
  key.straightTexels = p.straight;
  SampledPicture* pic = SampleCache::Get().Find(key);
  if (!pic) return false;
  g_keptDraws.fetch_add(1, std::memory_order_relaxed);
  for (int y = r.py0; y <= r.py1; ++y) {
    const size_t j = static_cast<size_t>(y - whole.py0);
    Color32* row = pic->pixels.data() + j * w;
    if (pic->rows[j] == SampledPicture::Empty) {
      RowSource(p, whole.uv, whole.px0, whole.px1, y, color, tinted, [&](auto src) {
        if constexpr (requires { src.Fill(row, w); }) {
          src.Fill(row, w);
        } else {
          for (int i = 0; i < w; ++i) row[i] = src.Next();
        }
        pic->rows[j] = decltype(src)::kStraight ? SampledPicture::Straight : SampledPicture::Premultiplied;
      });
    }
    Color32* d = target.pixels + static_cast<size_t>(y) * target.width + r.px0;
    const Color32* s = row + (r.px0 - whole.px0);
    const int n = r.px1 - r.px0 + 1;
    if (p.blend == BlendKind::Store)
      std::memcpy(d, s, static_cast<size_t>(n) * sizeof(Color32));
    else if (pic->rows[j] == SampledPicture::Straight)
      BlendRowStraight(d, s, n);
    else
      BlendRow<AlphaBlend>(d, s, n);
  }
  return true;
}

bool TryRectangle(const RasterTarget& target, const RectInt& clip, const RenderVertex* v, size_t vertexCount,
                  const uint32_t* indices, size_t indexCount, const DrawState& state) {
  RectangleDraw r;
  if (!AsRectangle(target.width, target.height, clip, v, vertexCount, indices, indexCount, r)) return false;
  if (r.px0 > r.px1 || r.py0 > r.py1) return true;
  const Color32 color = v[0].color;
  // Fully transparent: blending it changes nothing (whatever the texture holds).
  if (color.a == 0 && state.blend != BlendMode::Opaque) return true;
  Paint p = MakePaint(state, color, true);
  const bool white = color == Color32{255, 255, 255, 255};
  if (DrawKept(target, r, p, color, p.texture && !white, v, vertexCount, indices, indexCount)) return true;
  SpanFiller filler{target, p, r.uv, color, p.texture && !white};
  DispatchRows(p, [&](auto b, auto m) {
    for (int y = r.py0; y <= r.py1; ++y) filler.Fill<decltype(b), decltype(m)>(r.px0, r.px1, y);
  });
  return true;
}

struct FixedVertex {
  int64_t x, y;
};

// The rows and, per row, the span of pixel centres a triangle covers (top-left rule), clipped.
struct TriangleSetup {
  struct Edge {
    int64_t a, b, c, bias;  // E(x, y) = a*x + b*y + c over 1/256-pixel coordinates, inside >= -bias
  } e[3];
  int64_t area = 0;
  int minX = 0, maxX = -1, minY = 0, maxY = -1;
  int order[3] = {0, 1, 2};

  bool Setup(const RasterTarget& target, const RectInt& clip, Vector2 p0, Vector2 p1, Vector2 p2) {
    auto snap = [](Vector2 p) {
      auto c = [](float f) { return static_cast<int64_t>(std::lround(Mathf::Clamp(f, -1e6f, 1e6f) * kSub)); };
      return FixedVertex{c(p.x), c(p.y)};
    };
    FixedVertex p[3] = {snap(p0), snap(p1), snap(p2)};
    area = (p[1].x - p[0].x) * (p[2].y - p[0].y) - (p[1].y - p[0].y) * (p[2].x - p[0].x);
    if (area == 0) return false;
    if (area < 0) {
      std::swap(p[1], p[2]);
      std::swap(order[1], order[2]);
      area = -area;
    }
    minX = std::max({clip.x, 0, static_cast<int>((std::min({p[0].x, p[1].x, p[2].x}) >> kSubBits))});
    maxX = std::min({clip.x + clip.width - 1, target.width - 1,
                     static_cast<int>((std::max({p[0].x, p[1].x, p[2].x}) >> kSubBits))});
    minY = std::max({clip.y, 0, static_cast<int>((std::min({p[0].y, p[1].y, p[2].y}) >> kSubBits))});
    maxY = std::min({clip.y + clip.height - 1, target.height - 1,
                     static_cast<int>((std::max({p[0].y, p[1].y, p[2].y}) >> kSubBits))});
    if (minX > maxX || minY > maxY) return false;
    // Edge i is opposite vertex i: e0 = v1->v2, e1 = v2->v0, e2 = v0->v1.
    for (int i = 0; i < 3; ++i) {
      const FixedVertex& s = p[(i + 1) % 3];
      const FixedVertex& t = p[(i + 2) % 3];
      int64_t dx = t.x - s.x, dy = t.y - s.y;
      e[i].a = -dy;
      e[i].b = dx;
      e[i].c = dy * s.x - dx * s.y;
      e[i].bias = IsTopLeft(dx, dy) ? 0 : -1;
    }
    return true;
  }

  // The covered pixels of row y: false when none.
  bool Span(int y, int& x0, int& x1) const {
    const int64_t half = kSub / 2;
    const int64_t py = static_cast<int64_t>(y) * kSub + half;
    int64_t lo = minX, hi = maxX;
    for (const Edge& ed : e) {
      // a * (x * kSub + half) + b * py + c + bias >= 0
      const int64_t A = ed.a * kSub, B = ed.a * half + ed.b * py + ed.c + ed.bias;
      if (A > 0) {
        lo = std::max(lo, CeilDiv(-B, A));
      } else if (A < 0) {
        hi = std::min(hi, FloorDiv(B, -A));
      } else if (B < 0) {
        return false;
      }
      if (lo > hi) return false;
    }
    x0 = static_cast<int>(lo);
    x1 = static_cast<int>(hi);
    return true;
  }

  // The barycentric weights of the vertices (in the caller's order) as affine functions of the
  // pixel: w_i(x, y) = wx[i] * x + wy[i] * y + w0[i], summing to one.
  void Weights(double wx[3], double wy[3], double w0[3]) const {
    const int64_t half = kSub / 2;
    const double inv = 1.0 / static_cast<double>(area);
    for (int i = 0; i < 3; ++i) {
      const Edge& ed = e[i];
      wx[order[i]] = static_cast<double>(ed.a * kSub) * inv;
      wy[order[i]] = static_cast<double>(ed.b * kSub) * inv;
      w0[order[i]] = static_cast<double>(ed.a * half + ed.b * half + ed.c) * inv;
    }
  }
};

// Vertex colours that differ across a triangle: the colour is interpolated per pixel, and
// the texture (if any) is tinted by it. Rare (gradients), so kept simple.
void ShadedTriangle(const RasterTarget& t, const TriangleSetup& tri, const Paint& p, const UvPlane& uv,
                    const RenderVertex* vs[3]) {
  double wx[3], wy[3], w0[3];
  tri.Weights(wx, wy, w0);
  auto channel = [&](int x, int y, uint8_t c0, uint8_t c1, uint8_t c2) {
    double val = c0 * (wx[0] * x + wy[0] * y + w0[0]) + c1 * (wx[1] * x + wy[1] * y + w0[1]) +
                 c2 * (wx[2] * x + wy[2] * y + w0[2]);
    return static_cast<uint8_t>(std::clamp(val + 0.5, 0.0, 255.0));
  };
  for (int y = tri.minY; y <= tri.maxY; ++y) {
    int x0, x1;
    if (!tri.Span(y, x0, x1)) continue;
    for (int x = x0; x <= x1; ++x) {
      size_t idx = static_cast<size_t>(y) * t.width + x;
      if (p.mask != MaskTest::None) {
        bool inside = t.mask && (t.mask[idx] & p.bits) != 0;
        if (inside != (p.mask == MaskTest::Inside)) continue;
      }
      Color32 vc{channel(x, y, vs[0]->color.r, vs[1]->color.r, vs[2]->color.r),
                 channel(x, y, vs[0]->color.g, vs[1]->color.g, vs[2]->color.g),
                 channel(x, y, vs[0]->color.b, vs[1]->color.b, vs[2]->color.b),
                 channel(x, y, vs[0]->color.a, vs[1]->color.a, vs[2]->color.a)};
      Color32 src = p.straight ? vc : Premultiply(vc);
      if (p.texture) {
        Color32 texel{};
        RowSource(p, uv, x, x, y, Color32{255, 255, 255, 255}, false, [&](auto s) {
          texel = s.Next();
          if constexpr (decltype(s)::kStraight) texel = Premultiply(texel);
        });
        src = {Mul8(texel.r, src.r), Mul8(texel.g, src.g), Mul8(texel.b, src.b), Mul8(texel.a, src.a)};
      }
      switch (p.blend) {
        case BlendKind::Store: StoreBlend::Put(t.pixels[idx], src); break;
        case BlendKind::Alpha: AlphaBlend::Put(t.pixels[idx], src); break;
        case BlendKind::Add: AddBlend::Put(t.pixels[idx], src); break;
      }
    }
  }
}

}  // namespace

bool OpaqueCover(int targetWidth, int targetHeight, const RectInt& clip, const RenderVertex* vertices,
                 size_t vertexCount, const uint32_t* indices, size_t indexCount, const DrawState& state,
                 RectInt& covered) {
  if (state.mask != MaskTest::None || vertexCount == 0) return false;
  RectangleDraw r;
  if (!AsRectangle(targetWidth, targetHeight, clip, vertices, vertexCount, indices, indexCount, r)) return false;
  if (r.px0 > r.px1 || r.py0 > r.py1) return false;
  // Every pixel of a stored rectangle is written, whatever the texture holds.
  if (MakePaint(state, vertices[0].color, true).blend != BlendKind::Store) return false;
  covered = {r.px0, r.py0, r.px1 - r.px0 + 1, r.py1 - r.py0 + 1};
  return true;
}

void BeginRasterBatch() { SampleCache::Get().NextBatch(); }

uint64_t KeptPictureDraws() { return g_keptDraws.load(std::memory_order_relaxed); }

void FillPixels(Color32* pixels, size_t n, Color32 color) {
  size_t i = 0;
#if defined(__SSE2__)
  const __m128i v = _mm_set1_epi32(static_cast<int>(Bits(color)));
  for (; i + 4 <= n; i += 4) _mm_storeu_si128(reinterpret_cast<__m128i*>(pixels + i), v);
#endif
  for (; i < n; ++i) pixels[i] = color;
}

void RasterizeTriangles(const RasterTarget& target, const RectInt& clip, const RenderVertex* vertices,
                        size_t vertexCount, const uint32_t* indices, size_t indexCount, const DrawState& state) {
  if (!target.pixels || target.width <= 0 || target.height <= 0) return;
  if (TryRectangle(target, clip, vertices, vertexCount, indices, indexCount, state)) return;
  for (size_t i = 0; i + 2 < indexCount; i += 3) {
    uint32_t i0 = indices[i], i1 = indices[i + 1], i2 = indices[i + 2];
    if (i0 >= vertexCount || i1 >= vertexCount || i2 >= vertexCount) continue;
    const RenderVertex* vs[3] = {&vertices[i0], &vertices[i1], &vertices[i2]};
    TriangleSetup tri;
    if (!tri.Setup(target, clip, vs[0]->position, vs[1]->position, vs[2]->position)) continue;
    const bool flat = vs[0]->color == vs[1]->color && vs[0]->color == vs[2]->color;
    if (flat && vs[0]->color.a == 0 && state.blend != BlendMode::Opaque) continue;
    Paint p = MakePaint(state, vs[0]->color, flat);
    UvPlane uv{};
    if (p.texture) {
      double wx[3], wy[3], w0[3];
      tri.Weights(wx, wy, w0);
      uv.u0 = uv.dudx = uv.dudy = uv.v0 = uv.dvdx = uv.dvdy = 0;
      for (int k = 0; k < 3; ++k) {
        uv.u0 += vs[k]->uv.x * w0[k];
        uv.dudx += vs[k]->uv.x * wx[k];
        uv.dudy += vs[k]->uv.x * wy[k];
        uv.v0 += vs[k]->uv.y * w0[k];
        uv.dvdx += vs[k]->uv.y * wx[k];
        uv.dvdy += vs[k]->uv.y * wy[k];
      }
      // Rounding leaves tiny cross terms on unrotated drawing; they would cost the row sources.
      if (std::fabs(uv.dvdx) < 1e-12) uv.dvdx = 0;
    }
    if (!flat) {
      ShadedTriangle(target, tri, p, uv, vs);
      continue;
    }
    const Color32 color = vs[0]->color;
    const bool white = color == Color32{255, 255, 255, 255};
    SpanFiller filler{target, p, uv, color, p.texture && !white};
    DispatchRows(p, [&](auto b, auto m) {
      for (int y = tri.minY; y <= tri.maxY; ++y) {
        int x0, x1;
        if (tri.Span(y, x0, x1)) filler.Fill<decltype(b), decltype(m)>(x0, x1, y);
      }
    });
  }
}

void ScalePicture(const Color32* src, int sw, int sh, Color32* dst, int dw, int dh, bool flipRows) {
  if (!src || !dst || sw <= 0 || sh <= 0 || dw <= 0 || dh <= 0) return;
  const double du = static_cast<double>(sw) / dw, dv = static_cast<double>(sh) / dh;
  thread_local std::vector<uint16_t> mixed;
  for (int y = 0; y < dh; ++y) {
    Color32* out = dst + static_cast<size_t>(flipRows ? dh - 1 - y : y) * dw;
    if (sw == dw && sh == dh) {
      std::memcpy(out, src + static_cast<size_t>(y) * sw, static_cast<size_t>(sw) * sizeof(Color32));
      continue;
    }
    int y0, y1, ty;
    Neighbours(ToFixed((y + 0.5) * dv - 0.5), sh, y0, y1, ty);
    const int64_t u = ToFixed(0.5 * du - 0.5), step = ToFixed(du);
    auto texel = [&](int64_t f) { return static_cast<int>(std::clamp<int64_t>(f >> kFrac, -1, sw - 1)); };
    const int first = texel(u), last = texel(u + step * (dw - 1)) + 1;
    MixRows(src + static_cast<size_t>(y0) * sw, src + static_cast<size_t>(y1) * sw, sw, ty, first, last, mixed);
    RowBilinearSrc<false>{mixed.data(), first, sw, u, step}.Fill(out, dw);
  }
}

void RasterizeMask(const RasterTarget& target, const RectInt& clip, const RenderVertex* vertices, size_t vertexCount,
                   const uint32_t* indices, size_t indexCount, const Texture* texture, float alphaCutoff,
                   uint8_t maskBit) {
  if (!target.mask || target.width <= 0 || target.height <= 0) return;
  if (texture && (texture->width() == 0 || texture->height() == 0)) texture = nullptr;
  const int cutoff = static_cast<int>(Mathf::Clamp01(alphaCutoff) * 255.0f);
  for (size_t i = 0; i + 2 < indexCount; i += 3) {
    uint32_t i0 = indices[i], i1 = indices[i + 1], i2 = indices[i + 2];
    if (i0 >= vertexCount || i1 >= vertexCount || i2 >= vertexCount) continue;
    const RenderVertex* vs[3] = {&vertices[i0], &vertices[i1], &vertices[i2]};
    TriangleSetup tri;
    if (!tri.Setup(target, clip, vs[0]->position, vs[1]->position, vs[2]->position)) continue;
    double wx[3], wy[3], w0[3];
    tri.Weights(wx, wy, w0);
    for (int y = tri.minY; y <= tri.maxY; ++y) {
      int x0, x1;
      if (!tri.Span(y, x0, x1)) continue;
      uint8_t* m = target.mask + static_cast<size_t>(y) * target.width;
      if (!texture) {
        for (int x = x0; x <= x1; ++x) m[x] |= maskBit;
        continue;
      }
      for (int x = x0; x <= x1; ++x) {
        float u = 0, v = 0;
        for (int k = 0; k < 3; ++k) {
          float w = static_cast<float>(wx[k] * x + wy[k] * y + w0[k]);
          u += vs[k]->uv.x * w;
          v += vs[k]->uv.y * w;
        }
        int alpha = texture->Sample(u, v).a;
        if (alpha == 0 || alpha < cutoff) continue;
        m[x] |= maskBit;
      }
    }
  }
}

bool ClipReadRect(const RectInt& rect, int targetWidth, int targetHeight, RectInt& clipped) {
  if (rect.width <= 0 || rect.height <= 0) return false;
  int x0 = std::max(rect.x, 0), y0 = std::max(rect.y, 0);
  int x1 = std::min(rect.x + rect.width, targetWidth), y1 = std::min(rect.y + rect.height, targetHeight);
  if (x1 <= x0 || y1 <= y0) return false;
  clipped = {x0, y0, x1 - x0, y1 - y0};
  return true;
}

}  // namespace engine
