// Data file names: "\" separates directories and every component matches case-blind,
// so data copied from any medium is found whatever the case of its names. Every reader
// and writer of the system opens files through here.
#pragma once

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// The existing file or directory a data name denotes, as a Linux path; nullopt when some
// component does not exist. "\" and "/" both separate; a leading ".\" is the working folder.
std::optional<std::string> resolvePath(std::string_view name);

// The name of an existing file or directory as the data folder spells it: each component as
// its entry is named, the separators (and a leading ".\") as given; nullopt when some
// component does not exist.
std::optional<std::string> spellingOnDisk(std::string_view name);

// The Linux path to create or replace a file under: existing components resolve case-blind,
// missing ones keep the spelling given.
std::string resolvePathForWrite(std::string_view name);

// fopen through the resolver (reading modes need the file to exist; a directory never opens).
std::FILE* openFile(std::string_view name, const char* mode);

// Attribute words of directory entries, numbered as the data's home platform numbers them.
namespace attribute {
constexpr std::uint32_t ReadOnly = 0x01;   // the owner may not write it
constexpr std::uint32_t Directory = 0x10;
constexpr std::uint32_t Normal = 0x80;     // a file with no other attribute
}  // namespace attribute

struct DirectoryEntry {
  std::string name;
  bool directory = false;
  std::uint64_t size = 0;
  std::uint32_t attributes = 0;  // Directory and ReadOnly, or Normal for a plain writable file
};
// The entries of a directory (without "." and ".."), sorted by name; empty when missing.
std::vector<DirectoryEntry> listDirectory(std::string_view name);

// True when the existing file or directory `name` denotes lies inside (or is) the one
// `folder` denotes, symbolic links followed: a name climbing out with ".." is outside.
bool dataNameInside(std::string_view folder, std::string_view name);

// Drops every cached directory listing (the cache also notices changed directories itself).
void forgetDirectoryListings();

}  // namespace platform
