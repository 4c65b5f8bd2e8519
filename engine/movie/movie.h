// Movie records and their table. Internal to the engine.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/movie/qx_movie.h"
#include "platform/movie_decoder.h"

struct QxMovie {
  std::int32_t slot = 0;
  std::unique_ptr<platform::MovieDecoder> decoder;
  std::string path;  // as the game asked for it, to tell a movie that ends short
  std::int32_t reserved[2] = {};
  std::int32_t width = 0;
  std::int32_t height = 0;
  std::int32_t x = 0;
  std::int32_t y = 0;
  std::int32_t stored[2] = {};
};

// The movie a handle names, or null.
QxMovie* QxMovieLookup(QxHandle movie);
// The highest slot counted as in use.
int QxMovieCount();
