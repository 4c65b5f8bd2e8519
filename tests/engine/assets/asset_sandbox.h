// Test helpers for the assets area: a scratch working folder with the data directories reset,
// and image bytes served from memory as an open file.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/assets/qx_assets.h"
#include "tools/formats/save_bytes.h"

namespace assets_test {

// Every directory setting back to ".\" and every package closed.
inline void resetAssets() {
  for (auto* setter : {QxDirSetTexture, QxDirSetImage, QxDirSetModel, QxDirSetCreature, QxDirSetWaves,
                       QxDirSetScenes, QxDirSetExtra, QxDirSetGeneral1, QxDirSetGeneral2, QxDirSetGeneral3})
    setter(".");
  QxPackageCloseAll();
}

// Runs each test in a fresh working folder, so data names like ".\texture\stone" are relative to it.
class AssetSandbox : public ::testing::Test {
 protected:
  void SetUp() override {
    static std::atomic<int> counter{0};
    root_ = std::filesystem::temp_directory_path() /
            ("calvadrine-assets-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    std::filesystem::remove_all(root_);
    std::filesystem::create_directories(root_);
    previous_ = std::filesystem::current_path();
    std::filesystem::current_path(root_);
    resetAssets();
  }
  void TearDown() override {
    resetAssets();
    std::filesystem::current_path(previous_);
    std::filesystem::remove_all(root_);
  }

  // Writes a file under the working folder ("/" separated, as on disk), making its folders.
  void write(const std::string& relative, const std::vector<std::uint8_t>& bytes) const {
    const auto path = root_ / relative;
    std::filesystem::create_directories(path.parent_path());
    ASSERT_TRUE(formats::saveBytes(path.string(), bytes)) << relative;
  }
  void makeFolder(const std::string& relative) const { std::filesystem::create_directories(root_ / relative); }

 private:
  std::filesystem::path root_;
  std::filesystem::path previous_;
};

// Bytes served as an open read-only file, for the readers that take a file span.
class MemoryFile {
 public:
  explicit MemoryFile(std::vector<std::uint8_t> bytes) : bytes_(std::move(bytes)) {
    if (!bytes_.empty()) file_.reset(::fmemopen(bytes_.data(), bytes_.size(), "rb"));
  }
  // The whole file, or the part from `start` to its end.
  QxFileSpan span(std::uint64_t start = 0) const { return *QxFileSpan::rest(file_.get(), start); }

 private:
  std::vector<std::uint8_t> bytes_;
  QxFileHandle file_;
};

}  // namespace assets_test
