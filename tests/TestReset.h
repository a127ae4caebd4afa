// The one reset every test starts from: each library puts back the globals it
// owns, as at program load. The start-up defaults (InitData) are the tests'
// own next step where they want them.
#pragma once

#include "DataDefine.h"
#include "LinkGlobals.h"
#include "PlatformGlobals.h"

#include <gtest/gtest.h>

inline void ResetAllProgramState()
{
    ResetPlatformGlobals();
    ClearProgramState();
    ResetLinkGlobals();
}

// The program-load state followed by the start-up reset.
inline void ResetToStartUp()
{
    ResetAllProgramState();
    InitData();
}

// A fixture that starts from the start-up state before its own members are
// built (recorders among them install their hooks then) and leaves the
// program-load state once they are gone.
class StartUpTest : public ::testing::Test {
protected:
    StartUpTest() { ResetToStartUp(); }
    ~StartUpTest() override { ResetAllProgramState(); }
};
