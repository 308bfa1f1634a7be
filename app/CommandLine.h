#pragma once
// The command line of the stuntline program.
#include <optional>
#include <string>
#include <vector>

struct CommandLine {
    struct WindowSize {
        int width = 1280, height = 720;
        static constexpr int largest = 16384;  // pixels, either side
    };

    bool help = false;
    bool version = false;
    bool headless = false;
    bool console = false;
    bool gles = false;     // an OpenGL ES 3.0 context instead of desktop GL 3.3
    bool glCheck = false;  // GL errors looked for after every frame, and logged
    std::string storeFile;  // empty: the user's own store
    std::string dataDir;    // empty: the user data folder
    std::string assetDir;   // empty: the installed assets
    std::optional<bool> network;  // unset: the setting "network.reachable"
    std::optional<int> msaaSamples;  // unset: the renderer's own choice
    std::optional<std::string> renderScale;  // "auto" or 0.5 to 1 (checked); unset: the setting "render.scale"
    WindowSize windowSize;        // the window's, and headless the UI's, size in pixels

    // Fills `error` and returns nothing when an argument is wrong.
    static std::optional<CommandLine> parse(const std::vector<std::string>& args, std::string& error);
    static std::string usage();
};
