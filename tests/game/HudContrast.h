#pragma once
// How well a HUD text reads over the level behind it: the contrast ratio (as the web's
// accessibility guidelines define it, 1 to 21) between the text's own strokes and what
// borders them. Two pictures of the same frame, one with the text and one without,
// tell the strokes (pixels the text changed that carry its colour) from their border
// (pixels 2 to 3 px from a stroke): an outline counts as border, as the eye reads it.
#include <string>
#include <vector>

struct PixelBox {
    int x = 0, y = 0, width = 0, height = 0;
};

class HudContrast {
public:
    // Loads both pictures; error() says what was wrong when either is unusable.
    HudContrast(const std::string& withText, const std::string& withoutText);
    const std::string& error() const { return error_; }

    // The ratio that four fifths of the border keeps against the strokes inside box;
    // 0 when the box holds no stroke of the text's colour (r, g, b from 0 to 1).
    double ratio(const PixelBox& box, const float textColour[3]) const;

    static double luminance(const unsigned char* rgb);
    static double contrast(double a, double b);

private:
    const unsigned char* at(const std::vector<unsigned char>& picture, int x, int y) const;

    int width_ = 0, height_ = 0;
    std::vector<unsigned char> with_, without_;
    std::string error_;
};
