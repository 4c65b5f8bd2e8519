// Arbitrary bytes read through the scene-file tokenizer with every read and skip mode. The
// first byte chooses how often the rest repeats (so that files cross the buffer's refills),
// the second the seed of the operation sequence; the rest is the file. At the end the file is
// drained line by line, which must reach its end.
#include <cstdint>
#include <string>

#include "game/components/text_token_reader.h"
#include "support/input_file.h"
#include "support/step_guard.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const FuzzInputFolder folder;
  if (size < 2) return 0;
  const int repeats = 1 + data[0] % 8;
  std::uint32_t choice = data[1];
  std::string text;
  for (int r = 0; r < repeats; ++r) text.append(reinterpret_cast<const char*>(data + 2), size - 2);

  game::TextTokenReader reader(
      folder.write("data.txt", reinterpret_cast<const std::uint8_t*>(text.data()), text.size()).c_str());
  if (!reader.IsOpen()) __builtin_trap();

  char word[game::TextTokenReader::kWordSize];
  std::int16_t narrow = 0;
  std::int32_t integer = 0;
  std::int32_t integers[20];
  float real = 0;
  float reals[20];
  const char* keywords[] = {"Begin", "", "#", "BeginObjectsAndMoreThanAWordCanHoldBeginObjectsAndMoreThanAWordCanHold"};

  const std::size_t operations = 4 * size + 64;
  for (std::size_t step = 0; step < operations && !reader.AtEnd(); ++step) {
    choice = choice * 1103515245u + 12345u;
    const int mode = static_cast<int>((choice >> 8) % 5);  // the four modes and an unknown one
    const int count = static_cast<int>((choice >> 12) % 21);
    switch ((choice >> 16) % 12) {
      case 0: reader.ReadWord(word, mode); break;
      case 1: reader.ReadShort(&narrow, mode); break;
      case 2: reader.ReadInt(&integer, mode); break;
      case 3: reader.ReadInts(integers, mode, count); break;
      case 4: reader.ReadFloat(&real, mode); break;
      case 5: reader.ReadFloats(reals, mode, count); break;
      case 6: reader.FindKeyword(keywords[(choice >> 20) % 4], mode); break;
      case 7: reader.Skip(mode); break;
      case 8: reader.SkipBlanks(static_cast<int>((choice >> 20) % 2)); break;
      case 9: reader.SkipControls(); break;
      case 10: reader.SkipToken(); break;
      default: reader.Refill(); break;
    }
    if (reader.FileOffset() > static_cast<long>(text.size())) __builtin_trap();
  }

  std::size_t steps = 0;
  for (; !reader.AtEnd(); guard(steps, text.size() + 1)) reader.ReadWord(word, game::kSkipToNextLine);
  if (reader.FileOffset() != static_cast<long>(text.size())) __builtin_trap();
  return 0;
}
