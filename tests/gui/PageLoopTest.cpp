// The shared print page loop: the range walked either way, an early end
// asked for by the page's preparation, and a sheet that cannot be started.
#include "PageLoop.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QFile>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>

#include <vector>

namespace {

// The pages a PDF holds, counted by their page objects.
int PdfPageCount(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray pdf = file.readAll();
    return static_cast<int>(pdf.count("/Type /Page\n") + pdf.count("/Type /Page ") + pdf.count("/Type /Page/"));
}

TEST(PageLoop, WalksTheRangeEitherWayAndStopsWhereThePreparationSays)
{
    // Each case: the range, the page whose preparation ends the run (0:
    // none), the pages printed in their order.
    const struct {
        int first;
        int last;
        int stopAt;
        std::vector<int> printed;
    } cases[] = {
        {1, 3, 0, {1, 2, 3}},
        {3, 1, 0, {3, 2, 1}},
        {2, 2, 0, {2}},
        {1, 5, 3, {1, 2}},
        {4, 1, 4, {}},
    };
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.first << ".." << c.last);
        const QString path = folder.filePath(QStringLiteral("pages%1-%2.pdf").arg(c.first).arg(c.last));
        std::vector<int> printed;
        bool ok = false;
        {
            QPdfWriter writer(path);
            QPainter painter(&writer);
            ok = PrintPageRange(
                writer, c.first, c.last, [&](int page) { return page != c.stopAt; },
                [&](int page) {
                    printed.push_back(page);
                    painter.drawText(100, 100, QString::number(page));
                });
        }
        EXPECT_TRUE(ok);
        EXPECT_EQ(printed, c.printed);
        // One sheet per printed page; a run that prints nothing still leaves one.
        EXPECT_EQ(PdfPageCount(path), std::max<int>(1, static_cast<int>(c.printed.size())));
    }
}

TEST(PageLoop, ASheetThatCannotBeStartedEndsTheRunAsAFailure)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    // Without a painter at work the writer starts no new sheet.
    QPdfWriter writer(folder.filePath(QStringLiteral("closed.pdf")));
    std::vector<int> printed;
    const bool ok = PrintPageRange(
        writer, 1, 3, [](int) { return true; }, [&](int page) { printed.push_back(page); });
    EXPECT_FALSE(ok);
    EXPECT_EQ(printed, std::vector<int>{1});
}

TEST(PageLoop, AnAbortCheckAnsweringNoEndsTheRunAsAFailureAfterThatPage)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    QPdfWriter writer(folder.filePath(QStringLiteral("abandoned.pdf")));
    QPainter painter(&writer);
    std::vector<int> printed;
    int asked = 0;
    const bool ok = PrintPageRange(
        writer, 1, 3, [](int) { return true; }, [&](int page) { printed.push_back(page); },
        [&] { return ++asked < 2; });
    EXPECT_FALSE(ok);
    EXPECT_EQ(printed, (std::vector<int>{1, 2}));
    EXPECT_EQ(asked, 2);
}

} // namespace
