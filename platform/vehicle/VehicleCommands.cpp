/*
 * Turns console commands into reads and writes of the vehicle package's state. The table in
 * layer() ties each command's words to its usage text, its argument counts and a handler, and the
 * handlers read their arguments by position without counting them. Those that change something
 * return an empty string, the rest return their answer as text. Steering and tilt belong to the
 * current engine, so these commands need one running.
 */
#include "vehicle/VehicleCommands.h"

#include <string>

#include "automation/ArgumentParser.h"
#include "automation/CommandCall.h"
#include "automation/CommandError.h"
#include "automation/CommandLayer.h"
#include "core/GameObject.h"
#include "core/Value.h"
#include "vehicle/CarController.h"
#include "vehicle/ChaseCamera.h"
#include "vehicle/DriveInput.h"
#include "vehicle/SteeringSettings.h"
#include "vehicle/TiltInput.h"

namespace sl {

namespace {

std::string drive(CommandCall& c) {
    DriveValues v;
    v.throttle = float(ArgumentParser::number(c.arg(0), "THROTTLE", -1, 1));
    v.steer = float(ArgumentParser::number(c.arg(1), "STEER", -1, 1));
    v.brake = float(ArgumentParser::number(c.arg(2), "BRAKE", -1, 1));
    // Handed over only once all three numbers are parsed, so a parse that throws leaves the
    // earlier input in place.
    DriveInput::set(DriveSource::Console, v);
    return "";
}

std::string chase(CommandCall& c) {
    GameObject& o = c.references().object(c.arg(0));
    const ChaseCamera* cam = o.getComponent<ChaseCamera>();
    if (!cam) throw CommandError(o.path() + " has no ChaseCamera");
    return formatFloat(cam->distance()) + " " + formatFloat(cam->height()) + (cam->enabled() ? " on" : " off");
}

std::string engine(CommandCall& c) {
    GameObject& o = c.references().object(c.arg(0));
    const CarController* car = o.getComponent<CarController>();
    if (!car) throw CommandError(o.path() + " has no CarController");
    return car->engineOn() ? "on" : "off";
}

std::string steering(CommandCall&) {
    const bool tilt = SteeringSettings::tilt(), wheel = SteeringSettings::wheel();
    return tilt && wheel ? "both" : tilt ? "tilt" : wheel ? "wheel" : "buttons";
}

std::string setSteering(CommandCall& c) {
    const Token& word = c.arg(0);
    const std::string& mode = word.text;
    // A quoted word is refused even when it spells a mode. The check comes before either setter,
    // so a refused word changes neither setting.
    if (word.quoted || (mode != "buttons" && mode != "tilt" && mode != "wheel" && mode != "both"))
        throw CommandError("the steering must be buttons, tilt, wheel or both, not " + ArgumentParser::shown(word));
    // Both settings are written each time, so the new mode replaces the old: "tilt" after "wheel"
    // gives tilt on, wheel off.
    SteeringSettings::setTilt(mode == "tilt" || mode == "both");
    SteeringSettings::setWheel(mode == "wheel" || mode == "both");
    return "";
}

// As the accelerometer reports it; what steering makes of it is `get tilt`.
std::string setTilt(CommandCall& c) {
    TiltInput::set(float(ArgumentParser::number(c.arg(0), "READING", -2, 2)));
    return "";
}

std::string tilt(CommandCall&) { return formatFloat(TiltInput::value()); }
std::string tiltRest(CommandCall&) { return formatFloat(TiltInput::rest()); }

}  // namespace

CommandLayer VehicleCommands::layer() {
    return {"vehicle package",
            {
                {"drive", {"drive THROTTLE STEER BRAKE", 3, 3, drive}},
                {"get chase", {"get chase OBJ", 1, 1, chase}},
                {"get engine", {"get engine OBJ", 1, 1, engine}},
                {"get steering", {"get steering", 0, 0, steering}},
                {"set steering", {"set steering buttons|tilt|wheel|both", 1, 1, setSteering}},
                {"set tilt", {"set tilt READING", 1, 1, setTilt}},
                {"get tilt", {"get tilt", 0, 0, tilt}},
                {"get tilt-rest", {"get tilt-rest", 0, 0, tiltRest}},
            },
            {}};
}

}  // namespace sl
