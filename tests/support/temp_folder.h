// A fresh folder under the system's temporary directory for one test, removed afterwards;
// optionally the working folder while the test runs (for data names relative to it).
#pragma once

#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <string>
#include <vector>

#include "tools/formats/binary_writer.h"

namespace testing_support {

class TempFolder {
 public:
  explicit TempFolder(bool enter = false) {
    static std::atomic<int> counter{0};
    path = std::filesystem::temp_directory_path() /
           ("calvadrine-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    std::filesystem::remove_all(path);
    std::filesystem::create_directories(path);
    if (enter) {
      previous_ = std::filesystem::current_path();
      std::filesystem::current_path(path);
    }
  }
  ~TempFolder() {
    if (!previous_.empty()) std::filesystem::current_path(previous_);
    std::error_code ignored;
    std::filesystem::remove_all(path, ignored);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  // Writes bytes to a file below the folder (creating its directories); returns its path.
  std::string write(const std::string& relative, const std::vector<std::uint8_t>& bytes) const {
    const auto file = path / relative;
    std::filesystem::create_directories(file.parent_path());
    formats::BinaryWriter writer;
    writer.bytes(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    writer.save(file.string());
    return file.string();
  }

  std::filesystem::path path;

 private:
  std::filesystem::path previous_;
};

}  // namespace testing_support
