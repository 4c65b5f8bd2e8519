// Named damages done inside a data file, for the bad-input sweep of the demo: each changes one
// field a reader of the game trusts, found where the file's own layout puts it.
//   count         a .qxo package's directory count set to 0xffff
//   type[:<t>]    the type of a .res container's first section (of its section of type t) set
//                 to 0x7fff, a type no reader keeps (an index section keeps its index bit)
//   short[:<t>]   the size of a .res container's first section (of its section of type t) one
//                 byte short, its last record cut
//   frames        a binary .mcb model's first action's last frame set to -1
//   loop[:<v>]    a binary .mcb model's first action's loop start set to v (default -2)
//   light         a binary scene's first light's intensity set to -1
//   warm          a binary scene's first light's red set to 1.5
//   sample        a .wav file's data chunk one byte short, ending in part of a sample
//   empty         a .wav file's data chunk of 0 bytes, its samples taken out
//   size[:<m>]    a .bmp picture's width set to 1; in a .qxo package, that of its member m
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace formats {

// The damages by name, as a usage line lists them.
inline constexpr std::string_view kFileDamageNames =
    "count, type[:<section type>], short[:<section type>], frames, loop[:<frame>], light, warm, sample, empty, "
    "size[:<member>]";

// Applies the damage (its name, then its detail after a ':') to the bytes of the file of that
// name, whose form goes by its name as the game's readers take it (a model named .mcb is binary,
// a scene named ...s is text). Returns "" when done; else why the file has nothing to damage that
// way (the damage unknown, the file not of its kind, the field not there or already so), the
// bytes then left as they were.
std::string damageFileBytes(std::string_view damage, std::string_view fileName, std::vector<std::uint8_t>& bytes);

}  // namespace formats
