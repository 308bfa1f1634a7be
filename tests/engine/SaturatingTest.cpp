// Sums and products that stop at the int limits: every edge where plain int
// arithmetic would overflow, and the values around it that must stay exact.
#include <gtest/gtest.h>

#include <climits>

#include "core/Math.h"

namespace sl {
namespace {

struct Case {
    int a, b, sum, product;
};

const Case kCases[] = {
    {0, 0, 0, 0},
    {2, 3, 5, 6},
    {-2, 3, 1, -6},
    {INT_MAX, 0, INT_MAX, 0},
    {INT_MAX, 1, INT_MAX, INT_MAX},
    {INT_MAX, INT_MAX, INT_MAX, INT_MAX},
    {INT_MAX - 1, 1, INT_MAX, INT_MAX - 1},
    {INT_MAX, -1, INT_MAX - 1, -INT_MAX},
    {INT_MIN, 0, INT_MIN, 0},
    {INT_MIN, -1, INT_MIN, INT_MAX},
    {INT_MIN, INT_MIN, INT_MIN, INT_MAX},
    {INT_MIN, INT_MAX, -1, INT_MIN},
    {INT_MIN + 1, -1, INT_MIN, INT_MAX},
    {INT_MAX / 10 + 1, 10, INT_MAX / 10 + 11, INT_MAX},
    {INT_MAX / 10, 10, INT_MAX / 10 + 10, INT_MAX / 10 * 10},
    {-(INT_MAX / 10) - 1, 10, -(INT_MAX / 10) + 9, INT_MIN},
    {INT_MAX / 2 + 1, 2, INT_MAX / 2 + 3, INT_MAX},
};

TEST(Saturating, StopsAtTheLimitsAndIsExactInside) {
    for (const Case& c : kCases) {
        EXPECT_EQ(saturatingAdd(c.a, c.b), c.sum) << c.a << " + " << c.b;
        EXPECT_EQ(saturatingAdd(c.b, c.a), c.sum) << c.b << " + " << c.a;
        EXPECT_EQ(saturatingMultiply(c.a, c.b), c.product) << c.a << " * " << c.b;
        EXPECT_EQ(saturatingMultiply(c.b, c.a), c.product) << c.b << " * " << c.a;
    }
}

}  // namespace
}  // namespace sl
