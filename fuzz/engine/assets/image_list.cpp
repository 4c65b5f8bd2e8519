// An image list and whatever images its offsets point at, read as the loaders would.
#include "engine/assets/qx_images.h"
#include "fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const FuzzFile file(data, size);
  const auto list = file.span();
  if (!list) return 0;
  // The numbers asked for run from -1 to 3, so the lookup also sees a negative number; a number
  // with no image is skipped.
  for (int number = -1; number < 4; ++number) {
    const auto image = QxListImageAt(*list, number);
    if (!image) continue;
    // Each image goes to the reader that the format detected at it selects. LBI and LBT share one
    // reader, and an LBM has only its header and level 0 decoded, with no rows walked.
    switch (QxImageFormatAt(*image)) {
      case QxImageFormat::Bmp:
        if (const auto dib = QxBmpRead(*image)) touchRows(*dib);
        break;
      case QxImageFormat::Lbi:
      case QxImageFormat::Lbt:
        if (const auto dib = QxImageReadLbi(*image)) touchRows(*dib);
        break;
      case QxImageFormat::Lbm:
        if (const auto header = QxLbmReadHeader(*image)) QxLbmReadLevel(*image, *header, 0);
        break;
      case QxImageFormat::Unknown:
        break;
    }
  }
  return 0;
}
