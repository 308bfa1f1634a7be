#pragma once
// A run's path: the car's pose sampled at a fixed rate of level-timer time, as the
// ghost replays it. Kept in the progress store as a few KB of bytes (18 a sample: the
// position as floats, the angles in steps of 360/65536 degrees, which the samples hold
// already, so a stored run replays exactly as recorded) that carry their own length
// and checksum, so a damaged recording is told apart and not replayed.
#include <optional>
#include <string>
#include <vector>

#include "core/Math.h"

class GhostTrack {
public:
    struct Pose {
        sl::Vec3 position{0};
        sl::Vec3 euler{0};  // degrees
    };

    static constexpr int kSamplesPerSecond = 4;
    // Ten minutes; a longer run records its first ten.
    static constexpr size_t kMostSamples = 10 * 60 * kSamplesPerSecond;

    // The car was at `pose` `seconds` into the run (called every frame, in order): adds
    // a sample for each tick of the rate since the last call, where the car was at
    // that tick, blended between the two frames around it.
    void record(double seconds, const Pose& pose);
    bool empty() const { return samples_.empty(); }
    size_t size() const { return samples_.size(); }
    const Pose& sample(size_t k) const { return samples_.at(k); }
    double duration() const;
    // Where the run was `seconds` in: sample k at k / rate exactly, blended between;
    // held at the first before it and at the last after it. Needs a sample.
    Pose poseAt(double seconds) const;

    std::string encode() const;
    // Empty with `error` set for anything that is not a whole, unchanged recording.
    static std::optional<GhostTrack> decode(const std::string& bytes, std::string& error);

private:
    static Pose blend(const Pose& from, const Pose& to, float amount);
    // The angles in the steps they are stored in.
    static Pose stored(Pose pose);

    std::vector<Pose> samples_;
    double lastSeconds_ = -1;  // the previous frame, -1 before the first
    Pose lastPose_;
};
