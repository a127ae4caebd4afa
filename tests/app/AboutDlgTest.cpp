// The application's About box, which nothing in the program opens.
#include "AboutDlg.h"
#include "Drawing.h"
#include "Language.h"

#include <gtest/gtest.h>

#include <QLabel>

// Each case sets g_bChinese before building a new dialog, so the caption is read in that language;
// the version label is expected to read the same in both languages.
TEST(AboutDlg, ShowsItsCaptionInTheCurrentLanguageAndTheVersionLine)
{
    struct Case {
        int chinese;
        const char* caption;
    };
    const Case cases[] = {{1, "帮助"}, {0, "About"}};
    for (const Case& c : cases) {
        g_bChinese = c.chinese;
        CAboutDlg about;
        EXPECT_EQ(about.windowTitle(), QString::fromUtf8(c.caption));
        auto* version = qobject_cast<QLabel*>(FindCtrl(&about, CAboutDlg::IDC_VERSION));
        ASSERT_NE(version, nullptr);
        EXPECT_EQ(version->text(), QStringLiteral("PX-300 Version 1.0"));
    }
    // Left at English after the loop, so tests that run later in the process do not depend on the
    // order of these cases.
    g_bChinese = 0;
}
