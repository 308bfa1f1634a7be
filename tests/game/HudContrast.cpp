/*
 * Measures how well text stands out in a rendered picture by comparing a shot with the text to one
 * without it. The constructor loads both and records an error if either cannot be read or their
 * sizes differ, and ratio() then answers 0. Otherwise ratio() marks the text's stroke pixels
 * inside a box, gathers the pixels lying just outside them, and returns a low percentile of their
 * contrast against the text colour.
 */
#include "HudContrast.h"

#define STB_IMAGE_IMPLEMENTATION
#include <stb_image.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

// A stroke is a pixel the text changed that is within this of its colour, per channel.
constexpr int kStrokeTolerance = 40;
// Keeps out background that already had the text's colour: a shift of 8 in each channel is just
// enough (3 * 8 = 24).
constexpr int kChanged = 24;  // summed over the channels
// The border: this far from a stroke, past its anti-aliased edge.
constexpr int kNearest = 2, kFarthest = 3;
constexpr double kShareKept = 0.8;

// Forces three channels, so pixels are always 3 bytes apart whatever the file holds. An empty
// result means the load failed.
std::vector<unsigned char> load(const std::string& file, int& width, int& height) {
    int channels = 0;
    unsigned char* data = stbi_load(file.c_str(), &width, &height, &channels, 3);
    if (!data) return {};
    std::vector<unsigned char> pixels(data, data + size_t(width) * size_t(height) * 3);
    stbi_image_free(data);
    return pixels;
}

// Undoes the sRGB transfer curve, since luminance weights apply to linear light.
double linear(unsigned char c) {
    const double v = c / 255.0;
    return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
}

}  // namespace

HudContrast::HudContrast(const std::string& withText, const std::string& withoutText) {
    int w2 = 0, h2 = 0;
    with_ = load(withText, width_, height_);
    without_ = load(withoutText, w2, h2);
    if (with_.empty() || without_.empty()) error_ = "cannot read " + (with_.empty() ? withText : withoutText);
    else if (w2 != width_ || h2 != height_) error_ = withText + " and " + withoutText + " differ in size";
}

double HudContrast::luminance(const unsigned char* rgb) {
    return 0.2126 * linear(rgb[0]) + 0.7152 * linear(rgb[1]) + 0.0722 * linear(rgb[2]);
}

// Order of the arguments doesn't matter. Results run from 1 (equal) to 21 (white on black: 1.05 /
// 0.05).
double HudContrast::contrast(double a, double b) { return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05); }

const unsigned char* HudContrast::at(const std::vector<unsigned char>& picture, int x, int y) const {
    return picture.data() + 3 * (size_t(y) * size_t(width_) + size_t(x));
}

// Real contrasts are at least 1, so 0 stands for no measurement: a load error, a box outside the
// picture, no stroke or no border pixel. textColour is in 0..1.
double HudContrast::ratio(const PixelBox& box, const float textColour[3]) const {
    if (!error_.empty()) return 0;
    const int x0 = std::max(box.x - kFarthest, 0), y0 = std::max(box.y - kFarthest, 0);
    const int x1 = std::min(box.x + box.width + kFarthest, width_), y1 = std::min(box.y + box.height + kFarthest, height_);
    if (x1 <= x0 || y1 <= y0) return 0;
    const int w = x1 - x0, h = y1 - y0;
    std::vector<char> stroke(size_t(w) * size_t(h), 0);
    bool any = false;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            const unsigned char* p = at(with_, x, y);
            const unsigned char* q = at(without_, x, y);
            int changed = 0;
            bool colour = true;
            for (int c = 0; c < 3; ++c) {
                changed += std::abs(int(p[c]) - int(q[c]));
                colour = colour && std::abs(int(p[c]) - int(std::lround(textColour[c] * 255))) <= kStrokeTolerance;
            }
            const bool isStroke = colour && changed >= kChanged;
            stroke[size_t(y - y0) * size_t(w) + size_t(x - x0)] = isStroke;
            any = any || isStroke;
        }
    if (!any) return 0;
    unsigned char textRgb[3];
    for (int c = 0; c < 3; ++c) textRgb[c] = (unsigned char)std::lround(textColour[c] * 255);
    const double text = luminance(textRgb);
    const auto isStroke = [&](int x, int y) {
        // The bounds test must come first, as the search below reaches past the window.
        return x >= x0 && y >= y0 && x < x1 && y < y1 && stroke[size_t(y - y0) * size_t(w) + size_t(x - x0)];
    };
    std::vector<double> border;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            if (isStroke(x, y)) continue;
            int nearest = kFarthest + 1;  // Chebyshev distance to the closest stroke
            for (int dy = -kFarthest; dy <= kFarthest; ++dy)
                for (int dx = -kFarthest; dx <= kFarthest; ++dx)
                    if (isStroke(x + dx, y + dy)) nearest = std::min(nearest, std::max(std::abs(dx), std::abs(dy)));
            // Background is read from the picture with the text, so an outline or shadow drawn
            // around the strokes counts.
            if (nearest >= kNearest && nearest <= kFarthest) border.push_back(contrast(text, luminance(at(with_, x, y))));
        }
    if (border.empty()) return 0;
    // With 12 border pixels, kept is 2: the third lowest contrast, which at least 10 of the 12
    // reach.
    const size_t kept = size_t(double(border.size()) * (1 - kShareKept));
    std::nth_element(border.begin(), border.begin() + long(kept), border.end());
    return border[kept];
}
