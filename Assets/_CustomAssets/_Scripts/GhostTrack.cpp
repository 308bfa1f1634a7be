/*
 * Samples a car's pose at fixed ticks, plays it back by blending neighbouring samples, and turns
 * the samples into a self-checking byte string and back. record() rounds angles to the storage
 * steps as it goes, so encode() loses nothing more and decode() returns the same poses. The byte
 * layout is written in encode() and read at fixed offsets in decode(), so the two must change
 * together.
 */
#include "GhostTrack.h"

#include <cmath>
#include <cstdint>
#include <cstring>

namespace {

constexpr char kMagic[4] = {'S', 'L', 'G', 'H'};
constexpr std::uint8_t kVersion = 1;
constexpr size_t kHeader = 4 + 1 + 2 + 4;  // magic, version, rate, count
// Three samples therefore take 11 + 3 * 18 + 4 = 69 bytes, the last four being the checksum.
constexpr size_t kBytesPerPose = 3 * 4 + 3 * 2;
constexpr double kAngleSteps = 65536;

std::uint16_t angleStep(float degrees) {
    // fmod keeps the sign, so -90 becomes 270, step 49152. An angle such as 359.999 rounds up to
    // 65536, which the remainder brings back to 0. Needs a finite angle; stored() sees to that.
    double turn = std::fmod(double(degrees), 360.0);
    if (turn < 0) turn += 360;
    return static_cast<std::uint16_t>(std::lround(turn / 360 * kAngleSteps) % 65536);
}

float stepAngle(std::uint32_t step) { return float(double(step) * 360 / kAngleSteps); }

std::uint32_t checksum(const std::string& bytes, size_t length) {
    std::uint32_t hash = 2166136261u;  // FNV-1a
    // The unsigned cast keeps bytes from 0x80 up from being sign-extended into the hash where char
    // is signed.
    for (size_t i = 0; i < length; ++i) hash = (hash ^ static_cast<unsigned char>(bytes[i])) * 16777619u;
    return hash;
}

void putUnsigned(std::string& out, std::uint32_t value, int bytes) {
    // Lowest byte first whatever the machine's own order: 258 in two bytes is 2, then 1.
    for (int i = 0; i < bytes; ++i) out += static_cast<char>((value >> (8 * i)) & 0xff);
}

// Does no bounds check: decode() has compared the lengths before it reads.
std::uint32_t getUnsigned(const std::string& in, size_t at, int bytes) {
    std::uint32_t value = 0;
    for (int i = 0; i < bytes; ++i) value |= std::uint32_t(static_cast<unsigned char>(in[at + i])) << (8 * i);
    return value;
}

void putFloat(std::string& out, float value) {
    std::uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    putUnsigned(out, bits, 4);
}

float getFloat(const std::string& in, size_t at) {
    const std::uint32_t bits = getUnsigned(in, at, 4);
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

}  // namespace

void GhostTrack::record(double seconds, const Pose& pose) {
    // Sample n belongs to tick n / 4 s, so the sample count tells which tick is due. A long frame
    // from 0.9 s to 1.6 s adds three: 1.0, 1.25 and 1.5 s.
    while (samples_.size() < kMostSamples && seconds * kSamplesPerSecond >= double(samples_.size())) {
        const double tick = double(samples_.size()) / kSamplesPerSecond;
        const double span = seconds - lastSeconds_;
        // The first call has no earlier pose, and a clock that stood still no span to divide by;
        // both take the pose as it is.
        if (lastSeconds_ < 0 || span <= 0)
            samples_.push_back(stored(pose));
        else
            samples_.push_back(stored(blend(lastPose_, pose, float((tick - lastSeconds_) / span))));
    }
    // Kept on frames that add no sample too, because the next tick is blended from the frame just
    // before it.
    lastSeconds_ = seconds;
    lastPose_ = pose;
}

GhostTrack::Pose GhostTrack::stored(Pose pose) {
    for (int i = 0; i < 3; ++i) pose.euler[i] = std::isfinite(pose.euler[i]) ? stepAngle(angleStep(pose.euler[i])) : 0;
    return pose;
}

GhostTrack::Pose GhostTrack::blend(const Pose& from, const Pose& to, float amount) {
    if (amount <= 0) return from;
    if (amount >= 1) return to;
    // Turning as quaternions takes the short way: from 350 to 10 degrees through 0, not back
    // through 180.
    const sl::Quat turn = glm::slerp(sl::quatFromEuler(from.euler), sl::quatFromEuler(to.euler), amount);
    return {glm::mix(from.position, to.position, amount), sl::eulerFromQuat(turn)};
}

double GhostTrack::duration() const {
    return samples_.empty() ? 0 : double(samples_.size() - 1) / kSamplesPerSecond;
}

GhostTrack::Pose GhostTrack::poseAt(double seconds) const {
    const double at = seconds * kSamplesPerSecond;
    if (!(at > 0)) return samples_.front();
    const size_t k = static_cast<size_t>(std::floor(at));
    // Also keeps k + 1 in range for the blend below. At 1.1 s, at is 4.4: samples 4 and 5 blended
    // by 0.4.
    if (k + 1 >= samples_.size()) return samples_.back();
    return blend(samples_[k], samples_[k + 1], float(at - double(k)));
}

std::string GhostTrack::encode() const {
    std::string out(kMagic, sizeof kMagic);
    putUnsigned(out, kVersion, 1);
    putUnsigned(out, kSamplesPerSecond, 2);
    putUnsigned(out, std::uint32_t(samples_.size()), 4);
    for (const Pose& p : samples_) {
        for (int i = 0; i < 3; ++i) putFloat(out, p.position[i]);
        for (int i = 0; i < 3; ++i) putUnsigned(out, angleStep(p.euler[i]), 2);
    }
    putUnsigned(out, checksum(out, out.size()), 4);
    return out;
}

std::optional<GhostTrack> GhostTrack::decode(const std::string& bytes, std::string& error) {
    if (bytes.size() < kHeader + 4 || std::memcmp(bytes.data(), kMagic, sizeof kMagic) != 0) {
        error = "not a recording";
        return std::nullopt;
    }
    if (getUnsigned(bytes, 4, 1) != kVersion || getUnsigned(bytes, 5, 2) != kSamplesPerSecond) {
        error = "a recording of another kind";
        return std::nullopt;
    }
    const size_t count = getUnsigned(bytes, 7, 4);
    // The limit comes before the exact length check, and together they keep the reads below inside
    // the bytes and the reserve small.
    if (count == 0 || count > kMostSamples || bytes.size() != kHeader + count * kBytesPerPose + 4) {
        error = "its length does not match its sample count";
        return std::nullopt;
    }
    if (checksum(bytes, bytes.size() - 4) != getUnsigned(bytes, bytes.size() - 4, 4)) {
        error = "its checksum does not match";
        return std::nullopt;
    }
    GhostTrack track;
    track.samples_.reserve(count);
    for (size_t k = 0; k < count; ++k) {
        const size_t at = kHeader + k * kBytesPerPose;
        Pose pose;
        for (int i = 0; i < 3; ++i) {
            pose.position[i] = getFloat(bytes, at + 4 * size_t(i));
            pose.euler[i] = stepAngle(getUnsigned(bytes, at + 12 + 2 * size_t(i), 2));
        }
        // The angles come from whole steps and are finite by construction; the position's raw
        // float bits can hold anything.
        if (!std::isfinite(pose.position.x) || !std::isfinite(pose.position.y) || !std::isfinite(pose.position.z)) {
            error = "a sample is not a number";
            return std::nullopt;
        }
        track.samples_.push_back(pose);
    }
    return track;
}
