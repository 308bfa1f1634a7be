// stuntline: the game. See --help.
#include <iostream>
#include <memory>

#include "CommandLine.h"
#include "GameApp.h"
#include "core/FreedMemory.h"

int main(int argc, char** argv) {
    sl::FreedMemory::keepLargeBlocksApart();
    std::string error;
    const auto commandLine = CommandLine::parse(std::vector<std::string>(argv + 1, argv + argc), error);
    if (!commandLine) {
        std::cerr << "stuntline: " << error << "\nTry 'stuntline --help'.\n";
        return 2;
    }
    if (commandLine->help) {
        std::cout << CommandLine::usage();
        return 0;
    }
    if (commandLine->version) {
        std::cout << "stuntline " STUNTLINE_VERSION "\n";
        return 0;
    }
    // On the heap: in the browser run() hands the frames to the page and never
    // returns, and main's stack does not outlive that.
    auto app = std::make_unique<GameApp>(*commandLine);
    return app->run();
}
