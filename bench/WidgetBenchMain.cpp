// The main of the benchmarks that paint widgets: a QApplication on the
// offscreen platform unless the caller chose one. Offscreen there are two
// screens, of pixel ratio 1 and 2 (BenchScreen), so that a window shown on
// one paints through its backing store as on a scaled desktop.
#include "BenchScreens.h"
#include "WindowBehaviours.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QScreen>
#include <QWidget>
#include <QWindow>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <fstream>

namespace {

constexpr int kScreenWidth = 2000;
constexpr int kScreenHeight = 1200;
constexpr int kScreenSpacing = 10000;

// The screens for Qt's offscreen platform, before the application reads them.
void SetUpScreens(const QString& config)
{
    std::ofstream json(config.toStdString());
    std::string factors;
    json << "{\"windowFrameMargins\": false, \"screens\": [";
    for (int ratio = 1; ratio <= kBenchRatios; ++ratio) {
        const std::string name = "ratio" + std::to_string(ratio);
        json << (ratio > 1 ? "," : "") << "{\"name\": \"" << name << "\", \"x\": " << (ratio - 1) * kScreenSpacing
             << ", \"y\": 0, \"width\": " << kScreenWidth * ratio << ", \"height\": " << kScreenHeight * ratio
             << ", \"logicalDpi\": 96, \"logicalBaseDpi\": 96}";
        factors += (ratio > 1 ? ";" : "") + name + "=" + std::to_string(ratio);
    }
    json << "]}\n";
    setenv("QT_QPA_PLATFORM", ("offscreen:configfile=" + config.toStdString()).c_str(), 1);
    setenv("QT_SCREEN_SCALE_FACTORS", factors.c_str(), 1);
    unsetenv("QT_SCALE_FACTOR");
}

} // namespace

QScreen* BenchScreen(int ratio)
{
    const QString name = QStringLiteral("ratio%1").arg(ratio);
    for (QScreen* screen : QGuiApplication::screens())
        if (screen->name() == name)
            return screen;
    return QGuiApplication::primaryScreen();
}

void ShowOnBenchScreen(QWidget& window, int ratio)
{
    QScreen* screen = BenchScreen(ratio);
    window.setScreen(screen);
    window.move(screen->geometry().topLeft() + QPoint(20, 20));
    window.show();
    while (!window.windowHandle()->isExposed())
        QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest);
}

int main(int argc, char** argv)
{
    const QString config = QDir::temp().filePath(QStringLiteral("bench-screens-%1.json").arg(QCoreApplication::applicationPid()));
    if (!std::getenv("QT_QPA_PLATFORM"))
        SetUpScreens(config);
    QApplication app(argc, argv);
    QFile::remove(config);
    InstallWindowBehaviours();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
