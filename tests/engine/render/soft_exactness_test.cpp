// Every family against a plain per-pixel model of the set-up and span rules that evaluates
// each pixel's values in closed form (edge start + rows x step, span start + pixels x gradient)
// instead of stepping them; random triangles in several drawing areas must come out identical,
// pixel and depth entry alike, from the row drawers of every instruction set the processor has.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <ostream>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "engine/render/qx_soft_raster.h"
#include "engine/render/soft_row_dispatch.h"
#include "platform/random.h"
#include "soft_fixture.h"

namespace {

using namespace soft_test;

// Ramp colours from the light level alone; Affine steps packed u and v across the span;
// Perspective unprojects them every 32 pixels.
enum class Tex { Ramp, Affine, Perspective };

// key skips texels equal to the key index, stipple skips pixels where x + row is even, depth tests
// and writes the depth buffer.
struct Family {
  const char* name;
  QxSoftTriangleFn draw;
  Tex tex;
  bool key, stipple, depth;
};

const Family kFamilies[] = {
    {"Perspective", QxSoftTriPerspective, Tex::Perspective, false, false, true},
    {"PerspectiveStipple", QxSoftTriPerspectiveStipple, Tex::Perspective, false, true, true},
    {"PerspectiveKey", QxSoftTriPerspectiveKey, Tex::Perspective, true, false, true},
    {"PerspectiveKeyStipple", QxSoftTriPerspectiveKeyStipple, Tex::Perspective, true, true, true},
    {"Affine", QxSoftTriAffine, Tex::Affine, false, false, true},
    {"AffineNoDepth", QxSoftTriAffineNoDepth, Tex::Affine, false, false, false},
    {"AffineStipple", QxSoftTriAffineStipple, Tex::Affine, false, true, true},
    {"AffineStippleNoDepth", QxSoftTriAffineStippleNoDepth, Tex::Affine, false, true, false},
    {"AffineKey", QxSoftTriAffineKey, Tex::Affine, true, false, true},
    {"AffineKeyNoDepth", QxSoftTriAffineKeyNoDepth, Tex::Affine, true, false, false},
    {"AffineKeyStipple", QxSoftTriAffineKeyStipple, Tex::Affine, true, true, true},
    {"AffineKeyStippleNoDepth", QxSoftTriAffineKeyStippleNoDepth, Tex::Affine, true, true, false},
    {"Ramp", QxSoftTriRamp, Tex::Ramp, false, false, true},
    {"RampNoDepth", QxSoftTriRampNoDepth, Tex::Ramp, false, false, false},
    {"RampStipple", QxSoftTriRampStipple, Tex::Ramp, false, true, true},
    {"RampStippleNoDepth", QxSoftTriRampStippleNoDepth, Tex::Ramp, false, true, false},
};

void PrintTo(const Family& family, std::ostream* out) { *out << family.name; }

// U keeps a value's low 32 bits, so the model's sums wrap as 32-bit unsigned arithmetic; S32 reads
// them back as signed.
std::uint32_t U(std::int64_t v) { return static_cast<std::uint32_t>(v); }
std::int32_t S32(std::uint32_t v) { return static_cast<std::int32_t>(v); }

// Saturating truncation: NaN gives 0, values beyond the int32 range give INT32_MAX or INT32_MIN,
// -2.7f gives -2; a bare cast would be undefined for the first two.
std::int32_t TruncF(float f) {
  if (!(f == f)) return 0;
  if (f >= 2147483648.0f) return INT32_MAX;
  if (f <= -2147483648.0f) return INT32_MIN;
  return static_cast<std::int32_t>(f);
}

// The value channels: depth, shade, then u, v (and w for perspective).
struct Channels {
  std::int64_t fixedValue[4];  // depth, shade, iu, iv
  float persp[3];              // u/z, v/z, 1/z
  explicit Channels(const QxSoftVertex& p)
      : fixedValue{p.depth, p.shade, p.iu, p.iv}, persp{p.u / p.z, p.v / p.z, 1.0f / p.z} {}
};

// Ramp uses depth and shade only, Affine adds iu and iv, and Perspective takes channels 2 to 4
// from persp instead.
int ValueCount(Tex tex) { return tex == Tex::Ramp ? 2 : tex == Tex::Affine ? 4 : 5; }

// Start and step of channel i along the edge p -> q.
void EdgeChannel(Tex tex, int i, const QxSoftVertex& p, const QxSoftVertex& q, std::uint32_t& start,
                 std::uint32_t& step) {
  const int rows = q.sy - p.sy;
  const Channels a(p), b(q);
  if (i < 2 || tex == Tex::Affine) {
    // Depth and shade are scaled by 65536 and affine iu and iv by 256; e.g. depth 1000 to 2000
    // over 10 rows starts at 65536000 and steps 6553600.
    const int scale = i < 2 ? 65536 : 256;
    start = U(a.fixedValue[i] * scale);
    step = U((b.fixedValue[i] - a.fixedValue[i]) * scale / rows);
  } else {
    // Perspective channels are scaled by 2^23 with their sign flipped, start and step alike;
    // Unproject divides two such values, so the sign cancels.
    start = U(TruncF(-a.persp[i - 2] * 8388608.0f));
    step = U(TruncF((a.persp[i - 2] - b.persp[i - 2]) * 8388608.0f / static_cast<float>(rows)));
  }
}

std::int32_t Unproject(std::uint32_t over, std::uint32_t inverse) {
  return S32(inverse) ? static_cast<std::int32_t>(static_cast<std::int64_t>(S32(over)) * 256 / S32(inverse)) : 0;
}

// Draws one triangle as the family should, working each value out from edge and span starts
// instead of stepping.
void Reference(const Family& f, const QxSoftVertex& a, const QxSoftVertex& b, const QxSoftVertex& c) {
  const QxSoftDrawState& s = g_qxSoft;
  bool depthTest = f.depth;
  // With the depth test switched off globally, perspective families draw nothing and the others
  // draw without touching depth.
  if (depthTest && !s.depthTest) {
    if (f.tex == Tex::Perspective) return;
    depthTest = false;
  }
  const QxSoftVertex* v[3] = {&a, &b, &c};
  if (v[1]->sy < v[0]->sy) std::swap(v[0], v[1]);
  if (v[2]->sy < v[0]->sy) std::swap(v[0], v[2]);
  if (v[2]->sy < v[1]->sy) std::swap(v[1], v[2]);
  const QxSoftVertex &top = *v[0], &mid = *v[1], &bot = *v[2];
  // Triangles starting below the screen, ending above it, or of zero height draw nothing.
  if (top.sy >= s.screenHeight || bot.sy < 0 || top.sy == bot.sy) return;
  // along is mid's fraction of the height in 16.16: rows 0, 5, 10 give 32768.
  const std::int64_t along = static_cast<std::int64_t>(mid.sy - top.sy) * 65536 / (bot.sy - top.sy);
  // dx is the long edge's x at mid's row minus mid's x, in 16.16; for top (0,0), mid (10,5),
  // bottom (0,10) it is -655360, so the long edge is on the left.
  std::int64_t dx = static_cast<std::int64_t>(top.sx - mid.sx) * 65536 + (bot.sx - top.sx) * along;
  if (dx == 0) return;
  const bool longLeft = dx < 0;
  // A magnitude of at least 4096, a sixteenth of a pixel, bounds the gradients of near-degenerate
  // triangles.
  dx = longLeft ? std::min<std::int64_t>(dx, -4096) : std::max<std::int64_t>(dx, 4096);

  const int n = ValueCount(f.tex);
  const Channels t0(top), t1(mid), t2(bot);
  std::uint32_t gradient[5] = {};
  for (int i = 0; i < n; ++i) {
    if (i < 2 || f.tex == Tex::Affine) {
      const std::int64_t cross =
          (t0.fixedValue[i] - t1.fixedValue[i]) * 65536 + (t2.fixedValue[i] - t0.fixedValue[i]) * along;
      gradient[i] = U(cross * (i < 2 ? 65536 : 256) / dx);
    } else {
      const int j = i - 2;
      const std::int64_t cross =
          TruncF((t0.persp[j] - t2.persp[j]) * static_cast<float>(along) + (t1.persp[j] - t0.persp[j]) * 65536.0f);
      gradient[i] = U(cross * 8388608 / dx);
    }
  }

  const int rowStart = std::max(0, s.originY), rowEnd = std::min(s.bottom + 1, s.screenHeight);
  const int columnStart = std::max(0, s.originX), columnEnd = std::min(s.screenWidth, s.originX + s.depthWidth);
  const QxSoftTexture& tex = *s.texture;
  // The bottom vertex's row itself is never drawn.
  for (int row = std::max(top.sy, rowStart); row < std::min(bot.sy, rowEnd); ++row) {
    // Above mid the short edge is top to mid, otherwise mid to bottom; the chosen edge always has
    // height, as top.sy <= row < mid.sy or mid.sy <= row < bot.sy.
    const bool upper = row < mid.sy;
    const QxSoftVertex& shortFrom = upper ? top : mid;
    const QxSoftVertex& shortTo = upper ? mid : bot;
    const QxSoftVertex& lp = longLeft ? top : shortFrom;
    const QxSoftVertex& lq = longLeft ? bot : shortTo;
    const QxSoftVertex& rp = longLeft ? shortFrom : top;
    const QxSoftVertex& rq = longLeft ? shortTo : bot;
    const auto edgeX = [row](const QxSoftVertex& p, const QxSoftVertex& q) {
      const std::uint32_t step = U((static_cast<std::int64_t>(q.sx) - p.sx) * 65536 / (q.sy - p.sy));
      // x in 16.16 wraps as a 32-bit sum and the arithmetic shift floors it to a pixel.
      return S32(U(static_cast<std::int64_t>(p.sx) * 65536) + step * U(row - p.sy)) >> 16;
    };
    const int xl = edgeX(lp, lq);
    const int xr = std::min(edgeX(rp, rq), columnEnd);
    std::uint32_t left[5] = {};
    for (int i = 0; i < n; ++i) {
      std::uint32_t start = 0, step = 0;
      EdgeChannel(f.tex, i, lp, lq, start, step);
      left[i] = start + step * U(row - lp.sy);
    }
    for (int x = std::max(xl, columnStart); x < xr; ++x) {
      if (f.stipple && ((x + row) & 1) == 0) continue;
      // k counts from the unclipped left edge, so pixels cut off at the left still advance the
      // values.
      const std::uint32_t k = U(x - xl);
      const std::uint32_t z = left[0] + k * gradient[0];
      const std::uint32_t shade = left[1] + k * gradient[1];
      std::uint16_t* pixel = reinterpret_cast<std::uint16_t*>(s.target + row * s.pitch) + x;
      std::uint16_t* depth = depthTest ? s.depth + (row - s.originY) * s.depthWidth + (x - s.originX) : nullptr;
      std::uint16_t colour = 0;
      if (f.tex == Tex::Ramp) {
        colour = s.ramp[std::clamp(S32(shade) >> 16, 0, 255)];
      } else {
        std::uint32_t t = 0;
        if (f.tex == Tex::Affine) {
          // Affine packs v into the upper 16 bits and u into the lower, stepping both with one
          // add, so a carry out of u's half adds into v's.
          t = ((left[3] << 16) | (left[2] & 0xFFFF)) + k * ((gradient[3] << 16) | (gradient[2] & 0xFFFF));
        } else {
          // Spans are cut into runs of 32 pixels counted from xl; the last run holds what is left,
          // e.g. a 70-pixel span ends with a 6-pixel run.
          const std::uint32_t runStart = k / 32 * 32;
          const std::uint32_t length = std::min<std::uint32_t>(32, U(xr - xl) - runStart);
          const auto at = [&](int i, std::uint32_t pixels) { return left[i] + pixels * gradient[i]; };
          // u and v are unprojected exactly at both ends of the run and stepped linearly between
          // them.
          const std::int32_t u0 = Unproject(at(2, runStart), at(4, runStart));
          const std::int32_t v0 = Unproject(at(3, runStart), at(4, runStart));
          const std::int32_t u1 = Unproject(at(2, runStart + length), at(4, runStart + length));
          const std::int32_t v1 = Unproject(at(3, runStart + length), at(4, runStart + length));
          const std::int64_t du = (static_cast<std::int64_t>(u1) - u0) * 256;
          const std::int64_t dv = (static_cast<std::int64_t>(v1) - v0) * 256;
          const std::uint32_t step =
              length == 32 ? (U(dv >> 5) << 16) + U(du >> 5) : (U(dv / length) << 16) + U(du / length);
          t = (U(v0) << 24) + (U(u0) << 8) + (k - runStart) * step;
        }
        const std::uint32_t texRow = static_cast<std::uint32_t>(static_cast<std::uint64_t>(t) >> tex.vShift);
        const int texel = tex.texels[(texRow << tex.widthShift) + ((t & 0xFFFF) >> tex.uShift)];
        // A keyed texel is skipped before the depth test, leaving both the pixel and its depth
        // entry untouched.
        if (f.key && texel == tex.keyIndex) continue;
        // Sixteen shade levels per texel: the light's integer part divided by 16, clamped to
        // 0..15, e.g. shade 200 takes level 12.
        colour = tex.shadeTable[texel * 16 + std::clamp(S32(shade) >> 20, 0, 15)];
      }
      if (depth) {
        // Only a strictly nearer depth passes; an equal one leaves the pixel as it was.
        if (!((z >> 16) < *depth)) continue;
        *depth = static_cast<std::uint16_t>(z >> 16);
      }
      *pixel = colour;
    }
  }
}

int Random(int low, int high) { return low + platform::rand() % (high - low + 1); }
float RandomFloat(float low, float high) { return low + (high - low) * platform::rand() / 32767.0f; }

// Light beyond 0..255 (which the render pass does not make) takes the clamped paths.
QxSoftVertex RandomVertex(int cx, int cy, int spread, bool wildLight) {
  // z stays between -40 and -1, never zero, and u and v reach outside 0..1.
  return Vertex(cx + Random(-spread, spread), cy + Random(-spread, spread), Random(0, 65535),
                wildLight ? Random(-60, 320) : Random(0, 255), RandomFloat(-3, 3), RandomFloat(-3, 3),
                RandomFloat(-40, -1));
}

struct Area {
  int x, y, width, height;
};

using qxsoft::InstructionSet;

struct InstructionSetName {
  InstructionSet set;
  const char* name;
};
const InstructionSetName kInstructionSets[] = {
    {InstructionSet::Baseline, "Baseline"}, {InstructionSet::Avx2, "Avx2"}, {InstructionSet::Avx512, "Avx512"}};
void PrintTo(const InstructionSetName& set, std::ostream* out) { *out << set.name; }

class SoftExactness : public testing::TestWithParam<std::tuple<Family, InstructionSetName>> {
 protected:
  // Skips sets the processor lacks, then forces the row drawers onto the chosen set and checks it
  // took effect.
  void SetUp() override {
    const InstructionSet set = std::get<1>(GetParam()).set;
    if (set > qxsoft::ProcessorInstructionSet()) GTEST_SKIP() << "this processor lacks the instruction set";
    qxsoft::UseInstructionSet(set);
    ASSERT_EQ(qxsoft::RowInstructionSet(), set);
  }
  void TearDown() override { qxsoft::UseInstructionSet(qxsoft::ProcessorInstructionSet()); }
};

// The key entry index; entries 192 to 255 copy its first kClashingLevels shades.
constexpr int kKey = 77;
constexpr int kClashingLevels = 6;

TEST_P(SoftExactness, MatchesThePerPixelModel) {
  const Family& family = std::get<0>(GetParam());
  const Area areas[] = {{0, 0, kWidth, kHeight}, {37, 21, 301, 203}, {400, 300, 240, 180}, {0, 0, kWidth, kHeight}};
  platform::srand(1234);
  for (const Area& area : areas) {
    for (int depthSwitch = 1; depthSwitch >= 0; --depthSwitch) {
      Canvas drawn;
      Canvas expected;
      // A texture that is neither square nor 16 wide, with random texels and one key entry,
      // whose shade a quarter of the palette shares at the dark levels. The key's levels are
      // found in the first area; in the second they were found for another key that clashes
      // nowhere, and the key was then set by hand, so they no longer hold; in the third none were
      // found. In the fourth the shades were not ordered by level, so the families draw pixel by
      // pixel.
      TestTexture texture(64, 32);
      for (std::uint8_t& texel : texture.texels) texel = static_cast<std::uint8_t>(platform::rand() % 256);
      for (int entry = 192; entry < 256; ++entry)
        for (int level = 0; level < kClashingLevels; ++level)
          texture.shades[entry * 16 + level] = texture.shades[kKey * 16 + level];
      texture.OrderShades();
      if (&area == &areas[3]) texture.record.shadeByLevel = nullptr;
      texture.record.keyIndex = &area == &areas[1] ? 5 : kKey;
      if (&area != &areas[2]) QxSoftTextureFindKeyLevels(texture.record);
      texture.record.keyIndex = kKey;
      // The depth buffer covers the area only, as a viewport's does.
      std::vector<std::uint16_t> depthDrawn(area.width * area.height, kFar);
      std::vector<std::uint16_t> depthExpected(depthDrawn);
      // Points g_qxSoft at one canvas and depth buffer; the drawer and the model both read this
      // shared state, so it is reset before each call.
      const auto select = [&](Canvas& canvas, std::vector<std::uint16_t>& depth) {
        g_qxSoft.target = reinterpret_cast<std::uint8_t*>(canvas.pixels.data());
        g_qxSoft.depth = depth.data();
        g_qxSoft.depthWidth = area.width;
        g_qxSoft.originX = area.x;
        g_qxSoft.originY = area.y;
        g_qxSoft.bottom = area.y + area.height - 1;
        g_qxSoft.texture = &texture.record;
        g_qxSoft.depthTest = depthSwitch;
      };
      for (int i = 0; i < 40; ++i) {
        // One triangle in four is large, and centres fall up to 40 pixels outside the area, so
        // edge and area clipping run.
        const int spread = i % 4 == 0 ? 260 : 90;
        const int cx = Random(area.x - 40, area.x + area.width + 40);
        const int cy = Random(area.y - 40, area.y + area.height + 40);
        const bool wildLight = i % 5 == 0;
        const QxSoftVertex a = RandomVertex(cx, cy, spread, wildLight), b = RandomVertex(cx, cy, spread, wildLight),
                           c = RandomVertex(cx, cy, spread, wildLight);
        select(drawn, depthDrawn);
        // Both sides get the same three vertices; each draws onto its own canvas in list order, so
        // later triangles meet earlier depths.
        family.draw(a, b, c);
        select(expected, depthExpected);
        Reference(family, a, b, c);
      }
      ASSERT_EQ(drawn.pixels, expected.pixels) << "area " << area.x << "," << area.y << " depth switch " << depthSwitch;
      ASSERT_EQ(depthDrawn, depthExpected) << "area " << area.x << "," << area.y << " depth switch " << depthSwitch;
      // Matches Reference's early return for perspective families without the global depth test.
      if (family.tex == Tex::Perspective && !depthSwitch) {
        EXPECT_EQ(drawn.CountDrawn(), 0) << "perspective families draw nothing without the depth test";
      } else {
        EXPECT_GT(drawn.CountDrawn(), 1000) << "the random triangles should cover a good part of the area";
      }
    }
  }
}

// Every family crossed with every instruction set: 16 times 3 parameter combinations.
INSTANTIATE_TEST_SUITE_P(Families, SoftExactness, testing::Combine(testing::ValuesIn(kFamilies),
                                                                   testing::ValuesIn(kInstructionSets)),
                         [](const testing::TestParamInfo<SoftExactness::ParamType>& info) {
                           return std::string(std::get<0>(info.param).name) + "_" + std::get<1>(info.param).name;
                         });

}  // namespace
