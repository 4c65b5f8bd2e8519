// Text files written into a temporary folder for one loader test, removed with it.
#pragma once

#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <string>

namespace floadman_test {

class TempTextFiles {
 public:
  TempTextFiles() {
    static std::atomic<int> counter{0};
    root_ = std::filesystem::temp_directory_path() /
            ("kro-floadman-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    std::filesystem::remove_all(root_);
    std::filesystem::create_directories(root_);
  }
  ~TempTextFiles() { std::filesystem::remove_all(root_); }
  TempTextFiles(const TempTextFiles&) = delete;
  TempTextFiles& operator=(const TempTextFiles&) = delete;

  // Writes the bytes unchanged and returns the file's path.
  std::string write(const std::string& name, const std::string& bytes) const {
    const auto path = root_ / name;
    std::ofstream(path, std::ios::binary) << bytes;
    return path.string();
  }
  std::string path(const std::string& name) const { return (root_ / name).string(); }

 private:
  std::filesystem::path root_;
};

}  // namespace floadman_test
