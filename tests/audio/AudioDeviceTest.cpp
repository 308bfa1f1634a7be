// The sound output against SDL's dummy driver, which consumes samples in real time
// like a sound card would, so sounds end and loops come round.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <SDL_mixer.h>
#include <unistd.h>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>
#include <functional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "audio/AudioDevice.h"
#include "audio/AudioMixer.h"
#include "audio/AudioSource.h"
#include "audio/ClipCache.h"
#include "core/DebugLog.h"
#include "core/Engine.h"
#include "core/GameObject.h"
#include "core/Scene.h"
#include "core/SceneLoader.h"
#include "core/World.h"

namespace sl {
namespace {

using namespace std::chrono_literals;

// Every clip an AudioSource in the game's scenes names, plus the clips the game
// code plays by name (fields ending in "Clip").
void collectClips(const nlohmann::json& node, std::set<std::string>& clips) {
    if (node.is_object()) {
        // value() gives "" for an object without a "class" key, so other JSON objects simply fall
        // through to the recursion. It throws on anything that is not an object, which is why
        // is_object() is tested first.
        if (node.value("class", "") == "AudioSource" && node.contains("fields") && node["fields"].contains("clip"))
            clips.insert(node["fields"]["clip"].get<std::string>());
        for (auto& [key, value] : node.items()) {
            // The length test leaves out a key that is just "Clip", while "winClip", with its
            // seven characters, counts. The recursion below then goes into nested objects and
            // arrays; a string or number ends it, as neither branch takes it.
            if (value.is_string() && key.size() > 4 && key.ends_with("Clip")) clips.insert(value.get<std::string>());
            collectClips(value, clips);
        }
    } else if (node.is_array()) {
        for (auto& item : node) collectClips(item, clips);
    }
}

std::set<std::string> clipsTheGameNames() {
    // These six are looked for whether or not a scene mentions them. The set drops duplicates, so
    // a clip named by several scenes is returned once.
    std::set<std::string> clips = {"ui/click", "music/loop", "engine/idle", "engine/low", "engine/mid", "engine/high"};
    for (auto& entry : std::filesystem::directory_iterator(SL_GAME_ASSETS "/Scenes")) {
        if (entry.path().extension() != ".json") continue;
        std::ifstream in(entry.path());
        // Malformed JSON makes parse() throw, which fails the calling test instead of leaving that
        // scene's clips out unnoticed.
        collectClips(nlohmann::json::parse(in), clips);
    }
    return clips;
}

// Holds one engine and one output for each test and gathers the log lines that are not Info, so a
// test can check both what plays and what was reported.
class AudioDeviceTest : public ::testing::Test {
protected:
    AudioDeviceTest() : engine({SL_AUDIO_SCENES, true}) {
        // The environment outlives a test, and some tests below name another driver. Overwriting
        // the value here lets every test start from the dummy driver, before any output is opened.
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        // The callback holds this and writes to messages, so it has to be disconnected before the
        // fixture's members go.
        logId_ = DebugLog::lines().connect([this](LogLevel level, const std::string& text) {
            if (level != LogLevel::Info) messages.push_back(text);
        });
    }
    ~AudioDeviceTest() override {
        // Volume and pause are set through static calls rather than on this fixture, so a test
        // that left them changed would hand them on to the next one.
        AudioMixer::setMasterVolume(1);
        AudioMixer::setPaused(false);
        logId_.disconnect();
    }

    // Opens the device first, as the app does, so playOnAwake sources are heard.
    void openScene() {
        device = AudioDevice::open(SL_GAME_ASSETS);
        std::string error;
        auto scene = SceneLoader::load(SL_AUDIO_SCENES "/Sounds.json", "Sounds", error);
        // ASSERT_TRUE returns from the function it stands in, so this helper has to return void.
        ASSERT_TRUE(scene) << error;
        engine.activateScene(std::move(scene));
        // By the end of this frame the sources marked playOnAwake have been started, so a test can
        // check the music right after openScene().
        engine.runFrame(engine.frameSeconds());
    }

    AudioSource& source(const std::string& path) {
        GameObject* object = World::find(path);
        // A wrong path throws, which the test framework reports as a failure carrying this text.
        // The object found must have an AudioSource, as the result is a reference and cannot be
        // null.
        if (!object) throw std::runtime_error("no object " + path);
        return *object->getComponent<AudioSource>();
    }

    // Looks for a part of a message, so tests need not repeat whole log lines. Info lines are not
    // kept and cannot be found here.
    bool logged(const std::string& part) const {
        for (auto& m : messages)
            if (m.find(part) != std::string::npos) return true;
        return false;
    }

    Engine engine;
    // Null until a test opens an output. Members are destroyed in reverse order, so the output
    // goes before the engine whose sources it plays.
    std::unique_ptr<AudioDevice> device;
    std::vector<std::string> messages;

private:
    sl::Connection logId_;
};

TEST_F(AudioDeviceTest, OpensTheDummyDriverAndLoadsEveryClipTheGameNames) {
    device = AudioDevice::open(SL_GAME_ASSETS);
    ASSERT_FALSE(device->isSilent());
    EXPECT_EQ(device->driver(), "dummy");
    const auto clips = clipsTheGameNames();
    // "sfx/coin" is not among the six fixed names, so it can only come from a scene file. Without
    // this check a collector that found nothing would still pass.
    EXPECT_TRUE(clips.count("sfx/coin")) << "the scenes name their clips";
    for (auto& clip : clips) EXPECT_TRUE(device->preload(clip)) << clip;
    // The message after << is evaluated only when the check fails, and then messages has a first
    // element for front() to return.
    EXPECT_TRUE(messages.empty()) << messages.front();
}

#if defined(__GLIBC__)
// A clip converted to the output's format holds its samples and not the converter's
// larger working buffer.
TEST_F(AudioDeviceTest, ALoadedClipHoldsNoMoreThanItsSamples) {
    // The output is opened before the cache loads anything, because clips are converted to the
    // format of the open output.
    device = AudioDevice::open(SL_GAME_ASSETS);
    ASSERT_FALSE(device->isSilent());
    ClipCache clips(SL_GAME_ASSETS);
    for (const char* clip : {"engine/idle", "sfx/win", "ui/click"}) {
        const Mix_Chunk* chunk = clips.get(clip);
        ASSERT_TRUE(chunk) << clip;
        EXPECT_GT(chunk->alen, 0u) << clip;
        // malloc_usable_size() tells how large the block really is, and alen how many bytes of
        // samples it holds. The 4096 bytes leave room for the allocator's rounding: a clip of
        // 40,000 bytes may sit in a block of up to 44,095.
        EXPECT_LT(malloc_usable_size(chunk->abuf), size_t(chunk->alen) + 4096) << clip;
    }
}
#endif

TEST_F(AudioDeviceTest, MusicPlaysOnAwakeAndSwitchingItOffSilencesIt) {
    openScene();
    AudioSource& music = source("/Music");
    EXPECT_TRUE(device->isPlaying(music));
    music.setEnabled(false);
    EXPECT_FALSE(device->isPlaying(music)) << "at once, not at the next frame";
    // No play() and no frame follow: switching the source back on is enough to start its music
    // again.
    music.setEnabled(true);
    EXPECT_TRUE(device->isPlaying(music));
}

TEST_F(AudioDeviceTest, LoopingSourcesComeRoundWhileOneShotsEnd) {
    openScene();
    AudioSource& ticker = source("/Ticker");  // a 40 ms click on loop
    AudioSource& effects = source("/Effects");
    ticker.play();
    ticker.playOneShot("ui/click");
    // 300 ms hold seven full passes of the 40 ms click. Played once, both the clip and the
    // one-shot would normally be over by now, so what is still playing is the loop.
    std::this_thread::sleep_for(300ms);
    EXPECT_TRUE(device->isPlaying(ticker)) << "the looping clip";
    ticker.stop();
    EXPECT_FALSE(device->isPlaying(ticker));

    effects.playOneShot("ui/click");
    // The mixer's thread may lag on a loaded machine: the click must end, not end on cue.
    const auto deadline = std::chrono::steady_clock::now() + 5s;
    while (device->isPlaying(effects) && std::chrono::steady_clock::now() < deadline) std::this_thread::sleep_for(20ms);
    // The wait above polls every 20 ms and gives up after 5 s, so a click that ends early costs
    // little time and one that never ends fails here instead of hanging the test.
    EXPECT_FALSE(device->isPlaying(effects)) << "a one-shot plays once";
}

TEST_F(AudioDeviceTest, DisablingASourceStopsItsOneShotsToo) {
    openScene();
    AudioSource& effects = source("/Effects");
    // The source now has two sounds, its own clip and a one-shot. isPlaying() counts either, so it
    // turns false below only if both have stopped.
    effects.play();
    effects.playOneShot("sfx/win");
    ASSERT_TRUE(device->isPlaying(effects));
    effects.setEnabled(false);
    EXPECT_FALSE(device->isPlaying(effects));
    effects.play();
    EXPECT_FALSE(device->isPlaying(effects)) << "a switched-off source stays silent";
}

TEST_F(AudioDeviceTest, SourceVolumeTimesMasterVolumeAppliesAtOnce) {
    openScene();
    AudioSource& effects = source("/Effects");  // volume 0.5
    AudioSource& music = source("/Music");      // volume 1
    // Started before the master volume changes, so the cases below test a sound that is already
    // playing and not only new ones.
    effects.play();
    struct Case {
        float master;
        int effects, music;
    };
    // SDL_mixer's full volume is 128, so the effects give 0.5 × 1 × 128 = 64 and, at master 0.5,
    // 0.5 × 0.5 × 128 = 32. The first case comes again after the zero to show that muted sounds
    // regain their level.
    for (const Case& c : {Case{1, 64, 128}, Case{0.5f, 32, 64}, Case{0, 0, 0}, Case{1, 64, 128}}) {
        AudioMixer::setMasterVolume(c.master);
        EXPECT_EQ(device->mixVolume(effects), c.effects) << "master " << c.master;
        EXPECT_EQ(device->mixVolume(music), c.music) << "master " << c.master;
    }
    // 0.25 × 0.5 × 128 = 16 is expected below.
    AudioMixer::setMasterVolume(0.25f);
    effects.playOneShot("sfx/win");
    EXPECT_EQ(device->mixVolume(effects), 16) << "a new sound starts at the current master volume";
}

TEST_F(AudioDeviceTest, AVolumeChangeReachesTheSourcesOwnSoundAtOnceButNotItsOneShots) {
    openScene();
    AudioSource& ticker = source("/Ticker");  // its loop, as an engine or a crossfade changes it every frame
    AudioSource& effects = source("/Effects");
    ticker.play();
    effects.playOneShot("sfx/win");  // volume 0.5: mixed at 64
    // The master volume reaches one-shots too: the one above goes from 64 to 0.5 × 0.5 × 128 = 32.
    AudioMixer::setMasterVolume(0.5f);
    struct Case {
        float set;
        int mixed;  // at master volume 0.5
    };
    // Volumes are held to the range 0 to 1: 2 mixes like 1, at 1 × 0.5 × 128 = 64, and -1 like 0.
    // At volume 0 the loop is still playing, so a later rise makes it heard again.
    for (const Case& c : {Case{1, 64}, Case{0.25f, 16}, Case{0, 0}, Case{2, 64}, Case{-1, 0}, Case{0.5f, 32}}) {
        ticker.setVolume(c.set);
        EXPECT_TRUE(device->isPlaying(ticker)) << "a change of volume does not restart or stop it";
        EXPECT_EQ(device->mixVolume(ticker), c.mixed) << "volume " << c.set;
    }
    // volume() gives the source's own setting, without the master volume in it.
    EXPECT_EQ(ticker.volume(), 0.5f);
    // Were this applied to the one-shot, it would be mixed at 1 × 0.5 × 128 = 64 instead of 32.
    effects.setVolume(1);
    EXPECT_EQ(device->mixVolume(effects), 32) << "a one-shot keeps the level it started at";
}

TEST_F(AudioDeviceTest, AMissingOrBadClipIsReportedByNameAndPlaysNothing) {
    openScene();
    AudioSource& missing = source("/Missing");
    missing.play();
    EXPECT_FALSE(device->isPlaying(missing));
    EXPECT_TRUE(logged("sfx/not-there"));
    // The count is taken after the first report, so any further message from the second play()
    // would show.
    const size_t reported = messages.size();
    missing.play();
    EXPECT_EQ(messages.size(), reported) << "reported once, not at every play";

    // A name that climbs out of the assets folder gets a message of its own, different from that
    // for a clip that is not there.
    missing.playOneShot("../../../etc/passwd");
    EXPECT_FALSE(device->isPlaying(missing));
    EXPECT_TRUE(logged("bad clip name \"../../../etc/passwd\""));
}

// The music is read from its file as it plays, on the mixer's thread: only a regular
// file that decodes is taken, and a FIFO in its place never holds the game.
TEST_F(AudioDeviceTest, AStreamIsTakenOnlyFromARegularFileThatDecodes) {
    device = AudioDevice::open(SL_GAME_ASSETS);
    ASSERT_FALSE(device->isSilent());
    // The process id keeps test runs going on side by side out of each other's folder.
    const std::filesystem::path root = std::filesystem::temp_directory_path() / ("sl-stream-" + std::to_string(::getpid()));
    // A small assets folder in the layout the cache expects: "music/loop" is looked for at
    // Sounds/music/loop.ogg under the root.
    std::filesystem::create_directories(root / "Sounds/music");
    const std::filesystem::path loop = root / "Sounds/music/loop.ogg";
    struct Case {
        const char* what;
        std::function<void()> make;
        bool streams;
    };
    // Opening a FIFO for reading normally waits for a writer, and none ever comes here, so a plain
    // open would hang the test. The folder has the right name but is no regular file either.
    const Case cases[] = {
        {"the game's music", [&] { std::filesystem::copy_file(SL_GAME_ASSETS "/Sounds/music/loop.ogg", loop); }, true},
        {"not Ogg", [&] { std::ofstream(loop) << "not a sound at all"; }, false},
        {"a FIFO", [&] { ASSERT_EQ(::mkfifo(loop.c_str(), 0600), 0); }, false},
        {"a folder", [&] { std::filesystem::create_directory(loop); }, false},
    };
    for (const Case& c : cases) {
        // remove() takes a file, a FIFO or an empty folder, and does nothing when the path is not
        // there, as in the first round. The path must be free, since copy_file(), mkfifo() and
        // create_directory() all expect to make it anew.
        std::filesystem::remove(loop);
        c.make();
        messages.clear();
        // A new cache for each case, so nothing remembered about the previous file at this path
        // can decide the result.
        ClipCache clips(root.string());
        EXPECT_EQ(clips.stream("music/loop") != nullptr, c.streams) << c.what;
        EXPECT_EQ(logged("cannot stream clip \"music/loop\""), !c.streams) << c.what;
    }
    std::filesystem::remove_all(root);
}

TEST_F(AudioDeviceTest, AFailingDriverFallsBackToTheFallbackDriver) {
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    // No fallback is named, and the checks below show that the default one is "dummy".
    device = AudioDevice::open(SL_GAME_ASSETS);
    EXPECT_FALSE(device->isSilent());
    EXPECT_EQ(device->driver(), "dummy");
    EXPECT_TRUE(logged("trying the dummy driver"));
}

TEST_F(AudioDeviceTest, WithoutAnyUsableDriverTheGameGoesOnSilently) {
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    device = AudioDevice::open(SL_GAME_ASSETS, "no-such-fallback");
    // A failed open still gives an object, so callers can go on using it without a null check.
    ASSERT_TRUE(device);
    EXPECT_TRUE(device->isSilent());
    EXPECT_TRUE(logged("without sound"));
    EXPECT_FALSE(device->preload("sfx/coin"));

    // The scene is loaded here step by step because openScene() would open an output of its own,
    // with the default fallback, in place of the silent one.
    std::string error;
    auto scene = SceneLoader::load(SL_AUDIO_SCENES "/Sounds.json", "Sounds", error);
    ASSERT_TRUE(scene) << error;
    engine.activateScene(std::move(scene));
    engine.runFrame(engine.frameSeconds());
    source("/Effects").play();
    EXPECT_FALSE(device->isPlaying(source("/Effects")));
    EXPECT_FALSE(device->isPlaying(source("/Music")));
}

// The app opens the output only after its first picture: what the scene asked for
// in between is heard then, except what was stopped meanwhile.
TEST_F(AudioDeviceTest, SoundsAskedForBeforeTheOutputOpensPlayOnceItDoes) {
    // Nothing is opened yet. Until finishOpening() the device only remembers what the sources ask
    // for.
    device = AudioDevice::openLater(SL_GAME_ASSETS);
    EXPECT_TRUE(device->isWaiting());
    std::string error;
    auto scene = SceneLoader::load(SL_AUDIO_SCENES "/Sounds.json", "Sounds", error);
    ASSERT_TRUE(scene) << error;
    engine.activateScene(std::move(scene));
    engine.runFrame(engine.frameSeconds());  // the music plays on awake
    AudioSource& music = source("/Music");
    AudioSource& effects = source("/Effects");  // volume 0.5
    AudioSource& ticker = source("/Ticker");
    effects.playOneShot("sfx/win");
    effects.setVolume(1);  // the one-shot keeps the level it was asked for at
    ticker.play();
    ticker.stop();
    EXPECT_FALSE(device->isPlaying(music)) << "nothing is heard before the output opens";

    // Starts what is still wanted: the music and the one-shot, but not the ticker, whose stop()
    // took its request back.
    device->finishOpening();
    EXPECT_FALSE(device->isWaiting());
    EXPECT_EQ(device->driver(), "dummy");
    EXPECT_TRUE(device->isPlaying(music));
    EXPECT_EQ(device->mixVolume(music), 128);
    EXPECT_TRUE(device->isPlaying(effects));
    // 0.5 × 128 = 64, from the volume at the time of the request; the later setVolume(1) would
    // have given 128.
    EXPECT_EQ(device->mixVolume(effects), 64);
    EXPECT_FALSE(device->isPlaying(ticker)) << "stopped before the output opened";
    music.stop();
    EXPECT_FALSE(device->isPlaying(music));
}

TEST_F(AudioDeviceTest, AWaitingDeviceWithoutAnyDriverGoesSilentWhenItOpens) {
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    device = AudioDevice::openLater(SL_GAME_ASSETS, "no-such-fallback");
    std::string error;
    auto scene = SceneLoader::load(SL_AUDIO_SCENES "/Sounds.json", "Sounds", error);
    ASSERT_TRUE(scene) << error;
    engine.activateScene(std::move(scene));
    engine.runFrame(engine.frameSeconds());
    // The music asked for during the frame above is still pending here. With neither driver usable
    // it never becomes a playing sound, and play() afterwards does nothing.
    device->finishOpening();
    EXPECT_TRUE(device->isSilent());
    EXPECT_TRUE(logged("without sound"));
    source("/Effects").play();
    EXPECT_FALSE(device->isPlaying(source("/Music")));
}

// An interruption holds every sound: nothing is heard, nothing is lost, and the
// sounds play on from where they were once it is over.
TEST_F(AudioDeviceTest, PausedEverySoundHoldsUnheardAndPlaysOnAtTheResume) {
    openScene();
    AudioSource& music = source("/Music");
    AudioSource& effects = source("/Effects");  // volume 0.5
    AudioSource& ticker = source("/Ticker");    // loops
    ticker.play();
    effects.playOneShot("sfx/win");
    // The music from openScene(), the ticker's loop and the win jingle. soundCount() includes held
    // sounds, heardCount() leaves them out.
    ASSERT_EQ(device->soundCount(), 3);
    ASSERT_EQ(device->heardCount(), 3);

    AudioMixer::setPaused(true);
    EXPECT_EQ(device->soundCount(), 3) << "held, not stopped";
    EXPECT_EQ(device->heardCount(), 0);
    for (AudioSource* s : {&music, &effects, &ticker}) {
        EXPECT_TRUE(device->isPlaying(*s)) << s->gameObject()->path();
        EXPECT_FALSE(device->isHeard(*s)) << s->gameObject()->path();
    }
    // The driver goes on consuming samples in real time during the pause, so a sound that was
    // merely muted would move on towards its end.
    std::this_thread::sleep_for(300ms);
    EXPECT_TRUE(device->isPlaying(effects)) << "a held one-shot does not run out while paused";

    // Asked for while paused: the loop starts held, what would end is dropped.
    ticker.play();
    effects.playOneShot("ui/click");
    source("/Missing").playOneShot("sfx/coin");
    // Had the two one-shots been kept, the count would be 5.
    EXPECT_EQ(device->soundCount(), 3) << "the loop restarted in its place; the one-shots dropped";
    EXPECT_FALSE(device->isHeard(ticker));

    AudioMixer::setPaused(false);
    EXPECT_EQ(device->heardCount(), 3);
    for (AudioSource* s : {&music, &effects, &ticker}) EXPECT_TRUE(device->isHeard(*s)) << s->gameObject()->path();
    EXPECT_EQ(device->mixVolume(ticker), 128) << "the loop started while paused is heard at its own volume";
    EXPECT_EQ(device->mixVolume(effects), 64);
}

TEST_F(AudioDeviceTest, APauseBeforeTheOutputOpensHoldsTheMusicItStartsWith) {
    device = AudioDevice::openLater(SL_GAME_ASSETS);
    std::string error;
    auto scene = SceneLoader::load(SL_AUDIO_SCENES "/Sounds.json", "Sounds", error);
    ASSERT_TRUE(scene) << error;
    engine.activateScene(std::move(scene));
    engine.runFrame(engine.frameSeconds());  // the music plays on awake
    source("/Effects").playOneShot("sfx/win");
    // The pause is set while no output exists, so finishOpening() has to go by the current state
    // and cannot wait for a change to be told of. It starts the music held and drops the one-shot,
    // although that was asked for before the pause.
    AudioMixer::setPaused(true);
    device->finishOpening();
    AudioSource& music = source("/Music");
    EXPECT_TRUE(device->isPlaying(music));
    EXPECT_FALSE(device->isHeard(music));
    EXPECT_FALSE(device->isPlaying(source("/Effects"))) << "the one-shot's moment has gone";
    AudioMixer::setPaused(false);
    EXPECT_TRUE(device->isHeard(music));
    EXPECT_EQ(device->mixVolume(music), 128);
}

// SDL's disk driver writes the mixed samples to a file at the pace of a sound card:
// what a player would hear, sample by sample.
TEST_F(AudioDeviceTest, EverythingAtOnceStaysBelowFullScaleInStereo) {
    const std::string file = (std::filesystem::temp_directory_path() /
                              ("stuntline-mix-" + std::to_string(::getpid()) + ".raw")).string();
    // Both variables are set before openScene(), as SDL reads them when it opens the output. The
    // second names the file that the disk driver writes.
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
    openScene();
    // If the disk driver failed, the output would fall back to the dummy driver and no file would
    // be written, so the test stops here.
    ASSERT_EQ(device->driver(), "disk");
    EXPECT_EQ(device->outputChannels(), 2) << "stereo out";

    // The music (on awake), the engine at full revs in two loops, coins in a row and the win jingle.
    AudioSource& effects = source("/Effects");
    // This has to come before the one-shots, since they keep the level they start at.
    effects.setVolume(1);
    effects.playOneShot("engine/high");
    effects.playOneShot("engine/mid");
    effects.playOneShot("sfx/win");
    for (int coin = 0; coin < 4; ++coin) {
        effects.playOneShot("sfx/coin");
        std::this_thread::sleep_for(60ms);
    }
    std::this_thread::sleep_for(900ms);
    // The output must be closed before the file is read, or the last samples might not be in it
    // yet.
    device.reset();  // closes the file

    std::ifstream in(file, std::ios::binary);
    std::vector<int16_t> samples;
    // The file is read as bare 16-bit samples with no header. The loop ends at the first
    // incomplete read, so an odd byte at the end is ignored.
    for (int16_t s; in.read(reinterpret_cast<char*>(&s), sizeof s);) samples.push_back(s);
    std::filesystem::remove(file);
    // 44,100 samples are 22,050 stereo pairs, half a second at 44.1 kHz. The sleeps above add up
    // to 4 × 60 + 900 = 1140 ms, which leaves room for a slow start.
    ASSERT_GT(samples.size(), size_t(44100)) << "the driver wrote half a second of the mix";
    int peak = 0;
    size_t atFullScale = 0;
    for (int16_t s : samples) {
        // The absolute value is taken as an int, because that of -32768 is 32768 and does not fit
        // into 16 bits.
        peak = std::max(peak, std::abs(int(s)));
        // A mix that grows too loud is cut off at these two limits, so a sample lying on one of
        // them counts as clipped.
        atFullScale += (s == 32767 || s == -32768) ? 1 : 0;
    }
    EXPECT_EQ(atFullScale, 0u) << "clipped samples";
    // 32767 × 0.9 is 29490.3, so the peak may reach 29490. The lower bound is 32767 / 4 = 8191 in
    // whole numbers, so it must be at least 8192.
    EXPECT_LT(peak, 32767 * 0.9);
    EXPECT_GT(peak, 32767 / 4) << "the mix is heard, not muted";
}

}  // namespace
}  // namespace sl
