// The fuzzer's input served as an open read-only file, as the asset readers take it.
#pragma once

#include <cstdint>
#include <cstdio>
#include <optional>
#include <vector>

#include "engine/assets/qx_assets.h"
#include "engine/assets/qx_images.h"

class FuzzFile {
 public:
  FuzzFile(const std::uint8_t* data, std::size_t size) : bytes_(data, data + size) {
    if (size) file_.reset(::fmemopen(bytes_.data(), bytes_.size(), "rb"));
  }
  // The whole input; nullopt for an empty one (a memory file needs at least one byte).
  std::optional<QxFileSpan> span() const { return QxFileSpan::rest(file_.get()); }

 private:
  std::vector<std::uint8_t> bytes_;
  QxFileHandle file_;
};

// Reads every byte of a bitmap the way a consumer walking its rows would.
inline unsigned touchRows(const QxDib& dib) {
  unsigned sum = 0;
  const int rows = dib.height < 0 ? -dib.height : dib.height;
  for (int y = 0; y < rows; ++y)
    for (std::size_t x = 0; x < dib.stride; ++x) sum += dib.rowFromTop(y)[x];
  return sum;
}
