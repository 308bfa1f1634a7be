#pragma once
// Sets the game up (engine, progress store, services) and runs it: under the
// automation console, headless as fast as it goes, or in real time.
#include <memory>
#include <string>

#include "CommandLine.h"

namespace sl {
class Engine;
class ProgressStore;
}  // namespace sl

class GameApp {
public:
    explicit GameApp(CommandLine commandLine);
    ~GameApp();

    // The process exit status.
    int run();
    // Everything up to the boot scene being active; false with a reason.
    bool setUp(std::string& error);
    sl::Engine& engine() { return *engine_; }

private:
    std::string findAssets() const;
    void openStore();
    int runConsole();
    int runRealTime();

    CommandLine commandLine_;
    std::unique_ptr<sl::Engine> engine_;
    std::unique_ptr<sl::ProgressStore> store_;
    int logConnection_ = 0;
};
