#include "engine/movie/qx_movie.h"

int QxComInit() { return 1; }
