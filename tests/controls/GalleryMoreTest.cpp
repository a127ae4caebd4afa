// Pictures of the tab controls, the coloured list, the edits, the owner-drawn
// menu and the skin button in their states, for a person to look at: written
// under GALLERY_DIR/more in the build folder.
#include "ChEnEdit.h"
#include "ColorMenu.h"
#include "EnTabCtrl.h"
#include "HeaderCtrlCl.h"
#include "ListCtrlCl.h"
#include "PassWordEdit.h"
#include "xSkinButton.h"

#include "ControlTestSupport.h"
#include "Drawing.h"
#include "Language.h"
#include "Skins.h"
#include "TestReset.h"

#include <QDir>
#include <QPainter>

#include <gtest/gtest.h>

#include <functional>

namespace {

// Background colour given to every tab control's page area.
constexpr COLORREF kPageColour = RGB(227, 228, 238);

// The dialog skin behind each control, so that masks and transparency show.
class Panel : public QWidget {
public:
    // The caller chooses the size, and skin 9090 is stretched over it in paintEvent.
    explicit Panel(QSize size) { resize(size); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.drawPixmap(rect(), LoadBitmap(9090));
    }
};

struct Language {
    int chinese;
    const char* suffix;
};
constexpr Language kLanguages[] = {{0, "en"}, {1, "zh"}};

class GalleryMoreTest : public StartUpTest {
protected:
    void SetUp() override
    {
        // Runs before any test builds its controls. The gallery folder is created before any Save.
        CreateSharedDrawingObjects();
        ASSERT_TRUE(QDir().mkpath(m_dir));
    }
    // The custom look is switched through a static call, so TearDown turns it off to keep it from
    // reaching later tests.
    void TearDown() override { CEnTabCtrl::EnableCustomLook(false, 0); }

    void Save(const QString& name, QWidget& widget)
    {
        // Lets posted updates and layout run before the widget is grabbed.
        QCoreApplication::processEvents();
        const QImage image = widget.grab().toImage();
        ASSERT_FALSE(image.isNull()) << name.toStdString();
        EXPECT_TRUE(image.save(m_dir + QLatin1Char('/') + name + QStringLiteral(".png"))) << name.toStdString();
    }

    const QString m_dir = QStringLiteral(GALLERY_DIR "/more");
};

// Turns the UTF-8 text chosen by Tr into a QString.
QString Tr2(const char* chinese, const char* english)
{
    return QString::fromUtf8(Tr(chinese, english));
}

TEST_F(GalleryMoreTest, TabControls)
{
    // `look` is passed to EnableCustomLook, and 0 turns the custom look off. `tabs` is how many of
    // the five names are inserted. `selected` is the index given to SetCurSel.
    struct Shot {
        const char* name;
        uint32_t look;
        int drawMode;
        int tabs;
        int selected;
    };
    // The first shot has no tabs and selection -1, to show the empty page area alone.
    const Shot shots[] = {
        {"tabs-view-page-area", 0x1F, CBaseTabCtrl::OwnerDrawnAll, 0, -1},
        {"tabs-look-1f-first-selected", 0x1F, CBaseTabCtrl::OwnerDrawnAll, 5, 0},
        {"tabs-look-1f-third-selected", 0x1F, CBaseTabCtrl::OwnerDrawnAll, 5, 2},
        {"tabs-colour-flat-edges", 0x13, CBaseTabCtrl::OwnerDrawnAll, 5, 1},
        {"tabs-flat-plain", 0x01, CBaseTabCtrl::OwnerDrawnAll, 5, 1},
        {"tabs-system-drawn", 0x00, CBaseTabCtrl::SystemDrawn, 5, 1},
    };
    const char* const names[] = {"Output", "Input", "Mixer Channels", "Spare", "System"};
    for (const Shot& shot : shots) {
        // The look is set before the control is constructed, for each shot in turn.
        CEnTabCtrl::EnableCustomLook(shot.look != 0, shot.look);
        CEnTabCtrl tabs;
        tabs.resize(420, 110);
        // `tabs` must not exceed the five entries in `names`.
        for (int i = 0; i < shot.tabs; ++i)
            tabs.InsertItem(i, QString::fromLatin1(names[i]));
        tabs.SetCurSel(shot.selected);
        tabs.SetBkgndColor(kPageColour);
        tabs.SetDrawMode(shot.drawMode);
        tabs.show();
        Save(QString::fromLatin1(shot.name), tabs);
    }
}

TEST_F(GalleryMoreTest, ColouredList)
{
    for (const Language& language : kLanguages) {
        g_bChinese = language.chinese;
        for (bool selection : {false, true}) {
            CListCtrlCl list;
            list.resize(360, 170);
            list.InsertColumn(0, Tr2("通道", "Channel"), CListCtrlCl::LVCFMT_LEFT, 100);
            list.InsertColumn(1, Tr2("状态", "State"), CListCtrlCl::LVCFMT_CENTER, 120);
            list.InsertColumn(2, Tr2("增益", "Gain"), CListCtrlCl::LVCFMT_RIGHT, 100);
            // Four rows of three columns: column 0 is inserted as the item, and columns 1 and 2
            // are set as item text.
            const char* rows[][3] = {{"Output 1", "Link", "-3.0 dB"},
                                     {"Output 2", "Edit", "0.0 dB"},
                                     {"Output 3", "Link", "+2.5 dB"},
                                     {"Output 4", "Edit", "-12.0 dB"}};
            for (int r = 0; r < 4; ++r) {
                list.InsertItem(r, QString::fromLatin1(rows[r][0]));
                for (int c = 1; c < 3; ++c)
                    list.SetItemText(r, c, QString::fromLatin1(rows[r][c]));
            }
            list.SetRowHeight(24);
            list.SetHeaderHeightFactor(1.3f);
            list.SetColumnBkColor(0, RGB(235, 240, 250));
            list.SetRowBkColor(2, RGB(255, 244, 214));
            list.SetColumnTextColor(2, RGB(0, 90, 160));
            list.SetCellTextColor(1, 3, RGB(200, 0, 0));
            // Only the second run of each language selects a row, so each language gets a
            // "colours" picture and a "selected" picture.
            if (selection)
                list.selectRow(1);
            list.show();
            // For example, "list-selected-zh".
            Save(QStringLiteral("list-%1-%2").arg(selection ? "selected" : "colours", language.suffix), list);
        }
    }
}

TEST_F(GalleryMoreTest, EditsAndMenu)
{
    Panel panel(QSize(260, 90));
    auto* chinese = new CChEnEdit(true, &panel);
    chinese->setGeometry(10, 10, 240, 22);
    // AlignDoubleBytes prepares the mixed text before it is set into the edit.
    chinese->setText(CChEnEdit::AlignDoubleBytes(QString::fromUtf8("a中b文")));
    auto* password = new CPassWordEdit(&panel);
    password->setGeometry(10, 50, 240, 22);
    password->setText(QStringLiteral("Secret42"));
    panel.show();
    Save(QStringLiteral("edits"), panel);

    CColorMenu menu;
    menu.AppendOwnerDrawItem(1);
    // The second owner-drawn item is kept so it can be made active after the menu is shown.
    QAction* chosen = menu.AppendOwnerDrawItem(2);
    menu.AppendOwnerDrawItem(3);
    menu.addSeparator();
    menu.addAction(QString::fromUtf8("生成新联调组"));
    menu.popup(QPoint(0, 0));
    // The menu must be exposed on screen before an action is made active and grabbed. If it never
    // appears, the test stops here.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&menu));
    menu.setActiveAction(chosen);
    Save(QStringLiteral("colormenu-second-selected"), menu);
}

TEST_F(GalleryMoreTest, SkinButtonStates)
{
    struct State {
        const char* name;
        std::function<void(CxSkinButton*)> apply;
    };
    // Each lambda puts one state on a button, and the loop applies it to both buttons in the same
    // way.
    const State states[] = {
        {"normal", [](CxSkinButton*) {}},
        {"hover", [](CxSkinButton* b) { SendMove(b, QPoint(14, 14)); }},
        {"pressed", [](CxSkinButton* b) { QTest::mousePress(b, Qt::LeftButton, {}, QPoint(14, 14)); }},
        {"checked", [](CxSkinButton* b) { b->SetCheck(1); }},
        {"focus", [](CxSkinButton* b) { b->setFocus(); }},
        {"disabled", [](CxSkinButton* b) { b->setEnabled(false); }},
    };
    for (const Language& language : kLanguages) {
        g_bChinese = language.chinese;
        for (const State& state : states) {
            Panel panel(QSize(200, 48));
            // Round, shaped by its mask, drawn at its own size.
            auto* round = new CxSkinButton(&panel);
            round->SetButtonStyle(3);
            round->move(10, 10);
            round->SetSkin(9050, 9052, 9051, 9056, 9053, 9050, CxSkinButton::DrawOwnSize, 0, 0);
            // Stretched over a wider button with a caption, an edge and a focus rectangle.
            auto* plain = new CxSkinButton(&panel);
            plain->SetButtonStyle(3);
            plain->setGeometry(50, 8, 120, 32);
            plain->SetSkin(9000, 9002, 9001, 0, 0, 0, CxSkinButton::DrawStretched, 1, 3);
            plain->setText(Tr2("方案", "Variant"));
            panel.show();
            // The window is activated so that the "focus" state's setFocus lands in an active
            // window.
            panel.activateWindow();
            state.apply(round);
            state.apply(plain);
            // For example, "skinbutton-hover-en".
            Save(QStringLiteral("skinbutton-%1-%2").arg(QString::fromLatin1(state.name), language.suffix), panel);
        }
    }
}

}
