#pragma once
// Every vehicle of the game, as the level scene builds it, on a flat field beside a
// safety rail, put through the manoeuvres that tell whether its handling suits the
// courses: flat out, a short tap of steering, thrown on its side, a crooked landing,
// a landing with the wheel held, and a run along the rail at top speed. Each one
// starts from a fresh load of the field. The handling tests and the handling probe
// (bench/vehicle) read the same figures.
#include <memory>
#include <string>

namespace sl {
class Engine;
class GameObject;
}

namespace sl::test {

struct TopSpeedRun {
    float topKmh = 0;
    float secondsTo100 = -1;  // -1: never reached
};
// Heading change in degrees while the finger is on the arrow and after it lifts.
struct TapTurn {
    float duringDegrees = 0;
    float afterDegrees = 0;
};
// From a bad start back on four wheels and upright: -1 when it never got there.
struct Recovery {
    float seconds = -1;
    float metresOnItsSide = 0;  // travelled while tipped more than 60 degrees
    float worstTiltDegrees = 0;
};
struct LandingSpin {
    float degrees = 0;  // yaw in the 0.45 s after the first wheel touched
    float touchSeconds = -1;
};
struct RailRun {
    float worstRollDegrees = 0;
    float highestClimbMetres = 0;  // the car's lowest point above the field, at worst
    bool crossed = false;          // ended up beyond the rail
    float headingDegrees = 0;      // at the end, from straight along the rail
    float endKmh = 0;
};

class ProvingGround {
public:
    explicit ProvingGround(const std::string& sceneFolder);
    ~ProvingGround();

    TopSpeedRun flatOut(int vehicle, float seconds = 40);
    TapTurn tap(int vehicle, float kmh = 83, float tapSeconds = 0.3f);
    Recovery thrownOnItsSide(int vehicle, float kmh = 70);
    Recovery crookedLanding(int vehicle);
    LandingSpin landingWithWheelHeld(int vehicle);
    RailRun alongTheRail(int vehicle, float kmh = -1);  // -1: the car's top speed

private:
    GameObject& takeOut(int vehicle);
    void frames(int n);
    float frameSeconds() const;
    void cruise(GameObject& car, float kmh);

    std::unique_ptr<Engine> engine_;
};

}  // namespace sl::test
