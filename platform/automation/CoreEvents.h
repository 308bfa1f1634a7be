#pragma once
// The events of the engine layers the console is built on: scene activations, debug
// log lines, engine analytics, opened links, sounds, music and quit requests.
namespace sl {

class Engine;
class EventCollector;

class CoreEvents {
public:
    static void install(EventCollector& events, Engine& engine);
};

}  // namespace sl
