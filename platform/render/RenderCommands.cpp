#include "render/RenderCommands.h"

#include <sys/stat.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "automation/ArgumentParser.h"
#include "automation/CommandCall.h"
#include "automation/CommandError.h"
#include "automation/CommandLayer.h"
#include "automation/FrameRunner.h"
#include "core/ClassInfo.h"
#include "core/Engine.h"
#include "core/GameObject.h"
#include "render/Camera.h"
#include "render/FramePacer.h"
#include "render/GlCallCounts.h"
#include "render/MaterialCodec.h"
#include "render/PacedFrames.h"
#include "render/MeshRenderer.h"
#include "render/PacedFrames.h"
#include "render/Renderer.h"
#include "store/ProgressStore.h"
#include "store/Store.h"

namespace sl {

namespace {

template <class C>
std::string switchedOn(CommandCall& c) {
    GameObject& o = c.references().object(c.arg(0));
    const C* component = o.getComponent<C>();
    if (!component) throw CommandError(o.path() + " has no " + C::className());
    return component->enabled() ? "true" : "false";
}

std::string materialTexture(CommandCall& c) {
    const Token& word = c.arg(0);
    const MemberReference m = c.references().member(word);
    const FieldAccess access = c.references().field(m.owner, m.ownerText, m.name);
    using Codec = TypeCodec<std::shared_ptr<Material>>;
    if (access.field->typeName != Codec::name())
        throw CommandError(word.text + " is a " + access.field->typeName + ", not a material");
    const Value held = access.field->get(access.component);
    if (!held.is<std::string>()) throw CommandError(word.text + " holds no material");
    try {
        return quoteJson(Material::find(held.as<std::string>())->mainTexture());
    } catch (const MaterialError& e) {
        throw CommandError(e.what());
    }
}

bool sameFile(const std::string& a, const std::string& b) {
    std::error_code ignored;
    if (std::filesystem::weakly_canonical(a, ignored) == std::filesystem::weakly_canonical(b, ignored)) return true;
    struct stat first {}, second {};
    return ::stat(a.c_str(), &first) == 0 && ::stat(b.c_str(), &second) == 0 && first.st_dev == second.st_dev &&
           first.st_ino == second.st_ino;
}

// Whether path is the open progress store or one of its companions, by any name.
bool isProgressStore(const std::string& path) {
    const ProgressStore* store = Store::current();
    if (!store || store->path().empty()) return false;
    if (sameFile(path, store->path())) return true;
    for (const std::string& suffix : ProgressStore::companionSuffixes())
        if (sameFile(path, store->path() + suffix)) return true;
    return false;
}

std::string screenshot(CommandCall& c) {
    const std::string& path = c.arg(0).text;
    Renderer& renderer = RenderCommands::windowRenderer();
    if (isProgressStore(path)) throw CommandError(path + " is the progress store; a screenshot never replaces it");
    std::string error;
    if (!renderer.screenshot(path, error)) throw CommandError(error);
    return {};
}

double rounded(double ms) { return std::round(ms * 1000) / 1000; }

std::string frameTimes(CommandCall&) {
    const FrameTimes::Summary s = RenderCommands::windowRenderer().frameTimes().take();
    return nlohmann::json{{"frames", s.frames},
                          {"work-median-ms", rounded(s.workMedian)},
                          {"work-p99-ms", rounded(s.workP99)},
                          {"work-max-ms", rounded(s.workMax)},
                          {"interval-median-ms", rounded(s.intervalMedian)},
                          {"interval-p99-ms", rounded(s.intervalP99)},
                          {"interval-max-ms", rounded(s.intervalMax)}}
        .dump();
}

std::string frameSamples(CommandCall&) {
    const FrameTimes::Samples s = RenderCommands::windowRenderer().frameTimes().takeSamples();
    const auto ms = [](const std::vector<double>& seconds) {
        nlohmann::json out = nlohmann::json::array();
        for (double v : seconds) out.push_back(rounded(v * 1000));
        return out;
    };
    return nlohmann::json{{"work-ms", ms(s.work)}, {"interval-ms", ms(s.intervals)}}.dump();
}

// What the frames since the last ask cost the driver in calls, a frame on average.
std::string drawCounts(CommandCall&) {
    RenderCommands::windowRenderer();  // a window's game only
    const GlCallCounts::Counts c = GlCallCounts::take();
    const auto each = [&](std::uint64_t n) { return c.frames ? rounded(double(n) / double(c.frames)) : 0.0; };
    return nlohmann::json{{"frames", c.frames},
                          {"draws", each(c.draws)},
                          {"states", each(c.states)},
                          {"uniforms", each(c.uniforms)}}
        .dump();
}

std::string rendererInfo(CommandCall&) {
    Renderer& r = RenderCommands::windowRenderer();
    nlohmann::json info{{"renderer", r.glRendererName()}, {"version", r.glVersion()}};
    const auto first = r.firstPresent();
    info["first-present-s"] =
        first ? nlohmann::json(std::chrono::duration<double>(first->time_since_epoch()).count()) : nlohmann::json();
    return info.dump();
}

// Frames in real time, as the windowed game runs them: each lasts the real time
// since the one before, and they are paced to the target frame rate.
std::string play(CommandCall& c) {
    RenderCommands::windowRenderer();  // a window's game only
    Engine& engine = c.engine();
    const double seconds = ArgumentParser::number(c.arg(0), "S", 0, 3600);
    PacedFrames paced(engine, Renderer::current(), FrameRunner::one);
    const auto end = FramePacer::Clock::now() + std::chrono::duration<double>(seconds);
    do {
        paced.runFrame();
    } while (FramePacer::Clock::now() < end);
    return {};
}

std::string renderScale(CommandCall&) { return formatDouble(RenderCommands::windowRenderer().renderScale().scale()); }

std::string setRenderScale(CommandCall& c) {
    RenderScaleController& scale = RenderCommands::windowRenderer().renderScale();
    std::optional<double> fixed;
    if (!RenderScaleController::parse(c.arg(0).text, fixed))
        throw CommandError("the scale must be auto or from 0.5 to 1, not " + ArgumentParser::shown(c.arg(0)));
    scale.fix(fixed);
    return {};
}

// play-frames' schedule, kept by the engine from one command to the next.
struct PlaySchedule {
    FramePacer pacer;
    bool scheduled = false;
    FramePacer::Clock::time_point lastFrame{};
};

// Frames in real time whose schedule runs on from one command to the next: each frame
// first waits until it is due, so what a bot does between two commands (read the car,
// decide) falls into the wait, as a player's thinking does, instead of stretching a frame.
std::string playFrames(CommandCall& c) {
    Renderer& renderer = RenderCommands::windowRenderer();
    Engine& engine = c.engine();
    const std::int64_t count = ArgumentParser::wholeNumber(c.arg(0), "N", 1, FrameRunner::maxFrames);
    PlaySchedule& schedule = engine.service<PlaySchedule>();
    FramePacer& pacer = schedule.pacer;
    // After a long break (other commands, a load) the schedule starts again.
    if (FramePacer::Clock::now() - schedule.lastFrame > std::chrono::seconds(1)) schedule = PlaySchedule();
    // Each picture goes up on the next frame's due time, as in the game's own loop; the
    // last one stays held for the next command's first due time.
    renderer.holdPresents(true);
    for (std::int64_t i = 0; i < count; ++i) {
        if (schedule.scheduled) {
            pacer.waitForNext(engine.frameSeconds(), renderer.presentLead());
            renderer.presentHeld([&pacer] { pacer.holdUntilDue(); });
        }
        FrameRunner::one(engine, pacer.beginFrame(engine.frameSeconds()));
        schedule.scheduled = true;
        schedule.lastFrame = FramePacer::Clock::now();
    }
    renderer.stopHoldingKeepHeld();
    return {};
}

}  // namespace

Renderer& RenderCommands::windowRenderer() {
    Renderer* renderer = Renderer::current();
    if (!renderer) throw CommandError("there is no window in headless mode");
    return *renderer;
}

CommandLayer RenderCommands::layer() {
    return {"render layer",
            {
                {"screenshot", {"screenshot FILE", 1, 1, screenshot}},
                {"get frame-times", {"get frame-times", 0, 0, frameTimes}},
                {"get renderer-info", {"get renderer-info", 0, 0, rendererInfo}},
                {"get draw-counts", {"get draw-counts", 0, 0, drawCounts}},
                {"play", {"play S", 1, 1, play}},
                {"get render-scale", {"get render-scale", 0, 0, renderScale}},
                {"set render-scale", {"set render-scale auto|S", 1, 1, setRenderScale}},
                {"play-frames", {"play-frames N", 1, 1, playFrames}},
                {"get frame-samples", {"get frame-samples", 0, 0, frameSamples}},
                {"get camera", {"get camera OBJ", 1, 1, switchedOn<Camera>}},
                {"get renderer", {"get renderer OBJ", 1, 1, switchedOn<MeshRenderer>}},
                {"get texture", {"get texture REF.field", 1, 1, materialTexture}},
            },
            {}};
}

}  // namespace sl
