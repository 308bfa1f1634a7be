// The vehicle package's console commands, through the real console.
#include <memory>
#include <sstream>

#include "ConsoleTranscript.h"
#include "VehicleFixture.h"
#include "vehicle/ChaseCamera.h"
#include "vehicle/VehicleCommands.h"

namespace sl::test {

namespace {

class VehicleCommandsTest : public VehicleFixture {
protected:
    void SetUp() override {
        // The scene is open before the console is built, so each test starts with a loaded track
        // and the car in it.
        open("Track");
        console_ = std::make_unique<ConsoleTranscript>(engine);
        console_->install(VehicleCommands::layer());
    }
    std::string answer(const std::string& line) { return console_->answer(line); }

    // Belongs to the derived class, so it is destroyed before the engine in the base fixture that
    // it was built on.
    std::unique_ptr<ConsoleTranscript> console_;
};

}  // namespace

TEST_F(VehicleCommandsTest, DriveHoldsUntilTheFinishIsReached) {
    EXPECT_EQ(answer("drive 1 0 0"), "ok");
    EXPECT_EQ(answer("frames 300"), "ok");
    // The index operator adds a zero for a name not yet seen, so no event at all reads as 0. The
    // second check comes after 720 frames under the same single drive command.
    EXPECT_EQ(log("/Finish").entered["Car"], 0);
    EXPECT_EQ(answer("frames 420"), "ok");
    EXPECT_EQ(log("/Finish").entered["Car"], 1);
    EXPECT_EQ(answer("drive 0 0 1"), "ok");
    EXPECT_EQ(answer("frames 300"), "ok");
    EXPECT_LT(std::fabs(car().speedKmh()), 1);
}

TEST_F(VehicleCommandsTest, DriveRefusesWhatIsOutOfRange) {
    // One line each for a value above the range, one below it, one that is not a number, and a
    // missing argument.
    for (const char* line : {"drive 1.5 0 0", "drive 0 -2 0", "drive 0 0 x", "drive 1 0"}) {
        SCOPED_TRACE(line);
        // Searching backwards from position 0 can match only at the start, so this tests the
        // reply's prefix whatever reason follows it.
        EXPECT_EQ(answer(line).rfind("err drive", 0), 0u);
    }
    // A refused line must not apply its valid values either: after all four the combined input
    // still equals the default.
    EXPECT_EQ(DriveInput::combined(), DriveValues{});
    EXPECT_EQ(answer("drive 0 0 1.5"), "err drive: BRAKE must be a number from -1 to 1, not 1.5");
}

TEST_F(VehicleCommandsTest, GetChaseAndEngine) {
    EXPECT_EQ(answer("get chase /MainCam"), "ok 6 3 on");
    ChaseCamera& chase = *object("/MainCam").getComponent<ChaseCamera>();
    // Changing the height and the enabled flag shows which part of the reply each one feeds: 3
    // becomes 1.5 and on becomes off, while the 6 stays.
    chase.setHeight(1.5f);
    chase.setEnabled(false);
    EXPECT_EQ(answer("get chase /MainCam"), "ok 6 1.5 off");
    EXPECT_EQ(answer("get chase /Car"), "err get chase: /Car has no ChaseCamera");

    EXPECT_EQ(answer("get engine /Car"), "ok on");
    EXPECT_EQ(answer("call CarController.toggleEngine"), "ok");
    EXPECT_EQ(answer("get engine /Car"), "ok off");
    EXPECT_EQ(answer("get engine /MainCam"), "err get engine: /MainCam has no CarController");
}

TEST_F(VehicleCommandsTest, SteeringRoundTrips) {
    EXPECT_EQ(answer("get steering"), "ok buttons");
    // Buttons is the starting mode and comes last here, so every step of the loop is a real
    // change.
    for (const char* mode : {"tilt", "wheel", "both", "buttons"}) {
        SCOPED_TRACE(mode);
        EXPECT_EQ(answer(std::string("set steering ") + mode), "ok");
        EXPECT_EQ(answer("get steering"), std::string("ok ") + mode);
    }
    EXPECT_EQ(answer("set steering wheel"), "ok");
    EXPECT_TRUE(SteeringSettings::wheel());
    EXPECT_FALSE(SteeringSettings::tilt());
    EXPECT_EQ(answer("set steering sideways"),
              "err set steering: the steering must be buttons, tilt, wheel or both, not sideways");
    EXPECT_EQ(answer("get steering"), "ok wheel");
}

TEST_F(VehicleCommandsTest, TiltReadingsAndTheirCalibration) {
    EXPECT_EQ(answer("set tilt 0.25"), "ok");
    EXPECT_EQ(answer("get tilt"), "ok 0.25");
    // Takes the current reading as the rest position, which is why the next line reads 0.25.
    TiltInput::calibrate();
    EXPECT_EQ(answer("get tilt-rest"), "ok 0.25");
    // Accepted although it reads back as 1, while 2.5 below is refused: the command takes a wider
    // range than the steering uses.
    EXPECT_EQ(answer("set tilt 1.75"), "ok");
    EXPECT_EQ(answer("get tilt"), "ok 1") << "steering reads a full lock at most";
    for (const char* line : {"set tilt 2.5", "set tilt x", "set tilt"}) {
        SCOPED_TRACE(line);
        EXPECT_EQ(answer(line).rfind("err set tilt", 0), 0u);
    }
    EXPECT_EQ(answer("get tilt"), "ok 1") << "a refused reading changes nothing";
}

}  // namespace sl::test
