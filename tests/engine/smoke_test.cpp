/*
 * Steps a new engine once and expects its frame count to be 1.
 */
#include <gtest/gtest.h>

#include "engine/Engine.h"

TEST(EngineSmoke, StepsFrames) {
    engine::Engine e;
    e.step();
    EXPECT_EQ(e.frame(), 1u);
}
