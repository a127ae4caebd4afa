// A numeric field shows its value whole: the typing limit never cuts what
// the field shows itself, and a field too narrow for its longest value in
// the owner's font shows it in a smaller font, in the same place.
#include "NumEdit.h"

#include "Drawing.h"
#include "TestReset.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFontMetrics>
#include <QTest>

namespace {

class NumEditFit : public StartUpTest {
protected:
    void SetUp() override
    {
        StartUpTest::SetUp();
        CreateSharedDrawingObjects();
        // The strip's gain field: 0..600 shown as -60.0dB..0.0dB, six characters typed at most.
        edit = new CNumEdit(&window);
        edit->SetScale(0.1);
        edit->SetOffset(60.0);
        edit->SetRange(0, 600);
        edit->SetKind(kGainKind, "");
        edit->setMaxLength(6);
        edit->setFont(g_font14);
    }

    static constexpr int kGainKind = 23;
    QWidget window;
    CNumEdit* edit = nullptr;
};

TEST_F(NumEditFit, TheTypingLimitNeverCutsAValueTheFieldShows)
{
    edit->setGeometry(0, 0, 120, 20);
    edit->SetValue(0);
    EXPECT_EQ(edit->text(), QStringLiteral("-60.0dB"));
    EXPECT_EQ(edit->maxLength(), 6);

    // Typing stops at six characters.
    window.show();
    QApplication::setActiveWindow(&window);
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, QStringLiteral("-12.50x"));
    EXPECT_EQ(edit->text(), QStringLiteral("-12.50"));
}

TEST_F(NumEditFit, ANarrowFieldShrinksItsFontUntilTheLongestValueFitsAndAWideOneKeepsTheOwnersFont)
{
    const struct {
        int width;
        bool shrinks;
    } cases[] = {{36, true}, {200, false}};
    for (const auto& c : cases) {
        edit->setGeometry(10, 10, c.width, 16);
        edit->SetValue(600);   // "0.0dB"; the field makes room for "-60.0dB" all the same
        const QFontMetrics metrics(edit->font());
        EXPECT_LE(metrics.horizontalAdvance(QStringLiteral("-60.0dB")), edit->TextRoom().width()) << c.width;
        EXPECT_EQ(edit->font().pixelSize() < g_font14.pixelSize(), c.shrinks) << c.width;
        EXPECT_EQ(edit->geometry(), QRect(10, 10, c.width, 16)) << "the field keeps its place";
    }
}

} // namespace
