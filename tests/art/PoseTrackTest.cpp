#include "PoseTrack.h"

#include <gtest/gtest.h>

TEST(PoseTrack, HoldsEndsAndEasesBetweenKeys) {
    Pose a;
    Pose b;
    b.x = 100;
    b.headTilt = 20;
    PoseTrack t;
    t.key(20, b).key(10, a); // keys sort by frame whatever the order given
    EXPECT_DOUBLE_EQ(t.at(0).x, 0);
    EXPECT_DOUBLE_EQ(t.at(10).x, 0);
    EXPECT_DOUBLE_EQ(t.at(15).x, 50); // smoothstep is symmetric about the middle
    EXPECT_LT(t.at(12).x, 20);        // eased: slower than linear at the start
    EXPECT_DOUBLE_EQ(t.at(20).x, 100);
    EXPECT_DOUBLE_EQ(t.at(99).headTilt, 20);

    PoseTrack linear;
    linear.key(0, a).key(10, b, PoseTrack::Ease::Linear);
    EXPECT_DOUBLE_EQ(linear.at(3).x, 30);
}
