#pragma once
// A rectangle in window pixels, from the top left corner of the window, y down:
// the coordinates of mouse and touch events and of the console's `tap`.
namespace sl {

struct ScreenRect {
    float x = 0, y = 0, width = 0, height = 0;

    float right() const { return x + width; }
    float bottom() const { return y + height; }
    float centerX() const { return x + width / 2; }
    float centerY() const { return y + height / 2; }
    // Half-open, so that a point on the edge between two neighbours hits only one;
    // an empty or inverted rectangle holds no point.
    bool contains(float px, float py) const {
        return width > 0 && height > 0 && px >= x && px < right() && py >= y && py < bottom();
    }
    bool operator==(const ScreenRect&) const = default;
};

}  // namespace sl
