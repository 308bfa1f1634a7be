#include "Autopilot.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <numbers>
#include <sstream>
#include <stdexcept>

#include "LevelSession.h"

namespace {

constexpr int kFramesPerStep = 3;  // the bot looks and decides every third frame
constexpr double kFrameSeconds = 1.0 / 60;
constexpr double kDegrees = 180 / std::numbers::pi;

}  // namespace

std::vector<CentreLine> loadCentreLines(const std::string& file) {
    std::ifstream in(file);
    if (!in) throw std::runtime_error("cannot open " + file);
    const nlohmann::json j = nlohmann::json::parse(in);
    std::vector<CentreLine> out;
    for (const auto& level : j.at("levels")) {
        CentreLine line;
        for (const auto& p : level) line.push_back({p.at(0), p.at(1), p.at(2), p.at(3), p.size() > 4 && p[4] == 1});
        out.push_back(std::move(line));
    }
    return out;
}

double advisedSeconds(const CentreLine& line) {
    double t = 0;
    for (size_t i = 1; i < line.size(); ++i) {
        const double climb = line[i].looped ? line[i].y - line[i - 1].y : 0;
        const double d = std::hypot(line[i].x - line[i - 1].x, climb, line[i].z - line[i - 1].z);
        t += d / std::max(1.0, std::min(line[i].speed, line[i - 1].speed));
    }
    return t;
}

// readSteering() sends commands through game_ and car_, so steering_ has to stay declared after
// both of them.
Autopilot::Autopilot(ConsoleSession& game, const CentreLine& line, std::string car)
    : game_(game), line_(line), car_(std::move(car)), steering_(readSteering()) {}

Steering Autopilot::readSteering() {
    auto field = [&](const std::string& name) { return numberOf(game_.ok("get " + car_ + "." + name)); };
    return {field("maxSteerAngle"), field("highSpeedSteerAngle"), field("topSpeed"), field("wheelbase")};
}

Autopilot::Pose Autopilot::read() {
    const auto p = numbersOf(game_.ok("get position " + car_));
    const auto e = numbersOf(game_.ok("get euler " + car_));
    const double kmh = numberOf(game_.ok("get " + car_ + ".speedKmh"));
    return {p.at(0), p.at(1), p.at(2), e.at(1), kmh};
}

// Round a loop the line passes over itself, so height counts there.
double Autopilot::distanceTo(const Pose& pose, size_t i) const {
    const CentrePoint& c = line_[i];
    return std::hypot(c.x - pose.x, c.looped ? c.y - pose.y : 0, c.z - pose.z);
}

size_t Autopilot::nearestIndex(const Pose& pose) {
    auto distanceTo = [&](size_t i) { return this->distanceTo(pose, i); };
    // Near the last place, searched forward; after a respawn or a wild ride, anywhere.
    size_t best = index_;
    const size_t end = std::min(line_.size(), index_ + 12);
    for (size_t i = index_; i < end; ++i)
        if (distanceTo(i) < distanceTo(best)) best = i;
    if (distanceTo(best) > 20)
        for (size_t i = 0; i < line_.size(); ++i)
            if (distanceTo(i) < distanceTo(best)) best = i;
    // The segment best..best+1 holds the car once it is past best's point.
    index_ = best;
    return best;
}

CentrePoint Autopilot::pointAhead(size_t i, double ahead) const {
    CentrePoint from = line_[i];
    for (size_t k = i + 1; k < line_.size(); ++k) {
        const CentrePoint& to = line_[k];
        if (to.looped && k >= 2) {
            // Into a loop's mouth the road runs straight on: past it the deck steers the car.
            const CentrePoint& last = line_[k - 2];
            const double run = std::max(1e-6, std::hypot(from.x - last.x, from.z - last.z));
            return {from.x + (from.x - last.x) / run * ahead, from.y, from.z + (from.z - last.z) / run * ahead, to.speed};
        }
        const double d = std::hypot(to.x - from.x, to.z - from.z);
        if (d >= ahead) {
            const double t = ahead / d;
            return {from.x + (to.x - from.x) * t, from.y, from.z + (to.z - from.z) * t, to.speed};
        }
        ahead -= d;
        from = to;
    }
    return line_.back();
}

double Autopilot::progressPast(const Pose& pose, size_t i) const {
    if (i + 1 >= line_.size()) return 0;
    const CentrePoint &a = line_[i], &b = line_[i + 1];
    const double ux = b.x - a.x, uz = b.z - a.z;
    const double length = std::hypot(ux, uz);
    if (length < 1e-6) return 0;
    // Projects the car onto the segment: 4 m along and 3 m aside gives 4. The clamp covers a car
    // still short of point i.
    return std::clamp(((pose.x - a.x) * ux + (pose.z - a.z) * uz) / length, 0.0, length);
}

std::string Autopilot::control(const Pose& pose, size_t i) const {
    const double speed = std::abs(pose.speedKmh) / 3.6;
    // Pure pursuit: the arc through the car and a point a speed-dependent way ahead.
    // Measured from the car's own place along the line: straights have few points, and
    // a target counted from the point behind would fall behind the car.
    const double lookahead = std::clamp(0.8 * speed, 7.0, 24.0);
    const double along = progressPast(pose, i) + lookahead;
    const CentrePoint target = pointAhead(i, along), beyond = pointAhead(i, along + 1);
    const double heading = std::atan2(beyond.x - target.x, beyond.z - target.z);
    const double tx = target.x + lane_ * std::cos(heading), tz = target.z - lane_ * std::sin(heading);
    const double dx = tx - pose.x, dz = tz - pose.z;
    const double yaw = pose.yaw / kDegrees;
    const double sideways = std::cos(yaw) * dx - std::sin(yaw) * dz;  // + to the right
    const double distance = std::max(1.0, std::hypot(dx, dz));
    const Steering& s = steering_;
    const double wheelAngle = std::atan(2 * s.wheelbase * sideways / (distance * distance)) * kDegrees;
    const double lock = s.lockStanding + (s.lockTop - s.lockStanding) * std::clamp(speed * 3.6 / s.topKmh, 0.0, 1.0);
    const double steer = std::clamp(wheelAngle / lock, -1.0, 1.0);

    // The advised speed a little ahead, so braking starts before the slow stretch.
    const double wanted =
        pace_ * std::min(line_[std::min(i + 1, line_.size() - 1)].speed, pointAhead(i, 4 + speed * 0.3).speed);
    double throttle = 0, brake = 0;
    if (flatOut_ || speed < wanted - 0.5)
        throttle = 1;
    else if (speed < wanted + 0.5)
        throttle = 0.4;
    else if (speed > wanted + 1.5)
        brake = std::clamp((speed - wanted) / 6, 0.2, 1.0);
    std::ostringstream out;
    out << "drive " << throttle << " " << steer << " " << brake;
    return out.str();
}

std::string Autopilot::loopControl(const Pose& pose, size_t i) const {
    size_t entry = i;
    while (entry > 0 && line_[entry].looped) --entry;
    const CentrePoint& start = line_[entry];
    // The speed the loop is shaped for at this height, and a little over it: the climb
    // costs more than its height (the tyres roll, the air drags).
    const double shaped = std::sqrt(std::max(0.0, start.speed * start.speed - 2 * 9.81 * (pose.y - start.y)));
    const double speed = std::abs(pose.speedKmh) / 3.6;
    // A driver set slower than advised takes the loop as much slower.
    const double throttle = flatOut_ || speed < std::min(pace_, 1.0) * (shaped + 2.5) ? 1 : 0;
    std::ostringstream out;
    out << "drive " << throttle << " 0 0";
    return out.str();
}

// As a player does, the first level's note is closed as soon as it shows: the clock
// waits for that.
void Autopilot::closeDemoPanel() {
    if (demoClosed_ || game_.ok("get active /Canvas/DemoPanel") != "ok true") return;
    game_.ok("press /Canvas/DemoPanel/Close");
    demoClosed_ = true;
}

DriveResult Autopilot::driveToFinish(double limitSeconds) {
    DriveResult result;
    const int steps = int(limitSeconds / (kFramesPerStep * kFrameSeconds));
    for (int step = 0; step < steps; ++step) {
        const Pose pose = read();
        closeDemoPanel();
        const size_t i = nearestIndex(pose);
        game_.ok(line_[i].looped ? loopControl(pose, i) : control(pose, i));
        const ConsoleReply frames = game_.send(stepCommand_ + std::to_string(kFramesPerStep));
        // A fail zone asks for an interstitial; so does the finish, but that one ends the drive.
        if (result.fellAt.empty() && countOf(frames.events, "event log \"SHOW INTERSTITIAL\"") > 0 &&
            game_.ok("get active /Canvas/WinPanel") != "ok true" && game_.ok("get chase /MainCam").ends_with(" on"))
            result.fellAt = "x " + std::to_string(pose.x) + " z " + std::to_string(pose.z) + " near centre point " +
                            std::to_string(index_);
        result.seconds = (step + 1) * kFramesPerStep * kFrameSeconds;
        if (step % 10 == 9 && game_.ok("get active /Canvas/WinPanel") == "ok true") {
            result.won = true;
            break;
        }
    }
    game_.ok("drive 0 0 0");
    result.where = game_.ok("get position " + car_);
    return result;
}
