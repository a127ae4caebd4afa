#include "TestFolders.h"

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    // Static, so the folders also go when a test ends the process by exit().
    static TestFolders folders;
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
