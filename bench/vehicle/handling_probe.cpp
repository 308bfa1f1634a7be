// Every vehicle through the proving ground's manoeuvres: the figures that say whether
// the handling suits the courses. Prints a Markdown table.
//
//     handling_probe [FIRST_VEHICLE LAST_VEHICLE]
#include <cstdio>
#include <cstdlib>
#include <string>

#include "Catalogue.h"
#include "ProvingGround.h"

// Drives each vehicle in an inclusive index range through six manoeuvres on one shared proving
// ground and prints a row per vehicle as its runs end. The flat-out run comes before the rail run,
// which takes its measured top speed as input.
int main(int argc, char** argv) {
    int first = 0, last = catalogue::kVehicleCount - 1;
    if (argc == 3) {
        // Both ends are included: "3 5" runs vehicles 3, 4 and 5, and a last below the first
        // prints the header alone.
        first = std::atoi(argv[1]);
        last = std::atoi(argv[2]);
    }
    if (argc != 1 && argc != 3) {
        std::fprintf(stderr, "usage: handling_probe [FIRST_VEHICLE LAST_VEHICLE]\n");
        return 2;
    }
    sl::test::ProvingGround field(PROVING_GROUND);
    std::printf("| vehicle | top km/h | 0-100 s | tap 0.3 s at 83 km/h: during / after (deg) | on its side at 70 km/h: upright s / m slid | crooked landing: upright s | landing, wheel held: yaw in 0.45 s (deg) | rail at top speed: tilt deg / climb m / over / heading deg / km/h after 3 s |\n");
    std::printf("|---|---|---|---|---|---|---|---|\n");
    for (int v = first; v <= last; ++v) {
        const auto top = field.flatOut(v);
        const auto tap = field.tap(v);
        const auto side = field.thrownOnItsSide(v);
        const auto crooked = field.crookedLanding(v);
        const auto spin = field.landingWithWheelHeld(v);
        const auto rail = field.alongTheRail(v, top.topKmh);
        // The eight cells must keep the header's order; slashes separate several figures within
        // one cell.
        std::printf("| %d | %.0f | %.1f | %.1f / %.1f | %.2f / %.0f | %.2f | %.0f | %.0f / %.2f / %s / %.0f / %.0f |\n", v, top.topKmh,
                    top.secondsTo100, tap.duringDegrees, tap.afterDegrees, side.seconds, side.metresOnItsSide,
                    crooked.seconds, spin.degrees, rail.worstRollDegrees, rail.highestClimbMetres,
                    rail.crossed ? "yes" : "no", rail.headingDegrees, rail.endKmh);
        // Pushes the finished row out even when stdout is a pipe or file, so a later abort keeps
        // it.
        std::fflush(stdout);
    }
    return 0;
}
