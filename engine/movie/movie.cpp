#include "engine/movie/movie.h"

#include <array>
#include <chrono>
#include <thread>
#include <vector>

#include "engine/assets/qx_assets.h"
#include "engine/core/qx_unloadable.h"
#include "engine/core/world.h"
#include "engine/movie/movie_screen.h"
#include "platform/debug_trace.h"
#include "platform/keys.h"
#include "platform/sound.h"
#include "platform/window.h"

namespace {

constexpr int kMovieSlots = 32;  // slots 1 to 30 are handed out
std::array<QxMovie*, kMovieSlots> table{};
int count = 0;

void freeAll() {
  for (QxMovie*& movie : table) {
    delete movie;
    movie = nullptr;
  }
  count = 0;
}

bool isInput(std::uint32_t id) {
  return (id >= platform::msg::KeyDown && id <= platform::msg::SysKeyUp) ||
         (id >= platform::msg::MouseMove && id <= platform::msg::MouseWheel);
}

// Waits until a picture's time has come. A counter that does not move while the program
// sleeps (a test's hand-driven clock) gives no timing, so pictures then follow at once.
void waitFor(double start, double seconds, bool& clockMoves) {
  while (clockMoves) {
    const double ahead = seconds - QxTimeSince(start);
    if (ahead <= 0.0) return;
    const double before = QxTimeNow();
    std::this_thread::sleep_for(std::chrono::duration<double>(std::min(ahead, 0.05)));
    clockMoves = QxTimeNow() != before;
  }
}

int playStream(QxMovie& movie) {
  if (!QxMovieScreenReady()) return 0;
  platform::SoundMixer& mixer = platform::systemMixer();
  const auto sound = movie.decoder->sound();
  const platform::SoundStreamId soundId = sound ? mixer.addStream(sound, platform::MixerLine::Wave) : 0;
  QxMovieScreenClear();
  QxMovieScreenPresent();
  QxMovieScreenClear();

  // Messages other than input are kept for the main loop; a quit or a close also ends the
  // movie so that the program can end.
  std::vector<platform::Message> kept;
  std::vector<std::uint16_t> pixels;
  double seconds = 0.0;
  bool clockMoves = true;
  const double start = QxTimeNow();
  while (movie.decoder->nextFrame(pixels, seconds)) {
    waitFor(start, seconds, clockMoves);
    QxMovieScreenDraw(pixels, movie.width, movie.height, movie.x, movie.y);
    QxMovieScreenPresent();
    platform::Message message;
    if (!platform::peekMessage(message)) continue;
    if (message.id == platform::msg::KeyDown && message.wParam == platform::vk::Escape) break;
    if (isInput(message.id)) continue;
    kept.push_back(message);
    if (message.id == platform::msg::Quit || message.id == platform::msg::Close) break;
  }
  if (soundId) mixer.removeStream(soundId);
  // What it holds has been shown; a movie cut short is told once it has played.
  if (movie.decoder->endedShort()) QxTellUnloadableFileOnce(movie.path);
  for (const platform::Message& message : kept)
    platform::postMessage(message.window, message.id, message.wParam, message.lParam);
  return 1;
}

}  // namespace

QxMovie* QxMovieLookup(QxHandle handle) {
  if (QxHandleKind(handle) != kQxTagMovie) return nullptr;
  const QxHandle slot = handle & 0x00FFFFFF;
  if (slot > static_cast<QxHandle>(count)) return nullptr;
  return table[slot];
}

int QxMovieCount() { return count; }

int QxComInit() {
  freeAll();
  return 1;
}

QxHandle QxMovieOpen(const char* path) {
  if (!g_qx.ready || !path) return 0;
  int slot = 1;
  while (slot <= 30 && table[static_cast<std::size_t>(slot)]) ++slot;
  if (slot > 30) return 0;
  std::string error;
  auto decoder = platform::MovieDecoder::open(path, &error);
  if (!decoder) {
    platform::debugTrace("QXAudioDDK: File format not supported.\n");
    // A movie not found is told unless the game can do without it; one found that cannot be
    // decoded is told always.
    if (QxFileExists(path))
      QxTellUnloadableFileOnce(path);
    else
      QxTellMissingFileOnce(path);
    return 0;
  }
  auto* movie = new QxMovie;
  movie->slot = slot;
  movie->width = decoder->width();
  movie->height = decoder->height();
  movie->decoder = std::move(decoder);
  movie->path = path;
  table[static_cast<std::size_t>(slot)] = movie;
  if (slot > count) count = slot;
  return static_cast<QxHandle>(slot) | kQxTagMovie;
}

int QxMoviePlay(QxHandle handle, int x, int y, int stored1, int stored2, int) {
  if (!g_qx.ready) return 0;
  QxMovie* movie = QxMovieLookup(handle);
  if (!movie) return 0;
  movie->x = x;
  movie->y = y;
  movie->stored[0] = stored1;
  movie->stored[1] = stored2;
  return playStream(*movie);
}

int QxMovieClose(QxHandle handle) {
  if (!g_qx.ready) return 0;
  QxMovie* movie = QxMovieLookup(handle);
  if (!movie) return 0;
  table[static_cast<std::size_t>(movie->slot)] = nullptr;
  delete movie;
  while (count > 0 && !table[static_cast<std::size_t>(count)]) --count;
  return 1;
}
