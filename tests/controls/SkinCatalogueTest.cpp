/*
 * Checks the skin catalogue against the bitmaps it loads. Each entry must load at its listed size
 * and be found by its id under both values of g_bChinese, with transparent corners only for the
 * two PNG kinds. Captions are drawn into the pictures per language, and the loaded pictures are
 * cached for each language separately. Within a set of one kind, size and caption, rows with
 * different states must load different pictures.
 */
#include "Language.h"
#include "Skins.h"
#include "TestReset.h"

#include <QImage>

#include <gtest/gtest.h>

#include <map>
#include <tuple>
#include <vector>

namespace {

class SkinCatalogueTest : public StartUpTest {};

// Only these two kinds carry alpha, so only their corner pixel is fully transparent.
bool HasAlpha(SkinKind kind)
{
    return kind == SkinKind::RoundPng || kind == SkinKind::PillPng;
}

TEST_F(SkinCatalogueTest, EveryIdLoadsAtItsSizeInBothLanguages)
{
    for (int language : {0, 1}) {
        g_bChinese = language;
        for (const SkinEntry& entry : SkinCatalogue()) {
            const QPixmap pixmap = LoadBitmap(entry.id);
            ASSERT_FALSE(pixmap.isNull()) << entry.id;
            EXPECT_EQ(pixmap.size(), QSize(entry.width, entry.height)) << entry.id;
            EXPECT_EQ(FindSkin(entry.id), &entry);

            const QImage image = pixmap.toImage();
            const int cornerAlpha = qAlpha(image.pixel(0, 0));
            EXPECT_EQ(cornerAlpha, HasAlpha(entry.kind) ? 0 : 255) << entry.id << ": PNG kinds keep their alpha";
            EXPECT_EQ(qAlpha(image.pixel(entry.width / 2, entry.height / 2)), 255) << entry.id;
        }
    }
}

TEST_F(SkinCatalogueTest, UnknownIdLoadsNothing)
{
    // Id 1 is not in the catalogue: no entry and a null pixmap.
    EXPECT_EQ(FindSkin(1), nullptr);
    EXPECT_TRUE(LoadBitmap(1).isNull());
}

TEST_F(SkinCatalogueTest, CaptionFollowsTheLanguageAtLoadAndEachLanguageIsCached)
{
    for (const SkinEntry& entry : SkinCatalogue()) {
        g_bChinese = 0;
        const QImage english = LoadBitmap(entry.id).toImage();
        g_bChinese = 1;
        const QImage chinese = LoadBitmap(entry.id).toImage();
        // Pictures should differ only when the entry has an English caption and the two captions
        // differ.
        const bool captionsDiffer = entry.english && QString::fromUtf8(entry.english) != QString::fromUtf8(entry.chinese);
        EXPECT_EQ(english != chinese, captionsDiffer) << entry.id;
        g_bChinese = 0;
        // Loading English again after Chinese must give the first picture back, so neither
        // language's cached picture replaces the other's.
        EXPECT_EQ(LoadBitmap(entry.id).toImage(), english) << entry.id;
    }
}

TEST_F(SkinCatalogueTest, TheMasterScaleLoadedOnceReadsTheSameInBothLanguages)
{
    // The strip loads it once, so a language switch would leave the other word.
    constexpr int kMasterScale = 357;
    g_bChinese = 0;
    const QImage english = LoadBitmap(kMasterScale).toImage();
    g_bChinese = 1;
    EXPECT_EQ(LoadBitmap(kMasterScale).toImage(), english);
    // Resets the language so later tests start in English.
    g_bChinese = 0;
}

TEST_F(SkinCatalogueTest, StatesOfOneSetLookDifferent)
{
    // A set: the rows of one kind, size and caption.
    using SetKey = std::tuple<SkinKind, int, int, std::string>;
    std::map<SetKey, std::vector<const SkinEntry*>> sets;
    for (const SkinEntry& entry : SkinCatalogue())
        sets[{entry.kind, entry.width, entry.height, entry.english ? entry.english : ""}].push_back(&entry);

    // Two rows of one state are one picture for two uses (a language each).
    for (const auto& [key, rows] : sets) {
        for (size_t i = 0; i < rows.size(); ++i) {
            for (size_t j = i + 1; j < rows.size(); ++j) {
                if (rows[i]->state != rows[j]->state) {
                    EXPECT_NE(LoadBitmap(rows[i]->id).toImage(), LoadBitmap(rows[j]->id).toImage())
                        << rows[i]->id << " and " << rows[j]->id;
                }
            }
        }
    }
}

}
