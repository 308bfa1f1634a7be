// The ghost's recording: sampled at its fixed rate, replayed exactly at each sample,
// and stored as bytes that a damaged copy cannot pass for.
#include <gtest/gtest.h>

#include "GhostTrack.h"

namespace {

// Every component is linear in k, so a blend of two of these poses is again the pose of the time
// between them. The angles stay small (drive(5) ends at 50 degrees), which keeps the comparisons
// clear of any wrap at 360.
GhostTrack::Pose poseAt(float k) { return {{k, 2 * k, -k}, {0, 10 * k, 0}}; }

// One frame at 60 frames a second, for `seconds`, the pose moving with time.
GhostTrack drive(double seconds) {
    GhostTrack track;
    // The loop includes its end: drive(3) records frames 0 to 180, the last at exactly 3 seconds,
    // so the sample due at that moment is taken too.
    for (int frame = 0; frame <= int(seconds * 60); ++frame) track.record(frame / 60.0, poseAt(float(frame) / 60));
    return track;
}

// Exact equality, for two poses that should both come from the same stored sample. A pose compared
// with the one originally recorded needs expectNear, because storing rounds the angles.
void expectSame(const GhostTrack::Pose& a, const GhostTrack::Pose& b) {
    EXPECT_EQ(a.position, b.position);
    EXPECT_EQ(a.euler, b.euler);
}

// Angles are kept in steps of 360/65536 degrees.
void expectNear(const GhostTrack::Pose& a, const GhostTrack::Pose& b) {
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(a.position[i], b.position[i], 1e-5);
        EXPECT_NEAR(a.euler[i], b.euler[i], 360.0 / 65536);
    }
}

TEST(GhostTrack, RecordsOnePosePerTickOfItsRate) {
    const GhostTrack track = drive(3);
    // The extra sample is the one at time zero.
    ASSERT_EQ(track.size(), size_t(3 * GhostTrack::kSamplesPerSecond + 1));
    EXPECT_DOUBLE_EQ(track.duration(), 3);
    // Sample k is where the car was at k / rate.
    expectNear(track.sample(1), poseAt(1.0f / GhostTrack::kSamplesPerSecond));
}

TEST(GhostTrack, ATickBetweenFramesTakesThePoseBetweenThem) {
    GhostTrack track;
    track.record(0, poseAt(0));
    track.record(0.2, poseAt(0.2f));
    track.record(0.3, poseAt(0.3f));  // the tick at 0.25 lies half way
    // Only the ticks at 0 and 0.25 have been reached by 0.3 seconds. The second blends the frames
    // at 0.2 and 0.3 evenly, giving x = 0.25 and an angle of 2.5.
    ASSERT_EQ(track.size(), size_t(2));
    EXPECT_NEAR(track.sample(1).position.x, 0.25f, 1e-6);
    EXPECT_NEAR(track.sample(1).euler.y, 2.5f, 360.0 / 65536);
}

TEST(GhostTrack, AFrameLongerThanATickFillsEveryTickItCovers) {
    GhostTrack track;
    track.record(0, poseAt(0));
    // A single call one second after the first has to add a whole second's worth of samples, not
    // just one.
    track.record(1, poseAt(1));
    EXPECT_EQ(track.size(), size_t(GhostTrack::kSamplesPerSecond + 1));
}

TEST(GhostTrack, ReplaysEachRecordedPoseExactlyAtItsTime) {
    const GhostTrack track = drive(4);
    // Compared without tolerance: a time that falls on a tick must give that sample itself, with
    // no trace of its neighbours.
    for (size_t k = 0; k < track.size(); ++k) expectSame(track.poseAt(double(k) / GhostTrack::kSamplesPerSecond), track.sample(k));
}

TEST(GhostTrack, BlendsBetweenSamplesAndHoldsAtTheEnds) {
    const GhostTrack track = drive(2);
    // Half a tick after the start, so both neighbours weigh the same and the expected value is
    // their plain average.
    const GhostTrack::Pose half = track.poseAt(0.5 / GhostTrack::kSamplesPerSecond);
    EXPECT_NEAR(half.position.x, (track.sample(0).position.x + track.sample(1).position.x) / 2, 1e-5);
    EXPECT_NEAR(half.euler.y, (track.sample(0).euler.y + track.sample(1).euler.y) / 2, 1e-3);
    expectSame(track.poseAt(-1), track.sample(0));
    expectSame(track.poseAt(100), track.sample(track.size() - 1));
}

TEST(GhostTrack, ComesBackFromItsBytesUnchanged) {
    const GhostTrack track = drive(5);
    const std::string bytes = track.encode();
    // A few KB for a level: 18 bytes a sample.
    EXPECT_EQ(bytes.size(), track.size() * 18 + 15);
    std::string error;
    const auto back = GhostTrack::decode(bytes, error);
    ASSERT_TRUE(back) << error;
    ASSERT_EQ(back->size(), track.size());
    for (size_t k = 0; k < track.size(); ++k) expectSame(back->sample(k), track.sample(k));
}

TEST(GhostTrack, StopsAtItsLongestRun) {
    GhostTrack track;
    // The first and only frame comes after a day, so filling all ticks up to it would run far past
    // the limit. The count must stop exactly there.
    track.record(24 * 3600, poseAt(1));
    EXPECT_EQ(track.size(), GhostTrack::kMostSamples);
}

// A way to spoil a recording. The function takes the bytes by value and returns the spoiled copy;
// it is a plain function pointer, so the lambdas given for it cannot capture anything.
struct Damage {
    const char* what;
    std::string (*apply)(std::string);
};
// GoogleTest finds this by argument lookup and prints the case's name in a failure instead of the
// raw bytes of the struct.
void PrintTo(const Damage& d, std::ostream* os) { *os << d.what; }

class DamagedRecording : public ::testing::TestWithParam<Damage> {};

INSTANTIATE_TEST_SUITE_P(
    Ghost, DamagedRecording,
    ::testing::Values(Damage{"empty", [](std::string) { return std::string(); }},
                      Damage{"not a recording", [](std::string) { return std::string("hello, world, not a ghost"); }},
                      Damage{"cut short", [](std::string b) { return b.substr(0, b.size() - 9); }},
                      Damage{"one bit flipped", [](std::string b) { b[b.size() / 2] ^= 4; return b; }},
                      Damage{"bytes added", [](std::string b) { return b + "xxxx"; }},
                      Damage{"another rate", [](std::string b) { b[5] = char(b[5] + 1); return b; }},
                      Damage{"no samples", [](std::string) { return GhostTrack().encode(); }}),
    [](const auto& info) {
        // Test names may hold only letters, digits and underscores, so "cut short" becomes
        // "cut_short". Two descriptions that differ only in other characters would collide.
        std::string name;
        for (const char c : std::string(info.param.what)) name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
        return name;
    });

TEST_P(DamagedRecording, IsRefusedWithAReason) {
    // Starts empty, so any text in it afterwards was written by decode.
    std::string error;
    EXPECT_FALSE(GhostTrack::decode(GetParam().apply(drive(2).encode()), error));
    EXPECT_NE(error, "");
}

}  // namespace
