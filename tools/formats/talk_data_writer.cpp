/*
 * Writes the talk variables through a BinaryWriter after a 10-byte tag and a count, each variable
 * as length byte, name bytes and int32 value.
 */
#include "tools/formats/talk_data_writer.h"

#include "tools/formats/binary_writer.h"

namespace formats {

std::vector<std::uint8_t> talkDataSection(const std::vector<TalkVariable>& variables,
                                          std::optional<std::int32_t> count) {
  BinaryWriter writer;
  writer.fixedText("Talk Data", 10);
  writer.i32(count.value_or(static_cast<std::int32_t>(variables.size())));
  for (const TalkVariable& variable : variables) {
    // Taking the length modulo 256 keeps the byte and the name consistent: a 300-character name
    // writes 44 and its first 44 bytes.
    const std::size_t length = variable.name.size() % 256;
    writer.u8(static_cast<std::uint8_t>(length));
    writer.bytes(std::string_view(variable.name).substr(0, length));
    writer.i32(variable.value);
  }
  return writer.data();
}

}  // namespace formats
