#pragma once
// The application as the game sees it: frame-rate target and quitting.
namespace sl {

class Application {
public:
    static int targetFrameRate();  // -1: the platform default
    static void setTargetFrameRate(int fps);
    static void quit();
    static bool isHeadless();
};

}  // namespace sl
