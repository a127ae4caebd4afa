// A field's font shrinks to fit its text but never asks Qt for a pixel size
// below 1: not in an empty box, not for a font made before the application.
#include "Drawing.h"

#include <gtest/gtest.h>

#include <QFont>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QtGlobal>

namespace {

// Made at load, before main builds the application: it has neither a point
// nor a pixel size, as a shared font copied before it was made.
const QFont kFontMadeBeforeTheApplication;

QStringList g_warnings;

void Record(QtMsgType type, const QMessageLogContext&, const QString& text)
{
    if (type == QtWarningMsg)
        g_warnings << text;
}

TEST(FitFont, NeverAsksForAPixelSizeBelowOneWhateverTheBoxOrTheFont)
{
    ASSERT_LE(kFontMadeBeforeTheApplication.pixelSize(), 0);
    ASSERT_LE(kFontMadeBeforeTheApplication.pointSize(), 0);
    const struct {
        const char* name;
        QFont font;
        QSize room;
        int smallest;
        int expected;   // 0: any size of at least 1
    } cases[] = {
        {"empty box, no smallest size", ArialFont(20, 400), QSize(0, 0), 0, 1},
        {"empty box, a negative smallest size", ArialFont(20, 400), QSize(0, 0), -3, 1},
        {"no box at all", ArialFont(20, 400), QSize(), 7, 7},
        {"font made before the application", kFontMadeBeforeTheApplication, QSize(54, 16), 7, 0},
        {"font made before the application, empty box", kFontMadeBeforeTheApplication, QSize(0, 0), 0, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        g_warnings.clear();
        const QtMessageHandler previous = qInstallMessageHandler(Record);
        const QFont fitted = FitFont(c.font, QStringLiteral("-60.0dB"), c.room, c.smallest);
        qInstallMessageHandler(previous);
        EXPECT_EQ(g_warnings, QStringList());
        EXPECT_GE(fitted.pixelSize(), 1);
        if (c.expected) {
            EXPECT_EQ(fitted.pixelSize(), c.expected);
        }
    }
}

} // namespace
