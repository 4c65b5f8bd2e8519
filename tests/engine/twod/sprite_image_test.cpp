// Sprite images: finding pictures by name, list files, and drawing (keyed, scaled, cut,
// mirrored, blended).
#include <random>

#include "engine/twod/sprite_blend.h"
#include "engine/twod/sprite_surfaces.h"
#include "sprite_test_support.h"
#include "tools/formats/lsi_writer.h"
#include "tools/formats/qxo_writer.h"

namespace {

using sprite_test::columnColour;
using sprite_test::kBlack;
using sprite_test::kBlue;
using sprite_test::kGreen;
using sprite_test::kRed;
using sprite_test::pack;
using sprite_test::picture;

// Helpers shared by the image tests. They load a picture by name into a sprite handle and read the
// sprite's width back.
class SpriteImages : public sprite_test::SpriteTest {
 protected:
  // A sprite of one picture found by name; its handle (the sprite may have no pixels).
  QxSpriteHandle loaded(const char* name, int count = 0, int flags = 0) {
    // Flags go to Begin; the video-memory test passes 1 and then finds its surface in video
    // memory.
    QxSpriteCreateBegin(flags);
    // A count of 0 loads the named picture alone. A positive count loads that many numbered
    // pictures from 00.
    QxSpriteCreateSetImage(name, count, 0, 0);
    return QxSpriteCreateEnd(0);
  }
  static int width(QxSpriteHandle handle) {
    // Starting at -1 distinguishes a width of 0 reported by the sprite from one never written.
    int w = -1;
    QxSpriteGetSize(handle, &w, nullptr);
    return w;
  }
  // A one-colour picture of the given width, 2 rows.
  static formats::Picture solid(int w, platform::Rgb colour) {
    return picture(w, 2, [&](int, int) { return colour; });
  }
};

// ---- Finding pictures ----

TEST_F(SpriteImages, ListImagesAreAddressedByTheirNumber) {
  std::vector<formats::Picture> pictures;
  // Six pictures, widths 4 to 9, with entry i in columnColour(i).
  for (int i = 0; i < 6; ++i) pictures.push_back(solid(4 + i, columnColour(i)));
  write("image/faces.lsi", formats::lsiFile(pictures));
  QxDirSetImage(".\\image");

  // "faces05" names entry 5 of faces.lsi: the sixth picture, 9 wide and drawn in columnColour(5).
  const QxSpriteHandle sixth = loaded("faces05");
  EXPECT_EQ(width(sixth), 9);
  QxSpriteDrawAll(0, 1);
  EXPECT_EQ(back().pixelAt(0, 0), pack(columnColour(5)));

  // A frame count loads "%s%02d" from 00: the first three entries of the list.
  const QxSpriteHandle frames = loaded("faces", 3);
  int images = 0;
  QxSpriteGetFrameCounts(frames, &images, nullptr, nullptr);
  EXPECT_EQ(images, 3);
  // The sprite's size is its first image's, entry 00 at width 4, while entry 02 keeps its own
  // width of 6.
  EXPECT_EQ(width(frames), 4);
  QxSpriteDesc* record = QxSpriteLookup(frames);
  ASSERT_NE(record, nullptr);
  EXPECT_EQ(record->frameSet->images[2]->width, 6);
}

TEST_F(SpriteImages, ListNumbersAndOffsetsOutsideTheFileAreRefused) {
  const std::vector<std::uint8_t> good = formats::lsiFile({solid(4, kRed), solid(4, kGreen)});
  // Returns a copy of the good file with a 32-bit little-endian value written at offset. The cases
  // below patch the count at 4 and the first two entry offsets at 8 and 12.
  const auto patched = [&](std::size_t offset, std::uint32_t value) {
    std::vector<std::uint8_t> bytes = good;
    for (int i = 0; i < 4; ++i) bytes[offset + i] = static_cast<std::uint8_t>(value >> (8 * i));
    return bytes;
  };
  struct Case {
    const char* what;
    std::vector<std::uint8_t> bytes;
    const char* name;
  };
  // The file holds 2 pictures, so "list02" asks for a number equal to the count.
  const std::vector<Case> cases = {
      {"number equal to the count", good, "list02"},
      {"count beyond the table the file holds", patched(4, 100000), "list50"},
      {"negative count", patched(4, 0xFFFFFFFFu), "list00"},
      {"offset past the end", patched(8, 1u << 30), "list00"},
      {"negative offset", patched(12, 0x80000000u), "list01"},
      {"offset into the table", patched(8, 4), "list00"},
      {"cut short inside an image", std::vector<std::uint8_t>(good.begin(), good.begin() + 40), "list01"},
  };
  for (const Case& c : cases) {
    write("list.lsi", c.bytes);
    const QxSpriteHandle handle = loaded(c.name);
    // Every refused load still yields a sprite, but its image has no surface and a width of 0.
    ASSERT_NE(handle, 0u) << c.what;
    EXPECT_EQ(width(handle), 0) << c.what;
    EXPECT_EQ(QxSpriteLookup(handle)->frameSet->images[0]->surface, nullptr) << c.what;
    QxSpriteDrawAll(0, 1);  // an image without pixels draws nothing
    QxSpriteDestroy(handle);
  }
  // The unpatched file loads entry 1 at full width, so each refusal above came from its patch.
  write("list.lsi", good);
  EXPECT_EQ(width(loaded("list01")), 4);
}

TEST_F(SpriteImages, LooseFilesAndPackageMembers) {
  write("plain.lbi", formats::lbiImage(solid(6, kRed)));
  write("photo.bmp", formats::bmpImage(solid(6, kGreen)));  // loose bitmaps may have any width
  EXPECT_EQ(width(loaded("plain")), 6);
  EXPECT_EQ(width(loaded("photo")), 6);

  // A package holding a bmp member and an lbi member. A 12-wide loose badge.lbi sits beside it.
  write("ui.qxo", formats::qxoPackage({{"logo.bmp", formats::bmpImage(solid(8, kBlue))},
                                       {"badge.lbi", formats::lbiImage(solid(8, kBlue))}}));
  write("badge.lbi", formats::lbiImage(solid(12, kRed)));
  // Once the package is open, "logo" resolves to its 8-wide bmp member.
  QxPackageOpenImage("ui");
  EXPECT_EQ(width(loaded("logo")), 8);
  // A member that is not a bitmap fails the load; the loose file is not tried.
  EXPECT_EQ(width(loaded("badge")), 0);
  // A name found neither in the package nor on disk gives a sprite of width 0.
  EXPECT_EQ(width(loaded("missing")), 0);
}

TEST_F(SpriteImages, LostVideoSurfacesAreRefilledFromTheirTwins) {
  write("tile.lbi", formats::lbiImage(solid(4, kRed)));
  // Flag 1 puts the surface in video memory, and the surface table keeps a twin for it.
  const QxSpriteHandle handle = loaded("tile", 0, 1);
  const QxImage& image = *QxSpriteLookup(handle)->frameSet->images[0];
  ASSERT_TRUE(image.surface->inVideoMemory());
  ASSERT_NE(QxSurfaceTableAt(image.surfaceIndex)->twin, nullptr);
  // Marks the display's surfaces lost.
  g_world->display->loseSurfaces();
  QxWorldPresent();  // finds the display lost and restores it
  EXPECT_FALSE(image.surface->isLost());
  QxSpriteDrawAll(0, 1);
  // The last pixel is red again, so the surface's content was restored from the twin.
  EXPECT_EQ(back().pixelAt(3, 1), pack(kRed));
}

TEST_F(SpriteImages, ClonesShareSurfacesUntilTheLastOneGoes) {
  write("tile.lbi", formats::lbiImage(solid(4, kRed)));
  // Counted before loading, so the one surface the two sprites share can be tracked.
  const int before = QxSurfaceTableLive();
  const QxSpriteHandle original = loaded("tile");
  // The key is set on the original before cloning; the clone's hit test shows it applies to the
  // surface they share.
  QxSpriteSetColorKey(original, 248, 0, 0, 1);
  const QxSpriteHandle clone = QxSpriteClone(original);
  ASSERT_NE(clone, 0u);
  // The clone adds a sprite but no surface.
  EXPECT_EQ(QxSurfaceTableLive(), before + 1);
  // The clone keys the same colour as the surface it shares: red pixels are not hits.
  EXPECT_EQ(QxSpriteHitTest(clone, 1, 1, 1), 0);
  QxSpriteDestroy(original);
  // The shared surface survives while the clone still uses it.
  EXPECT_EQ(QxSurfaceTableLive(), before + 1);
  QxSpriteDestroy(clone);
  // Destroying the last sprite that uses it frees the surface.
  EXPECT_EQ(QxSurfaceTableLive(), before);
}

TEST_F(SpriteImages, SurfacesThatStayBusyAreGivenUpOn) {
  const QxSpriteHandle sprite = blankSprite(4, 4, kRed);
  // Every lock reports still drawing for a huge number of calls. Frame locking has to give up and
  // return null.
  platform::injectDisplayFault(platform::DisplayCall::Lock, platform::Result::StillDrawing, 1 << 30);
  EXPECT_EQ(QxSpriteFrameLock(sprite, 0), nullptr);
  // Hit testing needs a lock as well, so it reports no hit.
  EXPECT_EQ(QxSpriteHitTest(sprite, 1, 1, 1), 0);
  QxSpriteSetAlpha(sprite, 0.5f);
  // This translucent draw also needs locks and must return despite them failing.
  QxSpriteDrawAll(0, 0);
  platform::clearDisplayFaults();
  // Blits and fills now keep reporting still drawing.
  platform::injectDisplayFault(platform::DisplayCall::Blit, platform::Result::StillDrawing, 1 << 30);
  platform::injectDisplayFault(platform::DisplayCall::Fill, platform::Result::StillDrawing, 1 << 30);
  QxSpriteSetAlpha(sprite, 1.0f);
  QxSpriteDrawAll(0, 1);
  // Drawing retries only a bounded number of times: at most 1000 blit calls were made.
  EXPECT_LE(platform::displayCallCount(platform::DisplayCall::Blit), 1000);
  platform::clearDisplayFaults();
  QxSpriteDrawAll(0, 1);
  // With the faults cleared, the sprite draws normally.
  EXPECT_EQ(back().pixelAt(0, 0), pack(kRed));
}

// ---- Opaque, keyed, scaled and cut drawing ----

class SpriteDrawing : public SpriteImages {
 protected:
  // A sprite whose picture shows its column number in every row.
  QxSpriteHandle columns(int w, int h = 2) {
    // Each pixel carries columnColour of its x, so a screen pixel tells which source column was
    // drawn there.
    write("columns.lbi", formats::lbiImage(picture(w, h, [](int x, int) { return columnColour(x); })));
    return loaded("columns");
  }
  // Checks screen row y from firstX onward. An entry of -1 means that pixel must remain 0.
  void expectColumns(int y, const std::vector<int>& sourceColumns, int firstX = 0) {
    for (std::size_t i = 0; i < sourceColumns.size(); ++i) {
      const int x = firstX + static_cast<int>(i);
      if (sourceColumns[i] < 0)
        EXPECT_EQ(back().pixelAt(x, y), 0u) << "x " << x;
      else
        EXPECT_EQ(back().pixelAt(x, y), pack(columnColour(sourceColumns[i]))) << "x " << x;
    }
  }
};

TEST_F(SpriteDrawing, KeyedDrawingLeavesKeyPixelsOut) {
  // Even columns are red, odd columns black.
  write("ring.lbi", formats::lbiImage(picture(4, 1, [](int x, int) { return x % 2 ? kBlack : kRed; })));
  const QxSpriteHandle ring = loaded("ring");
  back().fill(nullptr, pack(kBlue));
  QxSpriteDrawAll(0, 0);
  EXPECT_EQ(back().pixelAt(1, 0), 0u);  // unkeyed: black is drawn
  // With black keyed, the odd columns leave the blue below showing.
  QxSpriteSetColorKey(ring, 0, 0, 0, 1);
  back().fill(nullptr, pack(kBlue));
  QxSpriteDrawAll(0, 0);
  EXPECT_EQ(back().pixelAt(0, 0), pack(kRed));
  EXPECT_EQ(back().pixelAt(1, 0), pack(kBlue));
}

TEST_F(SpriteDrawing, CutsAtTheScreenEdgesMoveTheSourceEdges) {
  const QxSpriteHandle sprite = columns(8);
  // Three columns fall off the left edge, so the screen begins with source column 3.
  QxSpriteSetPosition(sprite, -3, 0);
  QxSpriteDrawAll(0, 1);
  expectColumns(0, {3, 4, 5, 6, 7, -1});
  // The sprite covers x 636..643 and y 478..479, so only columns 0..3 fit before x 640, on both
  // rows.
  QxSpriteSetPosition(sprite, 636, 478);
  QxSpriteDrawAll(0, 1);
  expectColumns(478, {0, 1, 2, 3}, 636);
  expectColumns(479, {0, 1, 2, 3}, 636);
}

TEST_F(SpriteDrawing, ScaledDrawingCutsTheSourceByTheRatio) {
  const QxSpriteHandle sprite = columns(20);
  QxSpriteSetScale(sprite, 2.0f, 1.0f);
  QxSpriteSetPosition(sprite, -10, 0);
  QxSpriteDrawAll(0, 1);
  // Ten screen pixels cut at the left are five source columns: screen x shows column 5 + x / 2.
  std::vector<int> expected;
  // 20 columns at double width make 40 screen pixels, and 10 are cut at the left, leaving 30.
  // Screen x 0 and 1 show column 5, x 29 shows 19, and x 30 is empty.
  for (int x = 0; x < 30; ++x) expected.push_back(5 + x / 2);
  expected.push_back(-1);
  expectColumns(0, expected);

  // A scaled drawing is always opaque.
  QxSpriteSetAlpha(sprite, 0.5f);
  QxSpriteDrawAll(0, 1);
  // Alpha is ignored while scaled, so row 1 repeats the same opaque columns.
  expectColumns(1, {5, 5, 6, 6, 7});
}

TEST_F(SpriteDrawing, MirroredColumnsRunRightToLeft) {
  const QxSpriteHandle sprite = columns(4);
  // Mirroring is set directly on the sprite's record; there is no setter call here.
  QxSpriteLookup(sprite)->mirror = 1;
  QxSpriteDrawAll(0, 1);
  expectColumns(0, {3, 2, 1, 0, -1});

  QxSpriteSetPosition(sprite, -2, 0);  // the cut at the left takes the source's right edge
  QxSpriteDrawAll(0, 1);
  // Columns 3 and 2 fell off the left edge, so the screen starts with column 1.
  expectColumns(0, {1, 0, -1});

  // Mirrored and doubled, each source column appears twice, running right to left.
  QxSpriteLookup(sprite)->xScale = 2.0f;
  QxSpriteSetPosition(sprite, 0, 0);
  QxSpriteDrawAll(0, 1);
  expectColumns(0, {3, 3, 2, 2, 1, 1, 0, 0, -1});
}

// ---- Blending ----

struct Channels {
  // One pixel's channels: red and blue of 5 bits each, green of 5 or 6 bits.
  int red, green, blue;
};
// Where red and green sit in a 16-bit pixel, and how wide green is; blue is always the low 5 bits.
struct Layout {
  platform::PixelFormat format;
  int redShift, greenShift, greenBits;
};
const Layout kLayout565{platform::formats::Rgb565, 11, 5, 6};
const Layout kLayout555{platform::formats::Rgb555, 10, 5, 5};

Channels split(const Layout& layout, std::uint16_t p) {
  // For example, 0xF800 in the 565 layout splits into red 31, green 0, blue 0.
  return {p >> layout.redShift & 31, p >> layout.greenShift & ((1 << layout.greenBits) - 1), p & 31};
}
std::uint16_t join(const Layout& layout, Channels c) {
  return static_cast<std::uint16_t>(c.red << layout.redShift | c.green << layout.greenShift | c.blue);
}

// The blend of one channel as each band defines it.
int referenceChannel(QxBlendBand band, float alpha, int s, int d) {
  switch (band) {
    // Each side is halved before adding, so low bits drop: 31 with 31 gives 15 + 15 = 30.
    case QxBlendBand::Half: return (s >> 1) + (d >> 1);
    // Three quarters of the destination plus a quarter of the source: d 31 and s 0 give 31 - 7 + 0
    // = 24.
    case QxBlendBand::Quarter: return d - (d >> 2) + (s >> 2);
    case QxBlendBand::ThreeQuarters: return s - (s >> 2) + (d >> 2);
    case QxBlendBand::Weighted:
      // Both weights are cut to whole sixteenths. Alpha 0.6 gives 9 and 6, so s 31 over d 0 gives
      // 279 >> 4 = 17.
      return (static_cast<int>(alpha * 16) * s >> 4) + (static_cast<int>((1 - alpha) * 16) * d >> 4);
    // The Nothing band leaves the destination as it was.
    default: return d;
  }
}
std::uint16_t reference(const Layout& layout, float alpha, std::uint16_t s, std::uint16_t d) {
  // The band comes from the engine's own function; the arithmetic of each band is computed
  // independently here.
  const QxBlendBand band = QxBlendBandOf(alpha);
  const Channels cs = split(layout, s), cd = split(layout, d);
  return join(layout, {referenceChannel(band, alpha, cs.red, cd.red), referenceChannel(band, alpha, cs.green, cd.green),
                       referenceChannel(band, alpha, cs.blue, cd.blue)});
}

TEST(BlendBands, OpacityPicksTheBand) {
  // Only values near 0.25, 0.5 (0.46 included) and 0.75 take the shifted bands. Values of 0.2,
  // 0.55, 0.6 and 0.99 are weighted, and anything below 0.05, negative included, draws nothing.
  const std::vector<std::pair<float, QxBlendBand>> cases = {
      {0.0f, QxBlendBand::Nothing},         {0.04f, QxBlendBand::Nothing},   {0.05f, QxBlendBand::Weighted},
      {0.25f, QxBlendBand::Quarter},        {0.2f, QxBlendBand::Weighted},   {0.5f, QxBlendBand::Half},
      {0.46f, QxBlendBand::Half},           {0.55f, QxBlendBand::Weighted},  {0.6f, QxBlendBand::Weighted},
      {0.75f, QxBlendBand::ThreeQuarters},  {0.99f, QxBlendBand::Weighted},  {-1.0f, QxBlendBand::Nothing}};
  for (const auto& [alpha, band] : cases) EXPECT_EQ(QxBlendBandOf(alpha), band) << alpha;
}

class SpriteBlending : public SpriteImages, public ::testing::WithParamInterface<const Layout*> {
 protected:
  void SetUp() override {
    AssetSandbox::SetUp();
    // The display is started in the parameter's pixel format so blending is checked in that
    // layout.
    start(GetParam()->format);
  }
  // Random pixels of the display's layout.
  std::vector<std::uint16_t> randomPixels(std::mt19937& random, std::size_t count) {
    std::vector<std::uint16_t> pixels(count);
    for (auto& p : pixels)
      p = join(*GetParam(), {static_cast<int>(random() % 32), static_cast<int>(random() % (1u << GetParam()->greenBits)),
                             static_cast<int>(random() % 32)});
    return pixels;
  }
};

TEST_P(SpriteBlending, EveryBandMatchesItsFormula) {
  constexpr int kWidth = 7, kHeight = 3;  // an odd width: the last column is blended too
  // A fixed seed makes every run draw the same pixels.
  std::mt19937 random(11);
  const QxSpriteHandle sprite = blankSprite(kWidth, kHeight, kBlack);
  QxSpriteSetPosition(sprite, 5, 4);
  // The alphas cover every band: nothing at 0.04, quarter, half, three-quarters, and weighted at
  // 0.6, 0.9 and 0.1.
  for (float alpha : {0.04f, 0.25f, 0.5f, 0.75f, 0.6f, 0.9f, 0.1f}) {
    const auto source = randomPixels(random, kWidth * kHeight);
    const auto below = randomPixels(random, kWidth * kHeight);
    setPixels(sprite, kWidth, source);
    // The background is written pixel by pixel under the sprite's 7x3 area at (5, 4).
    for (int i = 0; i < kWidth * kHeight; ++i) back().setPixel(5 + i % kWidth, 4 + i / kWidth, below[i]);
    QxSpriteSetAlpha(sprite, alpha);
    QxSpriteDrawAll(0, 0);
    for (int i = 0; i < kWidth * kHeight; ++i)
      ASSERT_EQ(back().pixelAt(5 + i % kWidth, 4 + i / kWidth), reference(*GetParam(), alpha, source[i], below[i]))
          << "alpha " << alpha << " pixel " << i;
  }
}

TEST_P(SpriteBlending, KeyedPairsLeaveKeyPixelsAlone) {
  // Pairs (key, key), (key, x), (x, key), (x, x) and an odd last key pixel.
  const std::uint16_t key = join(*GetParam(), {0, 0, 0});
  const std::uint16_t solid = join(*GetParam(), {31, 0, 10});
  // By index: (0,1) key key, (2,3) key solid, (4,5) solid key, (6,7) solid solid, and 8 a lone key
  // pixel.
  const std::vector<std::uint16_t> row = {key, key, key, solid, solid, key, solid, solid, key};
  const int width = static_cast<int>(row.size());
  const QxSpriteHandle sprite = blankSprite(width, 1, kBlack);
  setPixels(sprite, width, row);
  QxSpriteSetColorKey(sprite, 0, 0, 0, 1);
  const std::uint16_t below = join(*GetParam(), {3, 17, 31});
  // Each shifted band plus one weighted value, so every blending path meets the key pairs.
  for (float alpha : {0.5f, 0.25f, 0.75f, 0.6f}) {
    back().fill(nullptr, below);
    QxSpriteSetAlpha(sprite, alpha);
    QxSpriteDrawAll(0, 0);
    for (int x = 0; x < width; ++x)
      EXPECT_EQ(back().pixelAt(x, 0), row[x] == key ? below : reference(*GetParam(), alpha, solid, below))
          << "alpha " << alpha << " x " << x;
  }
}

TEST_P(SpriteBlending, TranslucentMirroredDrawingIsMirrored) {
  const std::vector<std::uint16_t> row = {join(*GetParam(), {31, 0, 0}), join(*GetParam(), {0, 0, 31}),
                                          join(*GetParam(), {8, 8, 8})};
  const QxSpriteHandle sprite = blankSprite(3, 1, kBlack);
  setPixels(sprite, 3, row);
  QxSpriteLookup(sprite)->mirror = 1;
  QxSpriteSetAlpha(sprite, 0.5f);
  QxSpriteSetPosition(sprite, -1, 0);  // cut at the left: the rightmost source pixel goes
  back().fill(nullptr, 0);
  QxSpriteDrawAll(0, 0);
  // Mirrored, the row reads grey, blue, red. The cut drops the grey, so x 0 blends blue and x 1
  // blends red over black.
  EXPECT_EQ(back().pixelAt(0, 0), reference(*GetParam(), 0.5f, row[1], 0));
  EXPECT_EQ(back().pixelAt(1, 0), reference(*GetParam(), 0.5f, row[0], 0));
  // Past the two drawn pixels the cleared background stays 0.
  EXPECT_EQ(back().pixelAt(2, 0), 0u);
}

// Runs every blending test once per layout, naming each run after its layout.
INSTANTIATE_TEST_SUITE_P(Layouts, SpriteBlending, ::testing::Values(&kLayout565, &kLayout555),
                         [](const auto& info) { return info.param == &kLayout565 ? "Rgb565" : "Rgb555"; });

}  // namespace
