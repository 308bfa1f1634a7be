#pragma once
// A suite whose tests share one Xvfb display, started before its first test and
// stopped after its last. Each test asks displayReady() first in its SetUp: without
// Xvfb it is skipped, saying what needed it; a display that did not start fails it.
//
//   class LevelTest : public sl::test::XvfbSuite<LevelTest> { ... };
//   void SetUp() override { if (!displayReady("the level test needs it")) return; ... }
#include <gtest/gtest.h>

#include <string>

#include "XvfbDisplay.h"

namespace sl::test {

template <class Suite, class Base = ::testing::Test>
class XvfbSuite : public Base {
protected:
    static void SetUpTestSuite() {
        if (XvfbDisplay::installed()) display_ = new XvfbDisplay();
    }
    static void TearDownTestSuite() {
        delete display_;
        display_ = nullptr;
    }
    bool displayReady(const std::string& whoNeedsIt) {
        if (!display_) {
            [&] { GTEST_SKIP() << "Xvfb is not installed: " << whoNeedsIt; }();
            return false;
        }
        if (!display_->ready()) {
            [&] { FAIL() << display_->error(); }();
            return false;
        }
        return true;
    }
    inline static XvfbDisplay* display_ = nullptr;
};

}  // namespace sl::test
