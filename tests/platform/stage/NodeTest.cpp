#include "platform/stage/Node.h"

#include <gtest/gtest.h>

TEST(NodeTest, Placeholder) {
    EXPECT_TRUE(true);
}
