// The fuzzer's input written as a file, for readers that take a data name. Each process gets
// a folder of its own, so that names a reader derives from the input (an include, say) can
// only meet files the target wrote there.
#pragma once

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>

class FuzzInputFolder {
 public:
  FuzzInputFolder()
      : root_(std::filesystem::temp_directory_path() / ("calvadrine-fuzz-" + std::to_string(::getpid()))) {
    std::filesystem::create_directories(root_);
  }
  ~FuzzInputFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(root_, ignored);
  }
  FuzzInputFolder(const FuzzInputFolder&) = delete;
  FuzzInputFolder& operator=(const FuzzInputFolder&) = delete;

  // Writes the bytes to a file of the folder; returns its path.
  std::string write(const char* name, const std::uint8_t* data, std::size_t size) const {
    const std::string path = (root_ / name).string();
    if (std::FILE* out = std::fopen(path.c_str(), "wb")) {
      if (size) std::fwrite(data, 1, size, out);
      std::fclose(out);
    }
    return path;
  }

 private:
  std::filesystem::path root_;
};
