#pragma once
// A driver that is not a person: it follows a level's centre line through the
// console's `drive`, steering by pure pursuit towards a point ahead on the line and
// holding the speed the course advises there (the course builder slows those down in
// time for curves, narrow decks and jumps). Round a loop, where the line passes over
// itself, it keeps the wheels straight (the deck holds the car on its line) and the
// throttle on up to a little over the speed the loop is shaped for at its height.
#include <string>
#include <vector>

#include "ConsoleSession.h"

struct CentrePoint {
    double x, y, z;
    double speed;  // m/s the course advises here
    bool looped = false;  // round a loop: the road passes over itself, upside down at the top
};

using CentreLine = std::vector<CentrePoint>;

// Every level's centre line, from the file the course builder writes; level n at n - 1.
std::vector<CentreLine> loadCentreLines(const std::string& file);

// Seconds of driving the advised speeds ask for, start to end of the line.
double advisedSeconds(const CentreLine& line);

struct DriveResult {
    bool won = false;
    double seconds = 0;  // game time until the win panel came up (or the limit)
    std::string where;   // the car's position when it stopped
    std::string fellAt;  // where it was when a fail zone first caught it, or empty
};

// How a car steers, as its controller is configured: full lock narrows from
// `lockStanding` degrees at rest to `lockTop` at `topKmh`.
struct Steering {
    double lockStanding, lockTop, topKmh, wheelbase;
};

class Autopilot {
public:
    Autopilot(ConsoleSession& game, const CentreLine& line, std::string car = "/Vehicles/Car0");

    // Drives until the win panel shows or `limitSeconds` of game time have passed.
    DriveResult driveToFinish(double limitSeconds);

    // Drives `metres` to the right of the centre line (left when negative), as a driver
    // who strays would: into the rails, or at a rail's end.
    void holdLane(double metres) { lane_ = metres; }
    // Full throttle whatever the course advises: the car's own top speed.
    void flatOut() { flatOut_ = true; }
    // Holds `factor` times the advised speeds: above 1, a driver who takes every curve
    // and jump nearer the limit of grip than the course asks.
    void pace(double factor) { pace_ = factor; }
    // Steps in real time, paced as the windowed game is (`play-frames`, a window only),
    // instead of as fast as the game runs.
    void inRealTime() { stepCommand_ = "play-frames "; }

private:
    struct Pose {
        double x, y, z, yaw;  // yaw in degrees, 0 along +z, positive to the right
        double speedKmh;
    };
    // The car's own steering, from its controller: cars differ in lock and wheelbase.
    Steering readSteering();
    Pose read();
    size_t nearestIndex(const Pose& pose);
    // How far the car has come along the segment from point i to the next.
    double progressPast(const Pose& pose, size_t i) const;
    // The point `ahead` metres further along the line than index i.
    CentrePoint pointAhead(size_t i, double ahead) const;
    std::string control(const Pose& pose, size_t i) const;
    // Round a loop the deck holds the car on its line: wheels straight, and the throttle
    // that keeps the speed the loop is shaped for.
    std::string loopControl(const Pose& pose, size_t i) const;
    double distanceTo(const Pose& pose, size_t i) const;
    void closeDemoPanel();

    ConsoleSession& game_;
    const CentreLine& line_;
    std::string car_;
    Steering steering_;
    size_t index_ = 0;
    double lane_ = 0;
    bool flatOut_ = false;
    bool demoClosed_ = false;
    double pace_ = 1;
    std::string stepCommand_ = "frames ";
};
