// CD audio from track files laid out as CD-audio emulators lay them out: track NN is
// "music\trackNN" with the extension ".ogg", ".flac", ".mp3" or ".wav" (looked for in that
// order); track 1 is the data track. Tracks are decoded with FFmpeg's libraries and played
// through a mixer's compact-disc line. Positions are in CD frames, 75 to the second.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/sound.h"

namespace platform {

constexpr int kCdFramesPerSecond = 75;

enum class CdMode { Stopped, Playing, Paused };

struct CdPosition {
  int track = 0;  // 0 before anything played
  int frame = 0;  // from the start of the track
};

class CdAudio {
 public:
  // Plays into `mixer` once opened; `folder` holds the track files.
  explicit CdAudio(SoundMixer& mixer, std::string folder = "music");
  ~CdAudio();
  CdAudio(const CdAudio&) = delete;
  CdAudio& operator=(const CdAudio&) = delete;

  // The data name of a track's file, or nullopt when it has none (track 1 never has one).
  std::optional<std::string> trackFile(int track) const;
  // A track's length in CD frames; nullopt when its file is missing or unreadable.
  std::optional<int> trackLength(int track) const;
  // Plays `track` from frame `from` up to frame `to` (its length when `to` is beyond it);
  // false, with the previous state kept, when the track cannot be decoded or `from` is not
  // before `to`.
  bool play(int track, int from, int to);
  // Pauses a playing track, keeping its position; false when nothing plays.
  bool pause();
  // Plays on from the current position up to frame `to` of the current track.
  bool resume(int to);
  // Stops, keeping the position.
  void stop();
  CdMode mode() const;
  CdPosition position() const;

 private:
  class TrackStream;
  SoundMixer& mixer_;
  std::string folder_;
  std::shared_ptr<TrackStream> stream_;
  SoundStreamId streamId_ = 0;
};

}  // namespace platform
