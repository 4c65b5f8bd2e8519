// A text file read through the loader as the battle's readers do: words forward and back
// (as words, numbers and cut character arrays), lines and the words of lines, word searches
// with saved positions, and begin/end blocks stepped with Flip. The first two bytes choose the window and margin
// sizes, so that small windows slide often; the rest is the file.
#include <cstdint>
#include <string>
#include <vector>

#include "library/debugcheck.h"
#include "library/floadman.h"
#include "support/input_file.h"
#include "support/step_guard.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const FuzzInputFolder folder;
  if (size < 2) return 0;
  vkt::SetDebugCheckSink([](const char*, const char*, int) {});
  const int window = 1 + data[0];
  const int margin = 1 + data[1] % 64;
  const std::size_t limit = 2 * size + 16;

  vkt::CFileLoadMan loader(window, margin);
  if (!loader.Open(folder.write("data.txt", data + 2, size - 2).c_str())) __builtin_trap();
  loader.AddRemarksSymbol("#");
  loader.AddRemarksSymbol("//");
  loader.AddRemarksSymbol(";");

  std::size_t steps = 0;
  std::string word;
  int number = 0;
  float real = 0;
  char cut[6];
  for (int kind = 0; !loader.End(); kind = (kind + 1) % 4, guard(steps, limit)) {
    loader.GetCurWord();
    if (kind == 0) loader >> word;
    if (kind == 1) loader >> number;
    if (kind == 2) loader >> real;
    if (kind == 3) loader >> cut;
  }
  for (steps = 0; loader.SkipWordPrev(1, 1) != -1; guard(steps, limit)) loader.GetCurWord();

  loader.Reset();
  char line[24];
  for (steps = 0; !loader.End(); guard(steps, limit)) loader.GetLine(line, static_cast<int>(sizeof line), 1);
  loader.Reset();
  std::vector<std::string> words;
  for (steps = 0; loader.ReadLineWords(words) > 0; guard(steps, limit))
    if (words.empty()) __builtin_trap();
  loader.SkipLinePrev(3);
  loader.SkipSeparatorPrev();
  loader.PushPtr();
  loader.SeekWordPrev("Begin", nullptr);
  loader.PopPtr();
  loader.PopPtr();  // nothing saved any more: reported, nothing done
  loader.Reset();
  loader.SeekWordNext("End", "Begin");
  loader.SkipLineNext(2);
  loader.SkipSeparatorNext();

  loader.Reset();
  loader.AddFileBlockItem(1, "Begin", "End", 100);
  loader.AddFileBlockItem(1, "BeginKey", "EndKey", 101);
  loader.AddFileBlockItem(1, "BeginKey", "EndKey", 102);
  loader.AddFileBlockItem(2, "Open", "Close", 200);
  for (steps = 0; loader.Flip(); guard(steps, limit)) {
    const int code = loader.GetFlipValue();
    if (code != 0 && (code & (vkt::kFlipBegin | vkt::kFlipEnd)) == 0) loader >> number;
  }
  loader.RemoevFileBlockItem(1, 101);
  loader.Close();
  vkt::SetDebugCheckSink({});
  return 0;
}
