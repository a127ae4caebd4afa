// Pictures of every skinned button in every state and both languages, for a
// person to look at: written under GALLERY_DIR/buttons in the build folder.
#include "BitButton.h"
#include "BtnPng.h"
#include "ButtonRadio.h"
#include "ComBoxBtn.h"
#include "DropListWnd.h"
#include "XPButton.h"

#include "ControlTestSupport.h"
#include "Drawing.h"
#include "Language.h"
#include "Skins.h"
#include "TestReset.h"

#include <QDir>
#include <QPainter>

#include <gtest/gtest.h>

#include <string>

namespace {

// One row of the state table, applied in order by Apply. `check` goes to SetCheck. `hover` and
// `pressed` become mouse events at (5, 5). `enabled` is set last. `highlight` only reaches buttons
// that have SetHighlight. `name` becomes part of the picture's file name.
struct StateCase {
    const char* name;
    int check;
    bool hover;
    bool pressed;
    bool enabled;
    bool highlight;
};

// There are nine states. The tests filter this table, and their expected counts follow from it.
// Four rows have check 0 and no highlight (normal, hover, pressed, disabled). Six rows are enabled
// without highlight. Eight rows have no highlight.
constexpr StateCase kButtonStates[] = {
    {"normal", 0, false, false, true, false},
    {"hover", 0, true, false, true, false},
    {"pressed", 0, true, true, true, false},
    {"checked", 1, false, false, true, false},
    {"checked-hover", 1, true, false, true, false},
    {"checked-pressed", 1, true, true, true, false},
    {"disabled", 0, false, false, false, false},
    {"disabled-checked", 1, false, false, false, false},
    {"highlight", 0, false, false, true, true},
};

// `chinese` is written into g_bChinese before any control of that language is built. `suffix` ends
// each file name, as in "hover_zh".
struct Language {
    int chinese;
    const char* suffix;
};
constexpr Language kLanguages[] = {{0, "en"}, {1, "zh"}};

// The dialog skin behind every button, so that alpha and transparency show.
class Panel : public QWidget {
public:
    // The panel takes the width and height of skin kPanel, so each picture's backdrop matches the
    // dialog skin's own size.
    Panel() { resize(FindSkin(kPanel)->width, FindSkin(kPanel)->height); }
    // One skin id gives both the panel's size and the bitmap it paints.
    static constexpr int kPanel = 9090;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        // The rect() overload scales the bitmap to the whole widget.
        painter.drawPixmap(rect(), LoadBitmap(kPanel));
    }
};

class GalleryButtonsTest : public StartUpTest {
protected:
    // mkpath creates any missing parent folders and also returns true when the folder already
    // exists. The ASSERT stops the test before any Save runs.
    void SetUp() override { ASSERT_TRUE(QDir().mkpath(m_dir)); }

    // The control with a margin of the panel around it.
    void Save(const std::string& name, const Panel& panel, const QWidget* control)
    {
        // The buttons are children of the panel, so their geometry is already in panel
        // coordinates. Growing it by 4 on each side keeps a margin of skin around the control: a
        // 40x20 button at (10, 10) gives a 48x28 picture taken from (6, 6).
        const QImage image = const_cast<Panel&>(panel).grab(control->geometry().adjusted(-4, -4, 4, 4)).toImage();
        // A null grab returns from Save before the count below, so it is not counted.
        ASSERT_FALSE(image.isNull()) << name;
        EXPECT_TRUE(image.save(m_dir + "/" + QString::fromStdString(name) + ".png")) << name;
        // Counts every attempted save, including one whose file write failed. Each test compares
        // this count with its own expected total, and the fixture is rebuilt for each test, so the
        // count starts at zero.
        ++m_saved;
    }

    // Puts a button into a state with the mouse and the owner's calls.
    template <class Button>
    static void Apply(Button* button, const StateCase& state)
    {
        // The check state is set before the mouse events, so hover and press are seen on a button
        // that is already checked or unchecked.
        button->SetCheck(state.check);
        // The requires-expression is checked at compile time. Button types without SetHighlight
        // compile without this call and ignore the row's highlight flag.
        if constexpr (requires { button->SetHighlight(true); })
            button->SetHighlight(state.highlight);
        if (state.hover)
            SendMove(button, QPoint(5, 5));
        // Only a press is sent, with no release, so the button stays down while it is grabbed.
        if (state.pressed)
            QTest::mousePress(button, Qt::LeftButton, {}, QPoint(5, 5));
        // Enabling comes after the mouse events, so hover and press reach the button before a
        // disabled row switches it off.
        button->setEnabled(state.enabled);
    }

    // GALLERY_DIR must expand to a string literal, because it is joined to "/buttons" by literal
    // concatenation.
    const QString m_dir = QStringLiteral(GALLERY_DIR "/buttons");
    int m_saved = 0;
};

// Each language builds two buttons per state: a toggle with six bitmaps plus disabled and
// highlight sets, and a plain push button that draws a caption.
TEST_F(GalleryButtonsTest, BitmapButtons)
{
    for (const Language& language : kLanguages) {
        g_bChinese = language.chinese;
        for (const StateCase& state : kButtonStates) {
            // A new panel for each state means no hover, press or check carries over between
            // pictures. The buttons are its children and are destroyed with it.
            Panel panel;
            auto* toggle = new CBitButton(&panel);
            toggle->move(10, 10);
            toggle->SetBitmaps(9010, 9011, 9012, 9013, 9014, 9015);
            toggle->SetDisabledBitmaps(9016, 9017);
            toggle->SetHighlightBitmaps(9018, 9018);

            // The plain skin carries no caption: the button draws the owner's text.
            auto* plain = new CBitButton(&panel);
            plain->move(10, 50);
            plain->SetBitmaps(9000, 9001, 9002, 0, 0, 0);
            plain->SetDisabledBitmaps(9003, 9003);
            // The caption comes from Tr after g_bChinese was set for this language.
            plain->setText(QString::fromUtf8(Tr("确定", "OK")));
            plain->setFont(ArialFont(14, 700));
            plain->SetTextColors(RGB(27, 34, 50), RGB(13, 100, 104), RGB(10, 80, 84), RGB(27, 34, 50),
                                 RGB(13, 100, 104), RGB(10, 80, 84));
            plain->SetDisabledTextColor(RGB(154, 158, 168));
            // The panel is shown before Apply, so the mouse events go to visible widgets.
            panel.show();

            Apply(toggle, state);
            Apply(plain, state);
            const std::string suffix = std::string(state.name) + "_" + language.suffix;
            Save("bitbutton-toggle_" + suffix, panel, toggle);
            // Four of the nine states pass this test: normal, hover, pressed and disabled.
            if (state.check == 0 && !state.highlight)   // the plain skin is a push button's
                Save("bitbutton-plain_" + suffix, panel, plain);
        }
    }
    // 2 languages × (9 toggle pictures + 4 plain pictures) = 26.
    EXPECT_EQ(m_saved, 2 * (9 + 4));
}

TEST_F(GalleryButtonsTest, XPButtons)
{
    for (const Language& language : kLanguages) {
        g_bChinese = language.chinese;
        for (const StateCase& state : kButtonStates) {
            // Skipping the two disabled rows and the highlight row leaves six states per language.
            if (!state.enabled || state.highlight)
                continue;   // the program gives its XP buttons no disabled or highlight bitmaps
            Panel panel;
            auto* button = new CXPButton(&panel);
            button->move(10, 10);
            button->SetBitmaps(9033, 9034, 9035, 9030, 9031, 9032);
            panel.show();
            Apply(button, state);
            // Pressed rows also have hover set, so pressed is tested first. For example,
            // "checked-pressed" gives "xpbutton_on-pressed".
            const char* mouse = state.pressed ? "pressed" : state.hover ? "hover" : "normal";
            Save(std::string("xpbutton_") + (state.check ? "on" : "off") + "-" + mouse + "_" + language.suffix, panel,
                 button);
        }
    }
    // 2 languages × 6 states = 12.
    EXPECT_EQ(m_saved, 2 * 6);
}

TEST_F(GalleryButtonsTest, PngButtons)
{
    for (const Language& language : kLanguages) {
        g_bChinese = language.chinese;
        for (const StateCase& state : kButtonStates) {
            // Leaves eight states per language.
            if (state.highlight)
                continue;
            Panel panel;
            auto* round = new CBtnPng(&panel);
            round->move(10, 10);
            round->SetPngImages(9050, 9051, 9052);
            round->SetPngCheckedImages(9053, 9054, 9055);
            round->SetPngDisabledImages(9056, 9057);
            round->SetPngImages(9050, 9051, 9052);   // the normal image gives the size
            auto* pill = new CBtnPng(&panel);
            pill->move(60, 10);
            pill->SetPngImages(9060, 9061, 9062);
            pill->SetPngCheckedImages(9063, 9064, 9065);
            panel.show();

            Apply(round, state);
            Apply(pill, state);
            const std::string suffix = std::string(state.name) + "_" + language.suffix;
            Save("btnpng-round_" + suffix, panel, round);
            if (state.enabled)   // the pill set has no disabled images
                Save("btnpng-pill_" + suffix, panel, pill);
        }
    }
    // 2 languages × (8 round pictures + 6 enabled pill pictures) = 28.
    EXPECT_EQ(m_saved, 2 * (8 + 6));
}

// Only checked and unchecked are pictured, for each language.
TEST_F(GalleryButtonsTest, RadioButtons)
{
    for (const Language& language : kLanguages) {
        g_bChinese = language.chinese;
        for (bool checked : {false, true}) {
            Panel panel;
            auto* radio = new CButtonRadio(&panel);
            // The radio gets an explicit size wide enough for its caption.
            radio->setGeometry(10, 10, 160, 22);
            radio->setText(QString::fromUtf8(Tr("使用 USB 连接", "Use USB")));
            radio->SetTextColor(RGB(27, 34, 50));
            radio->setChecked(checked);
            panel.show();
            Save(std::string("buttonradio_") + (checked ? "checked" : "unchecked") + "_" + language.suffix, panel,
                 radio);
        }
    }
    // 2 languages × 2 check states = 4.
    EXPECT_EQ(m_saved, 2 * 2);
}

TEST_F(GalleryButtonsTest, DropListButtons)
{
    // Combo-only states. The combo is set up by hand below rather than through Apply, so there is
    // no SetCheck and no press.
    constexpr StateCase kComboStates[] = {
        {"normal", 0, false, false, true, false},
        {"hover", 0, true, false, true, false},
        {"disabled", 0, false, false, false, false},
        {"highlight", 0, false, false, true, true},
    };
    for (const Language& language : kLanguages) {
        g_bChinese = language.chinese;
        for (const StateCase& state : kComboStates) {
            Panel panel;
            auto* combo = new CComBoxBtn(&panel);
            combo->move(10, 10);
            combo->SetBitmaps(9040, 9041);
            combo->SetDisabledBitmap(9042);
            combo->CreateDropList(&panel, 2820);
            for (const char* item : {Tr("高电平", "High level"), Tr("AUX 输入", "AUX input"), Tr("数字", "Digital"),
                                     Tr("蓝牙", "Bluetooth")})
                combo->AddString(QString::fromUtf8(item));
            // Selects the second of the four items.
            combo->SetCurSel(1);
            panel.show();
            combo->SetHighlight(state.highlight);
            if (state.hover)
                SendMove(combo, QPoint(5, 5));
            // As in Apply, enabling is set after the mouse move.
            combo->setEnabled(state.enabled);
            Save(std::string("comboxbtn_") + state.name + "_" + language.suffix, panel, combo);

            // Only the hover row adds an open-list picture. That gives 4 + 1 = 5 pictures per
            // language.
            if (state.hover) {
                // The open list with the mouse over its third item.
                combo->setEnabled(true);
                QTest::mouseClick(combo, Qt::LeftButton, {}, QPoint(5, 5));
                // visualItemRect is in viewport coordinates, so the move is sent to the viewport
                // rather than to the list widget itself.
                CDropListBox* list = combo->DropList()->ListBox();
                // item(2) is the third item, "Digital" or its Chinese caption.
                SendMove(list->viewport(), list->visualItemRect(list->item(2)).center());
                // The drop list is its own window, not a child of the panel. It is grabbed
                // directly instead of through Save, so the count is raised by hand.
                const QImage open = combo->DropList()->grab().toImage();
                EXPECT_TRUE(open.save(m_dir + "/comboxbtn_open-list_" + language.suffix + ".png"));
                ++m_saved;
            }
        }
    }
    // 2 languages × 5 pictures = 10.
    EXPECT_EQ(m_saved, 2 * 5);
}

}
