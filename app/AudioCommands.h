#pragma once
// The sound output's console command:
//   get audio   {"driver": NAME, "paused": BOOL, "sounds": N, "heard": M}: the SDL
//               driver ("" while silent), whether every sound is held paused, how many
//               sounds are playing (paused or not) and how many are being heard now
// err when headless (there is no sound output then).
#include <memory>

namespace sl {
class AudioDevice;
struct CommandLayer;
}  // namespace sl

class AudioCommands {
public:
    // `device` is the app's own, which opens after the console is made.
    static sl::CommandLayer layer(const std::unique_ptr<sl::AudioDevice>& device);
};
