/*
 * Packs named members into one .QXO byte image. Each name is cut to 31 characters and its ASCII
 * upper-case letters are lowered, and the directory is sorted by the resulting names.
 */
#include "tools/formats/qxo_writer.h"

#include <algorithm>

#include "tools/formats/binary_writer.h"

namespace formats {

std::vector<std::uint8_t> qxoPackage(std::vector<QxoMember> members) {
  for (QxoMember& member : members) {
    member.name.resize(std::min<std::size_t>(member.name.size(), 31));
    std::transform(member.name.begin(), member.name.end(), member.name.begin(),
                   [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; });
  }
  std::sort(members.begin(), members.end(), [](const QxoMember& a, const QxoMember& b) { return a.name < b.name; });

  BinaryWriter out;
  // The 16-byte header holds the 5-byte tag, 7 zero bytes and the member count. Data starts after
  // 44 bytes per entry, so with two members the first member's data sits at offset 104.
  out.bytes(std::string_view("qxo \0", 5)).fixedText({}, 7).u32(static_cast<std::uint32_t>(members.size()));
  std::size_t offset = 16 + 44 * members.size();
  for (const QxoMember& member : members) {
    out.u32(0).fixedText(member.name, 32).u32(static_cast<std::uint32_t>(offset));
    out.u32(static_cast<std::uint32_t>(member.data.size()));
    offset += member.data.size();
  }
  std::vector<std::uint8_t> bytes = out.data();
  for (const QxoMember& member : members) bytes.insert(bytes.end(), member.data.begin(), member.data.end());
  return bytes;
}

}  // namespace formats
