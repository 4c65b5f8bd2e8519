// Pictures loaded into sprite surfaces as the 2D code loads them: an image by name (a .BMP,
// an .LBI or an entry of an .LSI list), then a frame set of that name cut into cells, its
// current cell stepped, tested for key pixels and drawn. The first input byte chooses the
// file's kind, the second the frame set's grid; the rest is the file.
#include <cstdint>

#include "engine/twod/sprite_image.h"
#include "support/engine_start.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const FuzzEngine engine;
  if (size < 2) return 0;
  static const char* const kFiles[] = {"image/p.bmp", "image/p.lbi", "image/p.lsi"};
  static const char* const kNames[] = {"p", "p", "p01"};
  const int kind = data[0] % 3;
  engine.write(kFiles[kind], data + 2, size - 2);

  QxImagePtr image = QxImageNew();
  if (QxImageLoad(*image, kNames[kind], data[0] & 8)) {
    QxImageSetColorKey(*image, 0, 0, 0);
    QxImageIsKeyPixel(*image, image->width - 1, image->height - 1);
    QxImageDraw(*image, (data[0] & 16) ? 0.5f : 1.0f, data[0] & 32, 1);
  }
  const int grid = data[1];
  const int cellWidth = (grid & 3) * 2, cellHeight = ((grid >> 2) & 3) * 2;
  // A list is loaded as frames "p00", "p01" ...; the other kinds as the single picture "p".
  auto frames = QxFrameSetBuild("p", kind == 2 ? 1 + (grid >> 4) % 6 : 0, 1, 1, cellWidth, cellHeight, 0);
  if (frames) {
    for (int step = 0; step < 4; ++step) {
      QxFrameSetStepColumn(*frames, 1, 1);
      QxFrameSetStepRow(*frames, 1, 1);
      QxFrameSetIsKeyPixel(*frames, 0, 0);
      QxFrameSetDrawAt(*frames, 10, 10, 1.0f + step, 1.0f, step == 2 ? 0.5f : 1.0f, step & 1, 1);
    }
    auto copy = QxFrameSetDuplicate(*frames);
  }
  engine.remove(kFiles[kind]);
  return 0;
}
