#pragma once
// The sounds under the console: get volume (the mixer's master volume), and the events
// `event sound OBJ` (an audio source on OBJ started playing) and `event music on|off`
// (the music source was enabled or disabled).
namespace sl {

struct CommandLayer;

class MixerCommands {
public:
    static CommandLayer layer();
};

}  // namespace sl
