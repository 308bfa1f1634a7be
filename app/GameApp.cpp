#include "GameApp.h"

#include <csignal>
#include <filesystem>
#include <iostream>

#include "GameCommands.h"
#include "ads/LocalAdSdk.h"
#include "analytics/Analytics.h"
#include "audio/AudioDevice.h"
#include "automation/AdCommands.h"
#include "automation/Console.h"
#include "automation/ExplorationCommands.h"
#include "automation/PhysicsCommands.h"
#include "automation/RenderCommands.h"
#include "automation/ReviewCommands.h"
#include "automation/TweenCommands.h"
#include "automation/UiCommands.h"
#include "automation/VehicleCommands.h"
#include "core/DebugLog.h"
#include "core/Engine.h"
#include "core/Paths.h"
#include "core/Scene.h"
#include "core/SceneLoader.h"
#include "core/SceneSwitcher.h"
#include "core/Settings.h"
#include "device/Network.h"
#include "input/PointerInput.h"
#include "physics/PhysicsWorld.h"
#include "render/FramePacer.h"
#include "render/Renderer.h"
#include "store/ProgressStore.h"
#include "store/Store.h"
#include "ui/UiInput.h"
#include "vehicle/DesktopDriveInput.h"

namespace {

volatile std::sig_atomic_t gInterrupted = 0;
void onInterrupt(int) { gInterrupted = 1; }

const char* levelName(sl::LogLevel level) {
    switch (level) {
        case sl::LogLevel::Warning:
            return "warning: ";
        case sl::LogLevel::Error:
            return "error: ";
        default:
            return "";
    }
}

}  // namespace

GameApp::GameApp(CommandLine commandLine) : commandLine_(std::move(commandLine)) {}

GameApp::~GameApp() {
    console_.reset();
    desktopDrive_.reset();
    pointer_.reset();
    renderer_.reset();
    if (audioHook_) engine_->phase(sl::FramePhase::EndOfFrame).disconnect(audioHook_);
    audio_.reset();
    uiInput_.reset();
    engine_.reset();  // scene objects first: they may still use the store and the SDKs
    sl::AdSdk::use(nullptr);
    sl::Store::use(nullptr);
    if (logConnection_) sl::DebugLog::lines().disconnect(logConnection_);
}

std::string GameApp::findAssets() const {
    namespace fs = std::filesystem;
    std::vector<fs::path> candidates;
    if (!commandLine_.assetDir.empty()) return commandLine_.assetDir;
    if (const char* env = std::getenv("STUNTLINE_ASSETS")) candidates.emplace_back(env);
    std::error_code ec;
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (!ec) candidates.push_back(exe.parent_path() / "Assets");
    candidates.emplace_back(STUNTLINE_SOURCE_ASSETS);
    for (auto& c : candidates)
        if (fs::exists(c / "Scenes" / "build.json", ec)) return c.string();
    return STUNTLINE_SOURCE_ASSETS;
}

void GameApp::openStore() {
    sl::ProgressStore::setLogSink([](const std::string& line) { sl::DebugLog::error(line); });
    const std::string file =
        commandLine_.storeFile.empty() ? sl::Paths::userDataDir() + "/progress.db" : commandLine_.storeFile;
    store_ = sl::ProgressStore::open(file);
    sl::Store::use(store_.get());  // a problem is in the log already; the boot scene shows it
}

bool GameApp::setUp(std::string& error) {
    if (!commandLine_.console)
        logConnection_ = sl::DebugLog::lines().connect(
            [](sl::LogLevel level, const std::string& text) { std::cerr << levelName(level) << text << "\n"; });
    if (!commandLine_.dataDir.empty()) sl::Paths::setUserDataDir(commandLine_.dataDir);
    const std::string assets = findAssets();
    engine_ = std::make_unique<sl::Engine>(sl::Engine::Options{assets, commandLine_.headless});
    uiInput_ = std::make_unique<sl::UiInput>(*engine_);
    if (commandLine_.console) makeConsole();

    std::string settingsError;
    if (!sl::Settings::global().load(assets + "/Settings/settings.json", settingsError))
        sl::DebugLog::error(settingsError + "; the defaults are used");
    sl::Network::setReachable(commandLine_.network.value_or(sl::Settings::global().flag("network.reachable", true)));
    sl::Analytics::setOutputFile(sl::Paths::userDataDir() + "/analytics.jsonl");
    openStore();

    // Under the console the SDKs do nothing by themselves: its commands report their events.
    if (!commandLine_.console) sl::AdSdk::use(std::make_unique<sl::LocalAdSdk>(*engine_));
    sl::PhysicsWorld::attach(*engine_);
    if (!commandLine_.headless) openWindow();
    // Listening before the boot scene, so that its playOnAwake sources are heard; the
    // driver itself opens after the first picture, which it would otherwise hold up.
    if (!commandLine_.headless) openAudioAfterFirstFrame(assets);
    if (!engine_->scenes().setBuildList(assets + "/Scenes", error)) return false;
    // The first scene of the build is live at once; its scene-start steps run in the first frame.
    const std::string boot = engine_->scenes().buildList().front();
    auto scene = sl::SceneLoader::load(assets + "/Scenes/" + boot + ".json", boot, error);
    if (!scene) return false;
    engine_->activateScene(std::move(scene));
    if (renderer_) renderer_->showFirstPicture();
    return true;
}

void GameApp::openWindow() {
    std::string error;
    const sl::GlApi api = commandLine_.gles ? sl::GlApi::Es : sl::GlApi::Desktop;
    renderer_ = sl::Renderer::create(*engine_, error, 1280, 720, api);
    if (!renderer_) {
        // The game goes on without a picture rather than not at all.
        sl::DebugLog::error("no window: " + error);
        return;
    }
    renderer_->checkGlErrorsEveryFrame(commandLine_.glCheck);
    pointer_ = std::make_unique<sl::PointerInput>(renderer_->window(), *uiInput_);
    desktopDrive_ = std::make_unique<sl::DesktopDriveInput>(renderer_->window());
}

void GameApp::openAudioAfterFirstFrame(const std::string& assets) {
    audio_ = sl::AudioDevice::openLater(assets);
    audioHook_ = engine_->phase(sl::FramePhase::EndOfFrame).connect([this](double) {
        engine_->phase(sl::FramePhase::EndOfFrame).disconnect(audioHook_);
        audioHook_ = 0;
        audio_->finishOpening();
    });
}

int GameApp::run() {
    std::string error;
    if (!setUp(error)) {
        std::cerr << "stuntline: " << error << "\n";
        return 1;
    }
    return commandLine_.console ? runConsole() : runRealTime();
}

void GameApp::makeConsole() {
    console_ = std::make_unique<sl::Console>(*engine_, std::cout);
    sl::TweenCommands::install(console_->commands());
    sl::UiCommands::install(console_->commands(), *uiInput_);
    sl::ExplorationCommands::install(console_->commands(), *uiInput_);
    sl::RenderCommands::install(console_->commands());
    sl::PhysicsCommands::install(console_->commands());
    sl::VehicleCommands::install(console_->commands());
    sl::AdCommands::install(console_->commands(), console_->events());
    sl::ReviewCommands::install(console_->commands(), console_->events());
    GameCommands::install(console_->commands());
}

int GameApp::runConsole() { return console_->run(std::cin); }

int GameApp::runRealTime() {
    std::signal(SIGINT, onInterrupt);
    std::signal(SIGTERM, onInterrupt);
    if (commandLine_.headless) {
        while (!engine_->quitRequested() && !gInterrupted) engine_->runFrame(engine_->frameSeconds());
        return 0;
    }
    // Frames fall due on a fixed schedule, so sleep overshoot does not slow the rate.
    sl::FramePacer pacer;
    while (!engine_->quitRequested() && !gInterrupted) {
        const double real = pacer.beginFrame(engine_->frameSeconds());
        engine_->runFrame(real);
        pacer.waitForNext(engine_->frameSeconds());
    }
    return 0;
}
