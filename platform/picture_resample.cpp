/*
 * Resizes a BGR24 picture with pixman. Both pictures are widened into packed 32-bit rows. pixman
 * composites the source onto the target through a scale transform and a separable box filter. The
 * result is then narrowed back to tight 3-byte rows, and any failure gives an empty vector.
 */
#include "platform/picture_resample.h"

#include <pixman.h>

#include <cstddef>
#include <cstdlib>
#include <memory>

namespace platform {
namespace {

struct PixmanImageRelease {
  void operator()(pixman_image_t* image) const { pixman_image_unref(image); }
};
using ResampleImage = std::unique_ptr<pixman_image_t, PixmanImageRelease>;

// pixman wants rows aligned to 4 bytes, so both pictures pass through 32-bit x8r8g8b8 rows.
std::vector<std::uint32_t> widenBgr24(const std::uint8_t* source, int width, int height, int pitch) {
  std::vector<std::uint32_t> wide(static_cast<std::size_t>(width) * height);
  for (int y = 0; y < height; ++y) {
    const std::uint8_t* row = source + static_cast<std::ptrdiff_t>(y) * pitch;
    for (int x = 0; x < width; ++x) {
      const std::uint8_t* bgr = row + 3 * x;
      // Blue goes to bits 0–7, green to 8–15 and red to 16–23, which is x8r8g8b8 read as a 32-bit
      // value; the top byte stays 0.
      wide[static_cast<std::size_t>(y) * width + x] = bgr[0] | bgr[1] << 8 | static_cast<std::uint32_t>(bgr[2]) << 16;
    }
  }
  return wide;
}

}  // namespace

std::vector<std::uint8_t> resampleBgr24(const std::uint8_t* source, int sourceWidth, int sourceHeight,
                                        int sourcePitch, int width, int height) {
  if (source == nullptr || sourceWidth <= 0 || sourceHeight <= 0 || sourcePitch < 3 * sourceWidth || width <= 0 ||
      height <= 0)
    return {};
  std::vector<std::uint32_t> from = widenBgr24(source, sourceWidth, sourceHeight, sourcePitch);
  std::vector<std::uint32_t> to(static_cast<std::size_t>(width) * height);
  ResampleImage sourceImage(
      pixman_image_create_bits(PIXMAN_x8r8g8b8, sourceWidth, sourceHeight, from.data(), sourceWidth * 4));
  ResampleImage targetImage(pixman_image_create_bits(PIXMAN_x8r8g8b8, width, height, to.data(), width * 4));
  if (!sourceImage || !targetImage) return {};

  // The transform maps target coordinates to source coordinates, so its scale is source over
  // target. For example, 200 source columns onto 50 give 4, and each target pixel averages 4
  // source columns.
  const double scaleX = static_cast<double>(sourceWidth) / width;
  const double scaleY = static_cast<double>(sourceHeight) / height;
  pixman_transform_t transform;
  pixman_transform_init_scale(&transform, pixman_double_to_fixed(scaleX), pixman_double_to_fixed(scaleY));
  pixman_image_set_transform(sourceImage.get(), &transform);
  // Each new pixel takes the mean of the source pixels its area covers (a box as wide as the
  // scale, sampled at pixel centres).
  int parameterCount = 0;
  // pixman writes the number of parameters into parameterCount, and 4 subsample bits are used in
  // each direction.
  std::unique_ptr<pixman_fixed_t, decltype(&free)> parameters(
      pixman_filter_create_separable_convolution(&parameterCount, pixman_double_to_fixed(scaleX),
                                                 pixman_double_to_fixed(scaleY), PIXMAN_KERNEL_IMPULSE, PIXMAN_KERNEL_IMPULSE,
                                                 PIXMAN_KERNEL_BOX, PIXMAN_KERNEL_BOX, 4, 4),
      &free);
  if (!parameters ||
      !pixman_image_set_filter(sourceImage.get(), PIXMAN_FILTER_SEPARABLE_CONVOLUTION, parameters.get(),
                               parameterCount))
    return {};
  // PAD repeats the edge pixels, so a box reaching past the edge of the source averages the edge
  // colour.
  pixman_image_set_repeat(sourceImage.get(), PIXMAN_REPEAT_PAD);
  // SRC replaces the target pixels outright across the whole width × height.
  pixman_image_composite32(PIXMAN_OP_SRC, sourceImage.get(), nullptr, targetImage.get(), 0, 0, 0, 0, 0, 0, width,
                           height);

  std::vector<std::uint8_t> picture(static_cast<std::size_t>(width) * height * 3);
  for (std::size_t i = 0; i < to.size(); ++i) {
    picture[3 * i] = static_cast<std::uint8_t>(to[i] & 0xFF);
    picture[3 * i + 1] = static_cast<std::uint8_t>(to[i] >> 8 & 0xFF);
    picture[3 * i + 2] = static_cast<std::uint8_t>(to[i] >> 16 & 0xFF);
  }
  return picture;
}

}  // namespace platform
