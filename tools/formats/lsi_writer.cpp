#include "tools/formats/lsi_writer.h"

#include <algorithm>

namespace formats {

std::vector<std::uint8_t> lsiFile(const std::vector<Picture>& pictures) {
  std::vector<std::vector<std::uint8_t>> images;
  for (const Picture& picture : pictures) images.push_back(lbiImage(picture));
  // The list frame is the one every image list shares; only the tag differs.
  std::vector<std::uint8_t> list = imageList(images);
  const char tag[4] = {'L', 'S', 'I', 0};
  std::copy(tag, tag + 4, list.begin());
  return list;
}

}  // namespace formats
