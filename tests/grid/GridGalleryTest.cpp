// Pictures of the grid for a person to look at: the machine-preset grid in
// both languages with its focus row selected and its row header sunken, and
// an editable grid with a framed focus cell and an open editor. Written under
// GALLERY_DIR/grid in the build folder; each picture is also checked for the
// colours that tell its states apart.
#include "GridTestSupport.h"

#include <QDir>
#include <QImage>
#include <QLineEdit>

using namespace gridtest;

namespace {

QString GalleryFile(const QString& name)
{
    const QString folder = QStringLiteral(GALLERY_DIR) + "/grid";
    QDir().mkpath(folder);
    return folder + "/" + name + ".png";
}

QRgb PixelAt(const QImage& image, QPoint p) { return image.pixel(p); }

bool Near(QRgb pixel, const QColor& colour)
{
    return std::abs(qRed(pixel) - colour.red()) <= 8 && std::abs(qGreen(pixel) - colour.green()) <= 8 &&
           std::abs(qBlue(pixel) - colour.blue()) <= 8;
}

struct Language {
    int chinese;
    const char* suffix;
    const char* number;
    const char* name;
};
const Language kLanguages[] = {{0, "en", "No.", "Preset"}, {1, "zh", "序号", "场景名"}};

TEST(GridGallery, PresetGridWithTheThirdPresetChosen)
{
    const int language = g_bChinese;
    for (const Language& l : kLanguages) {
        g_bChinese = l.chinese;
        PresetGrid fixture;
        fixture.grid->SetItemText(0, 0, QString::fromUtf8(l.number));
        fixture.grid->SetItemText(0, 1, QString::fromUtf8(l.name));
        fixture.grid->SetItemText(2, 1, QString::fromUtf8(l.chinese ? "前置 左" : "Front left"));
        Click(fixture.grid, fixture.Centre(3, 1));
        fixture.grid->SetSelectedRange(3, 0, 3, 1);
        const QImage picture = fixture.grid->grab().toImage();
        ASSERT_TRUE(picture.save(GalleryFile(QString("preset-grid-") + l.suffix)));

        const QPoint offset = fixture.grid->viewport()->mapTo(fixture.grid, QPoint(0, 0));
        QRect chosen, other, header;
        fixture.grid->GetCellRect(3, 1, &chosen);
        fixture.grid->GetCellRect(4, 1, &other);
        fixture.grid->GetCellRect(3, 0, &header);
        const QColor highlight = QApplication::palette().color(QPalette::Highlight);
        EXPECT_TRUE(Near(PixelAt(picture, chosen.topLeft() + QPoint(3, 3) + offset), highlight));
        EXPECT_FALSE(Near(PixelAt(picture, other.topLeft() + QPoint(3, 3) + offset), highlight));
        // The chosen row's header is sunken: dark on its top edge.
        const QColor shadow = QApplication::palette().color(QPalette::Shadow);
        EXPECT_TRUE(Near(PixelAt(picture, header.topLeft() + QPoint(4, 0) + offset), shadow));
        // The grid lines are the preset dialog's blue.
        QRect above;
        fixture.grid->GetCellRect(2, 1, &above);
        EXPECT_TRUE(Near(PixelAt(picture, QPoint(above.left() + 4, above.bottom()) + offset), QColor(0x33, 0x99, 0xFF)));
    }
    g_bChinese = language;
}

TEST(GridGallery, EditableGridWithFramedFocusAndAnOpenEditor)
{
    GridOwner owner;
    // Made empty and then given its rows, as the program's own grid is: rows
    // made at construction keep their first 10-pixel height.
    auto* grid = new CGridCtrl(0, 0, 0, 0, &owner);
    grid->SetRowCount(6);
    grid->SetColumnCount(4);
    grid->SetFixedRowCount(1);
    grid->SetFixedColumnCount(1);
    grid->setGeometry(0, 0, 420, 180);
    const char* headings[] = {"", "Band", "Frequency", "Gain"};
    for (int col = 0; col < 4; ++col)
        grid->SetItemText(0, col, headings[col]);
    for (int row = 1; row < 6; ++row) {
        grid->SetItemText(row, 0, QString::number(row));
        grid->SetItemText(row, 1, QString("Band %1").arg(row));
        grid->SetItemText(row, 2, QString("%1 Hz").arg(row * 125));
        grid->SetItemText(row, 3, QString("%1.0 dB").arg(row - 3));
        grid->SetItemFormat(row, 3, DT_RIGHT | DT_VCENTER | DT_SINGLELINE);
    }
    grid->SetItemBkColour(5, 2, RGB(0xFF, 0xF0, 0xC0));
    grid->SetColumnWidth(1, 110);
    grid->SetColumnWidth(2, 110);
    grid->SetColumnWidth(3, 90);
    owner.show();
    QApplication::setActiveWindow(&owner);
    grid->setFocus();
    grid->SetFocusCell(2, 2);
    grid->SetSelectedRange(3, 1, 4, 3);
    QImage picture = grid->grab().toImage();
    ASSERT_TRUE(picture.save(GalleryFile("editable-grid")));
    const QPoint offset = grid->viewport()->mapTo(grid, QPoint(0, 0));
    QRect focus;
    grid->GetCellRect(2, 2, &focus);
    EXPECT_TRUE(Near(PixelAt(picture, focus.topLeft() + offset), Qt::black));

    QTest::keyClick(grid, Qt::Key_Return);
    ASSERT_NE(grid->viewport()->findChild<QLineEdit*>(), nullptr);
    picture = grid->grab().toImage();
    ASSERT_TRUE(picture.save(GalleryFile("editable-grid-editing")));
}

}  // namespace
