/*
 * Gives each console test its own engine, in-memory progress store, output string and console, so
 * tests do not see each other's changes. SetUp() puts shared static state back first, then loads
 * the scene and runs a frame, and creates the console last; tests expect no events from that load
 * in their output. A test then feeds lines through run() or one() and compares the answers.
 * TearDown() undoes the parts that reach outside the fixture.
 */
#pragma once
// A real engine with the test scene "Alpha" loaded and a console on it, writing to a
// string. run() gives the lines one batch of input produced.
#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "TestComponents.h"
#include "ads/AdCommands.h"
#include "analytics/Analytics.h"
#include "analytics/AnalyticsEvents.h"
#include "audio/MixerCommands.h"
#include "automation/Console.h"
#include "core/Application.h"
#include "core/Engine.h"
#include "core/SceneSwitcher.h"
#include "device/DeviceCommands.h"
#include "device/Network.h"
#include "physics/PhysicsCommands.h"
#include "render/RenderCommands.h"
#include "review/ReviewCommands.h"
#include "store/ProgressStore.h"
#include "store/Store.h"
#include "store/StoreCommands.h"
#include "tween/TweenCommands.h"
#include "ui/ButtonCommands.h"
#include "ui/UiCommands.h"
#include "vehicle/VehicleCommands.h"

namespace sl::test {

class ConsoleFixture : public ::testing::Test {
protected:
    void SetUp() override {
        // These settings are static and keep what an earlier test gave them, so they are set again
        // before the scene loads.
        Analytics::setOutputFile("");
        Network::setReachable(true);
        Marker::version = 3;
        Marker::motto = "hi";
        // Store is handed a plain pointer while store_ keeps the ownership, so TearDown() has to
        // take it back before store_ is destroyed.
        Store::use(store_.get());
        std::string error;
        ASSERT_TRUE(engine_.scenes().setBuildList(SL_AUTOMATION_SCENES, error)) << error;
        engine_.scenes().load("Alpha", true);
        engine_.runFrame(engine_.frameSeconds());
        console_ = std::make_unique<Console>(engine_, out_);
        // The layers below the UI's input; those above it are known by name only.
        for (const CommandLayer& layer : {StoreCommands::layer(), DeviceCommands::layer(), MixerCommands::layer(),
                                          AnalyticsEvents::layer(), ButtonCommands::layer()})
            console_->install(layer);
        for (const CommandLayer& layer :
             {UiCommands::layer(nullptr), PhysicsCommands::layer(), RenderCommands::layer(), VehicleCommands::layer(),
              TweenCommands::layer(), AdCommands::layer(), ReviewCommands::layer()})
            console_->reserve(layer);
    }
    void TearDown() override {
        console_.reset();
        Store::use(nullptr);
    }

    std::vector<std::string> run(const std::vector<std::string>& lines) {
        // out_ grows over the whole test. Remembering its length first lets run() return only what
        // these lines wrote, events included.
        const size_t from = out_.str().size();
        for (const auto& line : lines) console_->execute(line);
        std::vector<std::string> written;
        std::istringstream produced(out_.str().substr(from));
        for (std::string line; std::getline(produced, line);) written.push_back(line);
        return written;
    }
    std::string one(const std::string& line) {
        const auto written = run({line});
        // Any other number of lines gives a text such as "(2 lines)", which matches no real
        // answer, so the comparison fails and shows the count.
        return written.size() == 1 ? written[0] : "(" + std::to_string(written.size()) + " lines)";
    }

    std::unique_ptr<ProgressStore> store_ = ProgressStore::inMemory();
    Engine engine_{Engine::Options{"", true}};
    std::ostringstream out_;
    std::unique_ptr<Console> console_;
};

}  // namespace sl::test
