#pragma once
// Images run top row first; GL's textures and framebuffers bottom row first.
#include <algorithm>
#include <cstddef>

namespace sl {

inline void flipRows(unsigned char* pixels, int width, int height, int bytesPerPixel) {
    const size_t row = size_t(width) * size_t(bytesPerPixel);
    for (int y = 0; y < height / 2; ++y)
        std::swap_ranges(pixels + size_t(y) * row, pixels + size_t(y + 1) * row, pixels + size_t(height - 1 - y) * row);
}

}  // namespace sl
