/*
 * Writes RIFF chunks into one buffer and keeps a stack of open size fields, so each begin must be
 * matched by an end, innermost first.
 */
#include "tools/formats/riff_writer.h"

namespace formats {

RiffWriter& RiffWriter::begin(std::string_view id, std::string_view form) {
  out_.bytes(id);
  open_.push_back(out_.size());
  out_.u32(0);
  if (!form.empty()) out_.bytes(form);
  return *this;
}

RiffWriter& RiffWriter::end() {
  const std::size_t sizeField = open_.back();
  open_.pop_back();
  // The size counts everything after the size field, form type included but not the pad byte, so 3
  // data bytes give size 3 plus one pad byte.
  const std::size_t size = out_.size() - sizeField - 4;
  out_.patchU32(sizeField, static_cast<std::uint32_t>(size));
  if (size & 1) out_.u8(0);
  return *this;
}

RiffWriter& RiffWriter::raw(const std::vector<std::uint8_t>& data) {
  out_.bytes(std::string_view(reinterpret_cast<const char*>(data.data()), data.size()));
  return *this;
}

RiffWriter& RiffWriter::chunk(std::string_view id, const std::vector<std::uint8_t>& data) {
  begin(id);
  raw(data);
  return end();
}

}  // namespace formats
