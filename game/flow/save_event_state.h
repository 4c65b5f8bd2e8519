// The event runner's state as the save files keep it: the story flags and switch bits as bit
// arrays (flag n in byte n / 8, bit n % 8), and the event-state section of 16 bytes
//   {int16 outcome, int16 wait, int32 money-condition flag, int32 cut-scene event number,
//    int32 the scene behaviours' elapsed counter}.
#pragma once

#include <array>
#include <bitset>
#include <cstdint>
#include <span>
#include <vector>

namespace game {

class EventRunner;

template <std::size_t Bits>
std::array<std::uint8_t, Bits / 8> PackSaveBits(const std::bitset<Bits>& bits) {
  std::array<std::uint8_t, Bits / 8> bytes{};
  for (std::size_t i = 0; i < Bits; ++i)
    if (bits[i]) bytes[i / 8] = static_cast<std::uint8_t>(bytes[i / 8] | (1u << (i % 8)));
  return bytes;
}

// The bits the bytes hold; bits past the bytes are cleared.
template <std::size_t Bits>
void UnpackSaveBits(std::span<const std::uint8_t> bytes, std::bitset<Bits>& bits) {
  bits.reset();
  for (std::size_t i = 0; i < Bits && i / 8 < bytes.size(); ++i) bits[i] = (bytes[i / 8] >> (i % 8)) & 1u;
}

constexpr std::size_t kEventStateBytes = 16;

std::vector<std::uint8_t> EncodeEventState(const EventRunner& runner, std::int32_t sceneElapsed);
// Puts the fields the bytes hold whole onto the runner and the counter; a shorter section
// leaves the rest as they are.
void RestoreEventState(std::span<const std::uint8_t> bytes, EventRunner& runner, int& sceneElapsed);

}  // namespace game
