#include "GameApp.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>

#include "AssetFolder.h"
#include "AudioCommands.h"
#include "GameCommands.h"
#include "TerminationSignals.h"
#include "ads/LocalAdSdk.h"
#include "analytics/Analytics.h"
#include "audio/AudioDevice.h"
#include "audio/AudioMixer.h"
#include "ads/AdCommands.h"
#include "analytics/AnalyticsEvents.h"
#include "audio/MixerCommands.h"
#include "automation/Console.h"
#include "core/DebugLog.h"
#include "core/Engine.h"
#include "core/Paths.h"
#include "core/Scene.h"
#include "core/SceneLoader.h"
#include "core/SceneSwitcher.h"
#include "core/Settings.h"
#include "device/DeviceCommands.h"
#include "device/Network.h"
#include "input/BackKey.h"
#include "input/PointerInput.h"
#include "physics/PhysicsCommands.h"
#include "physics/PhysicsWorld.h"
#include "render/FrameLoop.h"
#include "render/GlDriverPreload.h"
#include "render/RenderCommands.h"
#include "render/Renderer.h"
#include "render/TouchCommands.h"
#include "render/WindowEventCommands.h"
#include "review/ReviewCommands.h"
#include "sdkanalytics/SdkAnalyticsEvents.h"
#include "store/ProgressStore.h"
#include "store/Store.h"
#include "store/StoreCommands.h"
#include "tween/TweenCommands.h"
#include "ui/ButtonCommands.h"
#include "ui/UiCommands.h"
#include "ui/UiInput.h"
#include "vehicle/VehicleCommands.h"
#include "vehicle/DesktopDriveInput.h"
#include "Controls.h"
#ifdef __EMSCRIPTEN__
#include "WebConsole.h"
#include "web/PageLifecycle.h"
#endif

namespace {

// The game's name where the platform shows it and where it keeps the player's files.
constexpr const char* kWindowTitle = "Stuntline";
constexpr const char* kDataFolderName = "stuntline";

}  // namespace

GameApp::GameApp(CommandLine commandLine) : commandLine_(std::move(commandLine)) {}

GameApp::~GameApp() {
    TerminationSignals::onReceived(nullptr);
    console_.reset();
    sl::Haptics::use(nullptr);
    keepAwake_.reset();
#ifdef __EMSCRIPTEN__
    sl::PageLifecycle::forget();
#endif
    backKey_.reset();
    desktopDrive_.reset();
    pointer_.reset();
    renderer_.reset();
    audioHook_.disconnect();
    interruptionHook_.disconnect();
    audio_.reset();
    uiInput_.reset();
    frameCommits_.reset();
    engine_.reset();  // scene objects first, then its SDKs: they may still use the store
    sl::Store::use(nullptr);
}

std::string GameApp::findAssets(std::string& error) const {
    if (!commandLine_.assetDir.empty()) return AssetFolder::find({commandLine_.assetDir}, error);
    std::error_code ec;
    const std::filesystem::path executable = std::filesystem::read_symlink("/proc/self/exe", ec);
    const AssetFolder::Layout layout{STUNTLINE_INSTALLED_ASSETS, STUNTLINE_BUILD_TREE, STUNTLINE_SOURCE_ASSETS};
    return AssetFolder::find(AssetFolder::candidates(std::getenv("STUNTLINE_ASSETS"), ec ? "" : executable, layout), error);
}

void GameApp::openStore() {
    sl::ProgressStore::setLogSink([](const std::string& line) { sl::DebugLog::error(line); });
    // A --store file is the player's own choice and is used as given, link or not; the
    // default one is written only inside the data folder.
    std::string problem;
    const std::string file = !commandLine_.storeFile.empty()
                                 ? commandLine_.storeFile
                                 : sl::Paths::dataFile("progress.db", sl::ProgressStore::companionSuffixes(), problem);
    store_ = file.empty() ? sl::ProgressStore::inMemory(problem) : sl::ProgressStore::open(file);
    sl::Store::use(store_.get());  // a problem is in the log already; the boot scene shows it
    frameCommits_ = std::make_unique<FrameCommits>(*engine_, *store_);
}

bool GameApp::setUp(std::string& error) {
    sl::Paths::setFolderName(kDataFolderName);
    if (!commandLine_.headless) startLoadingTheGlDriver();
    if (!commandLine_.dataDir.empty()) sl::Paths::setUserDataDir(commandLine_.dataDir);
    const std::string assets = findAssets(error);
    if (assets.empty()) return false;
    engine_ = std::make_unique<sl::Engine>(sl::Engine::Options{assets, commandLine_.headless});
    if (!commandLine_.console)
        engine_->logLines().connectForever(
            [](sl::LogLevel level, const std::string& text) { std::cerr << sl::DebugLog::prefix(level) << text << "\n"; });
    // A window gives the UI its real size once it opens; headless, this is the size.
    const CommandLine::WindowSize& size = commandLine_.windowSize;
    uiInput_ = std::make_unique<sl::UiInput>(*engine_, float(size.width), float(size.height));
    if (commandLine_.console) console_ = makeConsole(std::cout);

    std::string settingsError;
    if (!sl::Settings::global().load(assets + "/Settings/settings.json", settingsError))
        sl::DebugLog::error(settingsError + "; the defaults are used");
    // The medal targets the course generator writes beside the settings.
    if (!sl::Settings::global().load(assets + "/Settings/medals.json", settingsError))
        sl::DebugLog::error(settingsError + "; levels give no medal above bronze");
    sl::Network::setReachable(commandLine_.network.value_or(sl::Settings::global().flag("network.reachable", true)));
    std::string noAnalyticsFile;
    sl::Analytics::setOutputFile(sl::Paths::dataFile("analytics.jsonl", {}, noAnalyticsFile));
    if (!noAnalyticsFile.empty() && sl::Paths::userDataDirProblem().empty())  // the folder's is logged already
        sl::DebugLog::error(noAnalyticsFile + "; events are not saved");
    openStore();

    // Under the console the SDKs do nothing by themselves: its commands report their events.
    if (!commandLine_.console) sl::AdSdk::use(std::make_unique<sl::LocalAdSdk>(*engine_));
    sl::PhysicsWorld::attach(*engine_);
    holdSoundWhileInterrupted();
    if (!commandLine_.headless && !openWindow(error)) return false;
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

// On a thread, while the store, the physics and the boot scene start here.
void GameApp::startLoadingTheGlDriver() {
    const std::string folder = sl::Paths::cacheFolder("gl");
    sl::GlDriverPreload::start(folder.empty() ? "" : folder + "/driver-libraries");
}

bool GameApp::openWindow(std::string& error) {
    // The window's class (X11) and app id (Wayland) name the launcher entry, so the
    // desktop shows the entry's icon and name for the window; a class set outside wins.
    setenv("SDL_VIDEO_X11_WMCLASS", STUNTLINE_APP_ID, 0);
    setenv("SDL_VIDEO_WAYLAND_WMCLASS", STUNTLINE_APP_ID, 0);
    const sl::GlApi api = commandLine_.gles ? sl::GlApi::Es : sl::GlApi::Desktop;
    renderer_ = sl::Renderer::create(*engine_, error, commandLine_.windowSize.width, commandLine_.windowSize.height, api,
                                     kWindowTitle);
    if (!renderer_) {
        // A windowed game nobody can see would run on unseen for ever.
        error = "cannot open the game's window: " + error + "; use --headless to run without one";
        return false;
    }
    renderer_->checkGlErrorsEveryFrame(commandLine_.glCheck);
    if (commandLine_.msaaSamples) renderer_->setAntiAliasing(*commandLine_.msaaSamples);
    renderer_->renderScale().fix(chosenRenderScale());
    pointer_ = std::make_unique<sl::PointerInput>(renderer_->window(), *uiInput_);
    desktopDrive_ = std::make_unique<sl::DesktopDriveInput>(renderer_->window());
    backKey_ = std::make_unique<sl::BackKey>(renderer_->window(), *uiInput_);
    frameCommits_->saveWhenSuspended();
#ifdef __EMSCRIPTEN__
    sl::PageLifecycle::watch(renderer_->window());
#endif
    keepAwake_ = std::make_unique<DrivingKeepsAwake>(*engine_);
    // Pulses follow the effects switch, as the effects' sounds do.
    haptics_ = sl::Haptics(sl::Haptics::forThisDevice());
    haptics_.setGate([] { return Controls::isFX; });
    sl::Haptics::use(&haptics_);
    return true;
}

// The flag's choice, else the setting's: a build for slow phones can fix it there.
std::optional<double> GameApp::chosenRenderScale() const {
    std::optional<double> fixed;
    const std::string choice = commandLine_.renderScale.value_or(sl::Settings::global().text("render.scale", "auto"));
    if (!sl::RenderScaleController::parse(choice, fixed))
        sl::DebugLog::error("setting \"render.scale\": takes \"auto\" or a scale from 0.5 to 1; the scale stays automatic");
    return fixed;
}

// Connected before any scene, so the sound is held before the game hears of an
// interruption: a pause it makes then is silent, click and all.
void GameApp::holdSoundWhileInterrupted() {
    interruptionHook_ = engine_->interruptions().connect([](bool interrupted) { sl::AudioMixer::setPaused(interrupted); });
}

void GameApp::openAudioAfterFirstFrame(const std::string& assets) {
    audio_ = sl::AudioDevice::openLater(assets);
    audioHook_ = engine_->phase(sl::FramePhase::EndOfFrame).connect([this](double) {
        audioHook_.disconnect();
        audio_->finishOpening();
    });
}

int GameApp::run() {
    TerminationSignals::catchFromNowOn();
    std::string error;
    if (!setUp(error)) {
        std::cerr << "stuntline: " << error << "\n";
        return 1;
    }
#ifdef __EMSCRIPTEN__
    WebConsole::offer(*this);
#endif
    return commandLine_.console ? runConsole() : runRealTime();
}

std::unique_ptr<sl::Console> GameApp::makeConsole(std::ostream& out) {
    auto console = std::make_unique<sl::Console>(*engine_, out);
    for (const sl::CommandLayer& layer :
         {sl::StoreCommands::layer(), sl::DeviceCommands::layer(), sl::MixerCommands::layer(),
          sl::AnalyticsEvents::layer(), sl::SdkAnalyticsEvents::layer(), sl::ButtonCommands::layer(),
          sl::UiCommands::layer(uiInput_.get()), sl::TweenCommands::layer(), sl::RenderCommands::layer(),
          sl::TouchCommands::layer(uiInput_.get()), sl::WindowEventCommands::layer(), sl::PhysicsCommands::layer(),
          sl::VehicleCommands::layer(), sl::AdCommands::layer(), sl::ReviewCommands::layer(), GameCommands::layer(),
          AudioCommands::layer(audio_)})
        console->install(layer);
    return console;
}

// The console waits on its input, so a termination signal cannot end its loop: the
// signal's thread waits for the writer itself, then ends the process.
int GameApp::runConsole() {
    TerminationSignals::onReceived([this] {
        store_->flushFromOtherThread();
        std::fflush(nullptr);
        std::_Exit(0);
    });
    return console_->run(std::cin);
}

int GameApp::runRealTime() {
    const auto running = [this] { return !engine_->quitRequested() && !TerminationSignals::received(); };
    if (commandLine_.headless) {
        while (running()) engine_->runFrame(engine_->frameSeconds());
        return 0;
    }
    sl::FrameLoop::run(*engine_, renderer_.get(), running);
    return 0;
}
