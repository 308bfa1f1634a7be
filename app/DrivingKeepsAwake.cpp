/*
 * Sends the wanted screen state again at every frame's end, remembering none itself.
 */
#include "DrivingKeepsAwake.h"

#include "GamePlay.h"
#include "core/Engine.h"
#include "device/ScreenAwake.h"

DrivingKeepsAwake::DrivingKeepsAwake(sl::Engine& engine) : engine_(engine) {
    hook_ = engine_.phase(sl::FramePhase::EndOfFrame).connect([](double) {
        const GamePlay* level = GamePlay::instance.get();
        sl::ScreenAwake::keep(level && level->drivingOn());
    });
}

DrivingKeepsAwake::~DrivingKeepsAwake() {
    // Hook first: a later frame end could ask for the screen again.
    hook_.disconnect();
    sl::ScreenAwake::keep(false);
}
