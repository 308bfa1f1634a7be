#pragma once
// Sets the game up (engine, progress store, services) and runs it: under the
// automation console, headless as fast as it goes, or in real time.
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>

#include "CommandLine.h"
#include "DrivingKeepsAwake.h"
#include "FrameCommits.h"
#include "device/Haptics.h"

namespace sl {
class AudioDevice;
class BackKey;
class Console;
class DesktopDriveInput;
class Engine;
class PointerInput;
class ProgressStore;
class Renderer;
class UiInput;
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
    // An automation console with every command, writing to out (the browser page's
    // console makes one on demand; --console's writes to standard output).
    std::unique_ptr<sl::Console> makeConsole(std::ostream& out);

private:
    std::string findAssets(std::string& error) const;
    void openStore();
    void startLoadingTheGlDriver();
    bool openWindow(std::string& error);
    std::optional<double> chosenRenderScale() const;
    void openAudioAfterFirstFrame(const std::string& assets);
    void holdSoundWhileInterrupted();
    int runConsole();
    int runRealTime();

    CommandLine commandLine_;
    std::unique_ptr<sl::Engine> engine_;
    std::unique_ptr<sl::Console> console_;  // with --console: made first, so it sees every set-up line
    std::unique_ptr<sl::ProgressStore> store_;
    std::unique_ptr<FrameCommits> frameCommits_;  // needs the engine and the store
    std::unique_ptr<sl::UiInput> uiInput_;
    std::unique_ptr<sl::Renderer> renderer_;  // none when headless
    std::unique_ptr<sl::AudioDevice> audio_;  // none when headless; silent without a sound card
    std::unique_ptr<sl::PointerInput> pointer_;
    std::unique_ptr<sl::DesktopDriveInput> desktopDrive_;
    std::unique_ptr<sl::BackKey> backKey_;
    std::unique_ptr<DrivingKeepsAwake> keepAwake_;  // with a window
    sl::Haptics haptics_;
    sl::Connection audioHook_;
    sl::Connection interruptionHook_;
};
