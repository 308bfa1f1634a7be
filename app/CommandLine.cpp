#include "CommandLine.h"

std::optional<CommandLine> CommandLine::parse(const std::vector<std::string>& args, std::string& error) {
    CommandLine cl;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size() || args[i + 1].empty()) {
                error = "option " + a + " needs a value";
                return false;
            }
            out = args[++i];
            return true;
        };
        std::string network;
        if (a == "--help" || a == "-h") cl.help = true;
        else if (a == "--version") cl.version = true;
        else if (a == "--headless") cl.headless = true;
        else if (a == "--console") cl.console = true;
        else if (a == "--gles") cl.gles = true;
        else if (a == "--gl-check") cl.glCheck = true;
        else if (a == "--store") { if (!value(cl.storeFile)) return std::nullopt; }
        else if (a == "--data-dir") { if (!value(cl.dataDir)) return std::nullopt; }
        else if (a == "--assets") { if (!value(cl.assetDir)) return std::nullopt; }
        else if (a == "--network") {
            if (!value(network)) return std::nullopt;
            if (network != "on" && network != "off") {
                error = "option --network takes on or off, not '" + network + "'";
                return std::nullopt;
            }
            cl.network = network == "on";
        } else {
            error = "unknown option '" + a + "'";
            return std::nullopt;
        }
    }
    return cl;
}

std::string CommandLine::usage() {
    return "Usage: stuntline [options]\n"
           "\n"
           "  --headless          no window and no sound; frames advance only when asked\n"
           "  --console           drive the game with automation commands on standard input\n"
           "  --gles              draw through an OpenGL ES 3.0 context, as on a phone\n"
           "  --gl-check          look for GL errors after every frame and log each one\n"
           "  --store FILE        the progress store to use (created when missing)\n"
           "  --network on|off    network reachability reported to the game (default: the setting)\n"
           "  --data-dir DIR      where the progress store and local analytics live\n"
           "  --assets DIR        the game's assets (scenes, settings)\n"
           "  --version           print the version and exit\n"
           "  --help              print this help and exit\n";
}
