// Texture files loaded by name as materials load them, under the 3D device: plain textures
// (.LBT, .BMP, level 0 of an .LBM, an image of an .LST list), mip-mapped textures (.LBM or an
// .LBM of a list) and lightmap pages (.LMP). The first input byte chooses the path and the
// file's kind, the second the texture format and the levels asked for; the rest is the file.
// Plain images are also built into software textures.
#include <cstdint>
#include <vector>

#include "engine/assets/texture.h"
#include "engine/assets/texture_image.h"
#include "engine/core/display_format.h"
#include "engine/core/display_state.h"
#include "engine/core/pools.h"
#include "support/engine_start.h"

namespace {

const platform::PixelFormat kFormats[] = {
    platform::formats::Rgb565, platform::formats::Bgr565,   platform::formats::Rgb555,   platform::formats::Bgr555,
    platform::formats::Argb4444, platform::formats::Palette8, platform::formats::Rgb888, platform::formats::Xrgb8888,
};

void releaseAll() {
  for (std::uint32_t slot = 0; slot < kQxTextureTableSize; ++slot)
    while (QxTextureRecord* texture = g_textures.at(slot)) QxTextureRelease(texture);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const FuzzEngine engine;
  if (size < 2) return 0;
  const int path = data[0] % 3, kind = data[0] / 3;
  const platform::PixelFormat& format = kFormats[data[1] % 8];
  g_display.textureFormat = format;
  g_display.textureCode = QxTextureFormatCode(format);
  const std::uint8_t* file = data + 2;
  const std::size_t length = size - 2;

  if (path == 0) {
    static const char* const kFiles[] = {"texture/t.lbt", "texture/t.bmp", "texture/t.lbm", "texture/t.lst"};
    static const char* const kNames[] = {"t", "t", "t", "t01"};
    engine.write(kFiles[kind % 4], file, length);
    QxTextureLoad(kNames[kind % 4], data[1] & 8, 1, 2, 3);
    if (auto source = QxTextureSourceLoose(kNames[kind % 4], QxFindTextureFile))
      if (const auto image = QxTextureDecode(*source); image && image->bitsPerPixel == 8) {
        QxTextureRecord soft;
        QxSoftTextureBuild(soft, image->rows.data(), image->width, image->height, image->palette.data(),
                           image->paletteCount, true);
      }
    engine.remove(kFiles[kind % 4]);
  } else if (path == 1) {
    const bool listed = kind % 2;
    engine.write(listed ? "texture/m.lst" : "texture/m.lbm", file, length);
    QxTextureLoadMipmapped(listed ? "m01" : "m", (data[1] >> 4) % 4, (data[1] >> 6), data[1] & 8, 0, 0, 0);
    engine.remove(listed ? "texture/m.lst" : "texture/m.lbm");
  } else {
    engine.write("texture/light.lmp", file, length);
    std::string name = "light";
    std::vector<QxTextureRecord*> pages;
    if (QxLightMapLoad(name, pages))
      for (QxTextureRecord* page : pages) QxTextureRelease(page);
    engine.remove("texture/light.lmp");
  }
  releaseAll();
  return 0;
}
