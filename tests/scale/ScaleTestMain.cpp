// The scale tests run offscreen on six screens side by side, one for each
// pixel ratio a desktop's scaling gives the program (ScaleSupport.h). The
// ratios come from Qt's own screen scale factors, as on a user's desktop:
// each window on a screen gets its ratio, its backing store and its painters
// from Qt as a scaled X11 screen gives them.
#include "ScaleSupport.h"
#include "TestFolders.h"
#include "WindowBehaviours.h"

#include <gtest/gtest.h>

#include <QApplication>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

// Writes the screens for Qt's offscreen platform and asks for them and their
// factors, before the application reads either.
void SetUpScreens()
{
    const std::filesystem::path config = std::filesystem::path(std::getenv("TMPDIR")) / "screens.json";
    std::ofstream json(config);
    std::string factors;
    // No frame: the offscreen platform gives windows a frame of fixed device
    // pixels, which a window manager of a scaled desktop would draw instead.
    json << "{\"windowFrameMargins\": false, \"screens\": [";
    for (size_t i = 0; i < scaletest::kRatios.size(); ++i) {
        const scaletest::ScreenPlace place = scaletest::PlaceOf(scaletest::kRatios[i]);
        json << (i ? "," : "") << "{\"name\": \"" << place.name << "\", \"x\": " << place.native.x()
             << ", \"y\": 0, \"width\": " << place.native.width() << ", \"height\": " << place.native.height()
             << ", \"logicalDpi\": 96, \"logicalBaseDpi\": 96}";
        factors += (i ? ";" : "") + place.name + "=" + std::to_string(scaletest::kRatios[i]);
    }
    json << "]}\n";
    json.close();
    setenv("QT_QPA_PLATFORM", ("offscreen:configfile=" + config.string()).c_str(), 1);
    setenv("QT_SCREEN_SCALE_FACTORS", factors.c_str(), 1);
    // A factor of the caller's own would scale every screen once more.
    unsetenv("QT_SCALE_FACTOR");
    unsetenv("QT_AUTO_SCREEN_SCALE_FACTOR");
    unsetenv("QT_SCALE_FACTOR_ROUNDING_POLICY");
}

} // namespace

int main(int argc, char** argv)
{
    // Static, so the folders also go when a test ends the process by exit().
    static TestFolders folders;
    SetUpScreens();
    QApplication app(argc, argv);
    // A caret that blinks would differ between two pictures of one window.
    QApplication::setCursorFlashTime(0);
    InstallWindowBehaviours();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
