// The language of Qt's own windows, the program started as a desktop starts
// it: LANG alone names the desktop's language (the machine needs no such
// system locale built), and the caption of the Save As PC Presets File
// dialog is read from the X server, as a taskbar reads it.
#include "Drawing.h"
#include "ViewForm.h"
#include "x11/WindowManager.h"

#include <gtest/gtest.h>

#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The shown windows of the program's process, by X window id.
QStringList ShownWindows(const QString& pid)
{
    return x11::Run(QStringLiteral("xdotool"),
                    {QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--pid"), pid})
        .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

QString WindowName(const QString& window)
{
    return x11::Run(QStringLiteral("xdotool"), {QStringLiteral("getwindowname"), window});
}

// The captions of the windows the program shows, once one of them is caption.
QStringList CaptionsOnceShown(const QString& pid, const QString& caption)
{
    QStringList names;
    (void)QTest::qWaitFor(
        [&] {
            names.clear();
            for (const QString& window : ShownWindows(pid))
                names << WindowName(window);
            return names.contains(caption);
        },
        30000);
    return names;
}

} // namespace

TEST(DesktopLanguage, TheSaveAsDialogsCaptionIsInTheLanguageLangNames)
{
    const struct {
        const char* lang;
        const char* caption;
    } desktops[] = {{"zh_CN.UTF-8", "另存为"}, {"C", "Save As"}};
    // The presets-menu button, in the main window, which holds the view at its corner.
    const QPoint button =
        DluToPixels(viewform::PlaceOf(ViewForm::IDC_PRESET_MENU).rect, DialogFont(viewform::kTemplateFontPoints))
            .center();
    for (const auto& desktop : desktops) {
        SCOPED_TRACE(desktop.lang);
        QTemporaryDir home;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANGUAGE"})
            env.remove(QString::fromLatin1(name));
        env.insert(QStringLiteral("LANG"), QString::fromLatin1(desktop.lang));
        env.insert(QStringLiteral("HOME"), home.path());
        QProcess program;
        program.setProcessEnvironment(env);
        program.start(QStringLiteral(RVT_PROGRAM), {});
        ASSERT_TRUE(program.waitForStarted(10000));
        const QString pid = QString::number(program.processId());

        const QStringList main = CaptionsOnceShown(pid, QStringLiteral("RVT 48250 C"));
        ASSERT_TRUE(main.contains(QStringLiteral("RVT 48250 C"))) << main.join(QLatin1Char(',')).toStdString();
        const QString frame = ShownWindows(pid).value(main.indexOf(QStringLiteral("RVT 48250 C")));
        x11::Run(QStringLiteral("xdotool"),
                 {QStringLiteral("mousemove"), QStringLiteral("--window"), frame, QString::number(button.x()),
                  QString::number(button.y()), QStringLiteral("click"), QStringLiteral("1")});
        // The menu open, its item Save As PC Presets File (&S).
        ASSERT_TRUE(QTest::qWaitFor([&] { return ShownWindows(pid).size() > main.size(); }, 30000));
        x11::Run(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("s")});
        const QString caption = QString::fromUtf8(desktop.caption);
        const QStringList shown = CaptionsOnceShown(pid, caption);
        EXPECT_TRUE(shown.contains(caption)) << shown.join(QLatin1Char(',')).toStdString();

        program.kill();
        program.waitForFinished();
    }
}
