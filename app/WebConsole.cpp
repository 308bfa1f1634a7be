/*
 * Gives JavaScript a C entry point that runs one console line against the offered game and returns
 * the captured output. The console is made once and then reused.
 */
#include "WebConsole.h"

#include <emscripten.h>

#include <memory>
#include <sstream>
#include <string>

#include "GameApp.h"
#include "automation/Console.h"

namespace {

GameApp* offeredApp = nullptr;

}  // namespace

void WebConsole::offer(GameApp& app) { offeredApp = &app; }

// Called from JavaScript; the text stays valid until the next call.
extern "C" EMSCRIPTEN_KEEPALIVE const char* stuntline_console(const char* line) {
    // Declared before the console that writes to it, so it is also destroyed after it.
    static std::ostringstream out;
    static std::unique_ptr<sl::Console> console;
    static std::string reply;
    if (!offeredApp) return "err the game is not running yet\n";
    if (!console) console = offeredApp->makeConsole(out);
    out.str({});
    console->execute(line ? line : "");
    // Kept in a static because str() returns a temporary, whose characters would be gone on
    // return.
    reply = out.str();
    return reply.c_str();
}
