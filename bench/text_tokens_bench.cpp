// Reading the vertex block of a scene-sized text file (about 2 MB of float triples with a
// label and a comment per line) with the game's tokenizer, against std::ifstream >> over the
// same file. Rates are in bytes per second of the file.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "game/components/text_token_reader.h"

namespace {

constexpr int kVertexLines = 60000;

// The generated file, written once for the program and removed at exit.
class SceneTextFile {
 public:
  SceneTextFile()
      : path_((std::filesystem::temp_directory_path() / ("calvadrine-bench-" + std::to_string(::getpid()) + ".sb"))
                  .string()) {
    std::ofstream out(path_, std::ios::binary);
    for (int i = 0; i < kVertexLines; ++i) {
      char line[96];
      const int n = std::snprintf(line, sizeof line, "v %.4f %.4f %.4f ; vertex %d\n", i * 0.125 - 3000.0,
                                  (i % 977) * 1.5 - 700.0, (i % 31) * 0.0625, i);
      out.write(line, n);
    }
    size_ = static_cast<std::int64_t>(out.tellp());
  }
  ~SceneTextFile() { std::filesystem::remove(path_); }
  const std::string& path() const { return path_; }
  std::int64_t size() const { return size_; }

 private:
  std::string path_;
  std::int64_t size_ = 0;
};

const SceneTextFile& sceneFile() {
  static const SceneTextFile file;
  return file;
}

void BM_TextTokenReaderReadFloats(benchmark::State& state) {
  const SceneTextFile& file = sceneFile();
  for (auto _ : state) {
    game::TextTokenReader reader(file.path().c_str());
    char label[game::TextTokenReader::kWordSize];
    float xyz[3];
    float sum = 0.0f;
    for (int i = 0; i < kVertexLines; ++i) {
      reader.ReadWord(label, game::kSkipToNextToken);
      reader.ReadFloats(xyz, game::kSkipToNextLine, 3);
      sum += xyz[0] + xyz[1] + xyz[2];
    }
    benchmark::DoNotOptimize(sum);
  }
  state.SetBytesProcessed(state.iterations() * file.size());
}
BENCHMARK(BM_TextTokenReaderReadFloats)->Unit(benchmark::kMillisecond);

void BM_IfstreamExtraction(benchmark::State& state) {
  const SceneTextFile& file = sceneFile();
  for (auto _ : state) {
    std::ifstream in(file.path(), std::ios::binary);
    std::string label;
    std::string rest;
    float xyz[3];
    float sum = 0.0f;
    for (int i = 0; i < kVertexLines; ++i) {
      in >> label >> xyz[0] >> xyz[1] >> xyz[2];
      std::getline(in, rest);  // the comment
      sum += xyz[0] + xyz[1] + xyz[2];
    }
    benchmark::DoNotOptimize(sum);
  }
  state.SetBytesProcessed(state.iterations() * file.size());
}
BENCHMARK(BM_IfstreamExtraction)->Unit(benchmark::kMillisecond);

}  // namespace
