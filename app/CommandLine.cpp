/*
 * Turns the argument list into a CommandLine, or into no value and one error text. `parse` walks
 * the arguments once, comparing each with the known options; those that take a value pull in the
 * next argument through a small lambda and check it on the spot. The first bad argument ends the
 * walk, so a returned CommandLine holds only accepted values. `usage` supplies the matching help
 * text.
 */
#include "CommandLine.h"

#include <charconv>
#include <string_view>

#include "render/RenderScaleController.h"

namespace {

// One side of WIDTHxHEIGHT: plain decimal digits, 1 to CommandLine::WindowSize::largest.
bool side(std::string_view text, int& out) {
    // Five digits reach at most 99999, which fits an int, so `from_chars` cannot fail and its
    // result needs no check. Signs, spaces and an empty side are refused; leading zeros count
    // towards the length, so 00720 passes as 720 but 000720 does not.
    if (text.empty() || text.size() > 5 || text.find_first_not_of("0123456789") != std::string_view::npos) return false;
    std::from_chars(text.data(), text.data() + text.size(), out);
    return out >= 1 && out <= CommandLine::WindowSize::largest;
}

// Splits at the first 'x': 1280x720 gives 1280 and 720, while 1280x720x2 leaves "720x2" for the
// height, which the digit test refuses. The width may already be written when the height fails, so
// `out` is usable only on true.
bool parseSize(const std::string& text, CommandLine::WindowSize& out) {
    const size_t x = text.find('x');
    return x != std::string::npos && side(std::string_view(text).substr(0, x), out.width) &&
           side(std::string_view(text).substr(x + 1), out.height);
}

}  // namespace

// Options may come in any order, and a repeated one overwrites the earlier value. `--help` and
// `--version` only set flags, so a bad argument after them still makes the parse fail.
std::optional<CommandLine> CommandLine::parse(const std::vector<std::string>& args, std::string& error) {
    CommandLine cl;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Takes the argument after the option and moves `i` onto it, so the loop does not read the
        // value as an option. It is taken whatever it looks like: `--store --console` names a
        // store file "--console". A missing or empty value is an error.
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size() || args[i + 1].empty()) {
                error = "option " + a + " needs a value";
                return false;
            }
            // `a` was bound to the option's own element, so moving `i` does not change the name
            // used in messages.
            out = args[++i];
            return true;
        };
        std::string network, size;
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
        } else if (a == "--size") {
            if (!value(size)) return std::nullopt;
            // A rejected size may leave `cl.windowSize` half written, which does no harm because
            // `cl` is dropped on this path.
            if (!parseSize(size, cl.windowSize)) {
                error = "option --size takes WIDTHxHEIGHT in pixels, each from 1 to " +
                        std::to_string(CommandLine::WindowSize::largest) + " (such as 1280x720), not '" + size + "'";
                return std::nullopt;
            }
        } else if (a == "--msaa") {
            std::string samples;
            if (!value(samples)) return std::nullopt;
            // Comparing the whole text admits four spellings only, so "04" is refused and the
            // `stoi` below always gets a number it can convert.
            if (samples != "0" && samples != "2" && samples != "4" && samples != "8") {
                error = "option --msaa takes 0, 2, 4 or 8 samples, not '" + samples + "'";
                return std::nullopt;
            }
            cl.msaaSamples = std::stoi(samples);
        } else if (a == "--render-scale") {
            std::string scale;
            if (!value(scale)) return std::nullopt;
            std::optional<double> fixed;
            // Called here only to check the text; `fixed` is dropped and the text itself is kept,
            // so "auto" and a number travel in the same field.
            if (!sl::RenderScaleController::parse(scale, fixed)) {
                error = "option --render-scale takes auto or a scale from 0.5 to 1 (such as 0.75), not '" + scale + "'";
                return std::nullopt;
            }
            cl.renderScale = scale;
        } else {
            error = "unknown option '" + a + "'";
            return std::nullopt;
        }
    }
    return cl;
}

// Written by hand apart from the option chain in `parse`, so an option added or changed there
// needs its line here too. The limits and defaults are plain text as well and do not follow the
// code.
std::string CommandLine::usage() {
    return "Usage: stuntline [options]\n"
           "\n"
           "  --headless          no window and no sound; frames advance only when asked\n"
           "  --console           drive the game with automation commands on standard input\n"
           "  --gles              draw through an OpenGL ES 3.0 context, as on a phone\n"
           "  --gl-check          look for GL errors after every frame and log each one\n"
           "  --store FILE        the progress store to use (created when missing)\n"
           "  --network on|off    network reachability reported to the game (default: the setting)\n"
           "  --size WxH          the window's size in pixels (default 1280x720); headless, the\n"
           "                      UI's layout size\n"
           "  --msaa 0|2|4|8      samples per pixel of the 3D picture (default 4, none on a software renderer)\n"
           "  --render-scale auto|S  the 3D picture drawn at S (0.5 to 1) of the window's size, the UI\n"
           "                      at full size; auto: lowered while frames run long (default: the setting)\n"
           "  --data-dir DIR      where the progress store and local analytics live\n"
           "  --assets DIR        the game's assets (scenes, settings)\n"
           "  --version           print the version and exit\n"
           "  --help              print this help and exit\n";
}
