// Sound: the sound output and its primary format, waves loaded from .wav files and played
// by handle, the mixer's wave and compact-disc volume lines, positional sound nodes with a
// listener, and CD audio tracks. Every operation answers its failure value (0, or -1.0 for
// volumes) when the engine is not ready.
#pragma once

#include <cstdint>

#include "engine/core/qx_core.h"

// ---- Start and stop ----
// Engine start: clears the wave table, opens CD audio when enabled, starts the sound output
// and its primary format. 1 when any of them started (so shutdown then restores the mixer).
int QxSoundInit();
// Frees every wave, closes CD audio, restores the mixer volumes found at start, releases
// the sound output; 0 when there was none.
int QxSoundShutdown();
// Starts the sound output (1 at once when it exists) and reads the mixer volumes to restore.
int QxSoundStart();
// Sets the primary format: 1 or 2 channels, samples per second, 8 or 16 bits; 1 on success.
int QxSoundSetPrimaryFormat(int channels, int samplesPerSecond, int bits);

// ---- Waves: handles are slot | 0x0E000000, slots 1 to 254 ----
// A wave of the same name already loaded (plain, not 3D) is cloned; else the file (".wav"
// added to a name without extension; looked for in the override and then the wave folder
// unless the name has a folder) is loaded into the lowest free slot. Handle or 0.
QxHandle QxWaveLoad(const char* name);
// A new slot sharing the sound data, with its own play position; handle or 0.
QxHandle QxWaveClone(QxHandle wave);
// Stops and frees the wave and lowers the high-water count past empty top slots; 1, or 0
// for an unknown handle.
int QxWaveFree(QxHandle wave);
// Plays: flag 0x1000000 first stops and rewinds; low 24 bits equal to 1 loop, else once.
int QxWavePlay(QxHandle wave, int flags);
int QxWavePause(QxHandle wave);  // stops, keeping the position
int QxWaveStop(QxHandle wave);   // stops and rewinds
int QxWaveIsPlaying(QxHandle wave);

// ---- Mixer lines: 0 compact disc, 1 wave out ----
// 0 on success; -1 without `out`, -3 for an unknown line.
int QxMixerGetVolume(float* out, int line);
// Writes minimum + trunc((maximum - minimum) x value); 0 on success, -3 for an unknown line.
int QxMixerSetVolume(float value, int line);
void QxSoundSetWaveVolume(float volume);  // clamped to 0..1
float QxSoundGetWaveVolume();

// ---- 3D sound: settings wait for QxSoundCommit3D ----
// For a sound node (type 1): frees its wave and attaches `name` loaded as a 3D wave; 1 when loaded.
int QxSoundNodeLoadWave(QxHandle node, const char* name);
int QxSoundNodePlay(QxHandle node, int flags);  // as QxWavePlay
int QxSoundNodeStop(QxHandle node);             // stops and rewinds
// Scaled by the distance scale; 1 when both were accepted. A minimum of 0 keeps the buffer's
// current minimum and stores only the maximum.
int QxSoundNodeSetDistances(QxHandle node, float minimum, float maximum);
// Places the node's sound at its world position (scaled) facing its forward axis.
int QxSoundNodeUpdatePosition(QxHandle node);
// Places the listener at a group node's (type 2) world position and orientation.
int QxSoundListenerFollowNode(QxHandle node);
// Applies the pending 3D settings; 1 on success, 0 without a listener.
int QxSoundCommit3D();
// Stores the distance scale (0.01 at start) and sets the primary format; 1 when accepted.
int QxSoundConfigure(int channels, int samplesPerSecond, int bits, float distanceScale);

// ---- CD audio: track files music\trackNN.ogg/.flac/.mp3/.wav ----
int QxCdOpenDefault();        // 1 when opened (only while closed)
int QxCdOpen(int driveLetter);  // the same; the letter names no drive here
int QxCdClose();              // 1, or 0 when closed
// Plays a track from its start to its end; loop 1 restarts it at its end (polled once a
// second on timer slot 6). 1 on success.
int QxCdPlayTrack(int track, int loop);
int QxCdPause();   // 1 when it paused a playing track
int QxCdResume();  // plays a paused track on to its end; 1 on success
int QxCdStop();    // ends looping and pausing; 1 when the device stopped
int QxCdIsPlaying();
// The track last started by QxCdPlayTrack, while it plays or is paused; 0 otherwise and after
// QxCdStop.
int QxCdGetTrack();
void QxCdSetVolume(float volume);  // clamped to 0..1, on the compact-disc line
float QxCdGetVolume();
