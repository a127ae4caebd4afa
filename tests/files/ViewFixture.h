// The main view on a document, as the program builds it, for the tests of
// the file and lock commands and the machine-preset dialogs through the
// view; the model's prompts come through the skinned boxes. Each test starts
// it alone (StartUp()) or connected over TCP (StartUp(StartLink::Tcp)).
#pragma once

#include "app/ViewTestSupport.h"

#include "FileCommands.h"
#include "LockCommands.h"

namespace filestest {

class ViewOnDocument : public viewtest::ViewTest<> {
protected:
    void SetUp() override
    {
        ViewTest::SetUp();
        InstallMessageBoxService();
        MakeView(On::Document);
    }
};

} // namespace filestest
