// Console lines → the console on a small live scene, without the commands that run
// frames. Every line that is not ignored must get event lines and then exactly one
// final `ok`, `ok VALUE` or `err MESSAGE`, and a line answered `err` must change
// nothing (the scene's objects and fields, time scale, frame rate, network, and the
// store under every word of the line); each word also goes through every argument
// reader, which may refuse it only with a CommandError.
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "FuzzFail.h"
#include "analytics/Analytics.h"
#include "analytics/AnalyticsEvents.h"
#include "audio/MixerCommands.h"
#include "automation/ArgumentParser.h"
#include "automation/CommandError.h"
#include "automation/Console.h"
#include "automation/LineTokenizer.h"
#include "core/Application.h"
#include "core/ClassInfo.h"
#include "core/Component.h"
#include "core/Engine.h"
#include "core/GameObject.h"
#include "core/Scene.h"
#include "core/SceneSwitcher.h"
#include "core/Time.h"
#include "device/DeviceCommands.h"
#include "device/Network.h"
#include "store/ProgressStore.h"
#include "store/Store.h"
#include "store/StoreCommands.h"
#include "ui/ButtonCommands.h"

namespace {

// Lines past the sixteenth are dropped, which bounds how many snapshots and commands one input can
// cost.
constexpr std::size_t kMaxLines = 16;

using sl::fuzz::fail;

// Catches CommandError and nothing else, so any other exception escapes and ends the run as a
// finding. A reader that returns normally passes too: whether a word should have been accepted is
// not judged here.
template <class Read>
void refusedOnlyByCommandError(Read read) {
    try {
        read();
    } catch (const sl::CommandError& e) {
        if (std::string(e.what()).empty()) fail("a refusal without a message", "");
    }
}

// Returns the words, or none when the tokenizer refused the line.
std::vector<sl::Token> readWords(const std::string& line) {
    std::vector<sl::Token> words;
    refusedOnlyByCommandError([&] { words = sl::LineTokenizer::split(line); });
    for (const sl::Token& w : words) {
        refusedOnlyByCommandError([&] { sl::ArgumentParser::wholeNumber(w, "N", -1000, 1000); });
        refusedOnlyByCommandError([&] { sl::ArgumentParser::number(w, "X", -1e9, 1e9); });
        refusedOnlyByCommandError([&] { sl::ArgumentParser::onOff(w, "SWITCH"); });
        refusedOnlyByCommandError([&] { sl::ArgumentParser::text(w, "TEXT"); });
        refusedOnlyByCommandError([&] { sl::ArgumentParser::name(w, "NAME"); });
        // Called without the wrapper on purpose of the check: text for display has to come back
        // for every word, so here even a CommandError would end the run.
        sl::ArgumentParser::shown(w);
    }
    return words;
}

// Lines that would run frames (and so could run for millions of them) are left out.
bool runsFrames(const std::vector<sl::Token>& words) {
    // A line the tokenizer refused has no words either. It counts as running no frames, so it
    // still reaches the console and its answer is checked.
    if (words.empty()) return false;
    const std::string& first = words[0].text;
    // `set` is left out only when its second word is exactly `scene`; a bare `set` or any other
    // setting goes on to the console.
    return first == "frames" || first == "wait" || (first == "set" && words.size() > 1 && words[1].text == "scene");
}

// Takes the text one line produced. "event a\nok\n" splits into two lines, since getline gives no
// empty line after the last newline; the first must be an event and the second is the answer. A
// bare `err ` is refused because its message would be empty, hence the size above 4.
void checkAnswer(const std::string& line, const std::string& written) {
    std::istringstream in(written);
    std::vector<std::string> lines;
    for (std::string l; std::getline(in, l);) lines.push_back(l);
    if (lines.empty()) fail("no answer to", line);
    for (std::size_t i = 0; i + 1 < lines.size(); ++i)
        if (lines[i].rfind("event ", 0) != 0) fail("a line before the answer is not an event", lines[i]);
    const std::string& last = lines.back();
    const bool ok = last == "ok" || last.rfind("ok ", 0) == 0;
    const bool err = last.rfind("err ", 0) == 0 && last.size() > 4;
    if (!ok && !err) fail("the final line is not ok/err", last);
}

// Writes the state as text so that two moments can be compared with a plain string comparison.
// Fields without a getter can't be read and are passed over, so a change in one of them goes
// unnoticed.
void describeObjects(const sl::Scene& scene, std::string& out) {
    scene.forEachObject([&](sl::GameObject& o) {
        out += o.path() + (o.activeSelf() ? " on " : " off ") + o.tag() + " " + sl::Value(o.localPosition()).format() +
               " " + sl::Value(o.localEulerAngles()).format() + " " + sl::Value(o.localScale()).format() + "\n";
        for (const auto& c : o.components()) {
            out += "  " + c->classInfo().name() + (c->enabled() ? " on" : " off");
            for (const sl::FieldInfo& f : c->classInfo().fields())
                if (f.get) out += " " + f.name + "=" + f.get(c.get()).format();
            out += "\n";
        }
    });
}

// What a refused line must leave as it was; cheap enough for every `err`.
std::string snapshot(sl::Engine& engine, const std::vector<sl::Token>& words) {
    std::string out = engine.activeScene().name() + " " + std::to_string(sl::Time::timeScale()) + " " +
                      std::to_string(sl::Application::targetFrameRate()) + " " +
                      (sl::Network::reachable() ? "on" : "off") + "\n";
    describeObjects(engine.activeScene(), out);
    describeObjects(engine.persistentScene(), out);
    // Each word is tried as a store key, because a refused command may have named its key anywhere
    // in the line. Both the number and the text under it are read, so a change of either kind
    // shows.
    for (const sl::Token& w : words)
        out += "store " + w.text + "=" + std::to_string(sl::Store::getInt(w.text)) + "/" +
               sl::Store::getString(w.text) + "\n";
    return out;
}

bool answeredErr(const std::string& written) {
    // Starting at size() - 2 steps over the newline that ends the answer. In "event x\nerr y\n",
    // 14 characters long, the search from 12 finds the newline at 7, and the comparison starts at
    // 8. It needs at least two characters, which checkAnswer has ensured by the time this is
    // called.
    const std::size_t last = written.rfind('\n', written.size() - 2);
    return written.compare(last == std::string::npos ? 0 : last + 1, 4, "err ") == 0;
}

// Decided from the raw line and not from the tokenizer's words, which are also empty for a refused
// line; that one must be answered.
bool ignoredLine(const std::string& line) {
    const std::size_t first = line.find_first_not_of(" \t\r\n\v\f");
    return first == std::string::npos || line[first] == '#';
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    sl::Analytics::setOutputFile("");
    sl::Network::setReachable(true);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::vector<std::string> lines;
    // The string is built with its size, so zero bytes in the input stay in the lines instead of
    // ending them.
    std::istringstream input(std::string(reinterpret_cast<const char*>(data), size));
    for (std::string l; lines.size() < kMaxLines && std::getline(input, l);) lines.push_back(l);

    auto store = sl::ProgressStore::inMemory();
    // The store is handed over as a bare pointer while this function keeps ownership. The inner
    // block ends the console and the engine while the store is still in use.
    sl::Store::use(store.get());
    {
        sl::Engine engine({"", true});
        std::string error;
        if (!engine.scenes().setBuildList(SL_FUZZ_CONSOLE_SCENES, error)) fail("no build list", error);
        engine.scenes().load("Alpha", true);
        // Runs before the first snapshot, so whatever a frame changes is not blamed on a line.
        engine.runFrame(engine.frameSeconds());

        std::ostringstream out;
        sl::Console console(engine, out);
        for (const sl::CommandLayer& layer :
             {sl::StoreCommands::layer(), sl::DeviceCommands::layer(), sl::MixerCommands::layer(),
              sl::AnalyticsEvents::layer(), sl::ButtonCommands::layer()})
            console.install(layer);
        for (const std::string& line : lines) {
            // Comes before the frame check, so the words of skipped lines go through the argument
            // readers as well.
            const std::vector<sl::Token> words = readWords(line);
            if (runsFrames(words)) continue;
            const std::string before = snapshot(engine, words);
            // The stream keeps the answers of all lines so far; the length before the call marks
            // where this line's own answer begins.
            const std::size_t from = out.str().size();
            console.execute(line);
            const std::string written = out.str().substr(from);
            if (ignoredLine(line)) {
                if (!written.empty()) fail("an ignored line was answered", line);
            } else {
                checkAnswer(line, written);
                // Stands after checkAnswer, which rules out an empty answer. The second snapshot
                // is taken only for an `err`, as an accepted line may change the scene.
                if (answeredErr(written) && snapshot(engine, words) != before)
                    fail("a refused line changed something", line);
            }
        }
    }
    // Must come before the return, where the store is freed, or a dangling pointer would stay in
    // use.
    sl::Store::use(nullptr);
    return 0;
}
