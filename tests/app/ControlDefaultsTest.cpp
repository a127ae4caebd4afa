// The framework's defaults of each kind of control, on the program's own
// windows: what Qt adds and the framework's controls lack is off, what the
// framework's controls do and Qt's do not is there.
#include "QMX540View.h"

#include "AboutDlg.h"
#include "Add_PW_Dlg.h"
#include "BitButton.h"
#include "BitmapSlider.h"
#include "BtnPng.h"
#include "ButtonRadio.h"
#include "CVersionDlg.h"
#include "DataViewDlg.h"
#include "Drawing.h"
#include "Level_Delay_Dlg.h"
#include "LockDataDlg.h"
#include "MessageBox.h"
#include "OutputDlg.h"
#include "PromptRecorder.h"
#include "PhaseSettingDlg.h"
#include "ReMap_Dlg.h"
#include "SaveDlg.h"
#include "Sync.h"
#include "ShellTestSupport.h"
#include "Skins.h"
#include "StaticControl.h"
#include "SxGroupBox.h"
#include "TextFields.h"
#include "ViewCommands.h"
#include "XPButton.h"
#include "xSkinButton.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTableWidget>
#include <QTest>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>

namespace {

// The view in the program's main window, shown and active, with no device.
class ControlDefaults : public viewtest::ViewTest<> {
protected:
    void SetUp() override
    {
        ViewTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(StartView(StartLink::None, On::Document));
        ShowInFrame(frame);
        frame.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&frame));
    }
    void TearDown() override
    {
        view->OnDestroy();
        view->setParent(nullptr);
        ViewTest::TearDown();
    }
    QWidget* PageCtrl(int id) const { return FindCtrl(view->OutputPage(), id); }
    ViewCommands& Commands() { return view->Commands(); }

    QMainWindow frame;
};

// What an edit shows inside its frame, as it stands on its window.
QImage Shot(QWidget* edit)
{
    QWidget* window = edit->window();
    return window->grab(QRect(edit->mapTo(window, QPoint()), edit->size()).adjusted(2, 2, -2, -2)).toImage();
}

// The colour most of a picture has: what its text stands on.
QRgb Background(const QImage& picture)
{
    std::map<QRgb, int> counts;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            ++counts[picture.pixel(x, y)];
    return std::ranges::max_element(counts, {}, &std::pair<const QRgb, int>::second)->first;
}

// The text's pixel that stands out most from the background: the text's own
// colour, or near it where the font's strokes cover no pixel whole.
QRgb StrongestInk(const QImage& picture)
{
    const QRgb back = Background(picture);
    const auto distance = [back](QRgb c) {
        return std::abs(qRed(c) - qRed(back)) + std::abs(qGreen(c) - qGreen(back)) + std::abs(qBlue(c) - qBlue(back));
    };
    QRgb strongest = back;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            if (distance(picture.pixel(x, y)) > distance(strongest))
                strongest = picture.pixel(x, y);
    return strongest;
}

bool Near(QRgb a, QRgb b)
{
    constexpr int kTolerance = 24;
    return std::abs(qRed(a) - qRed(b)) <= kTolerance && std::abs(qGreen(a) - qGreen(b)) <= kTolerance
           && std::abs(qBlue(a) - qBlue(b)) <= kTolerance;
}

// A window of the program's own for controls that need one around them.
class ProgramDialog : public QDialog {
public:
    ProgramDialog() { resize(300, 200); }
};

// The dialog gives an edit the focus: its first focus, Tab and Shift+Tab
// select the whole text, so that typing replaces what the dialog proposes.
TEST_F(ControlDefaults, AnEditsWholeTextIsSelectedWhenItsDialogGivesItTheFocus)
{
    {
        CommandLock lock(g_csCommand);
        CStringToFixed(PresetImage(2) + PRESET_NAME_OFFSET, PRESET_NAME_SIZE, "Preset 2");
    }
    CSaveDlg dialog;
    dialog.m_nPreset = 2;
    QString first, typed, afterTab;
    shelltest::AnswerNextModal([&](QDialog& d) {
        QApplication::setActiveWindow(&d);
        auto* edit = static_cast<QLineEdit*>(FindCtrl(&d, CSaveDlg::IDC_NAME));
        first = edit->selectedText();
        QTest::keyClicks(edit, QStringLiteral("X"));
        typed = edit->text();
        edit->deselect();
        QTest::keyClick(edit, Qt::Key_Tab);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        afterTab = QApplication::focusWidget() == edit ? edit->selectedText() : QStringLiteral("(not back)");
        d.reject();
    });
    dialog.exec();
    EXPECT_EQ(first, QStringLiteral("Preset 2"));
    EXPECT_EQ(typed, QStringLiteral("X"));
    EXPECT_EQ(afterTab, QStringLiteral("X"));
}

// A disabled edit draws its text in the system's grey, whatever colour its
// owner gives the text, on the background its page gives it. On the output
// page the graphic equaliser disables the bands' frequency and Q fields.
TEST_F(ControlDefaults, ADisabledEditDrawsItsTextInTheSystemsGrey)
{
    PromptRecorder prompts(IDYES);
    CSaveDlg name;
    CLockDataDlg* log = g_pLockDataDlg;
    for (QWidget* w : std::initializer_list<QWidget*>{&name, log})
        w->show();
    // Their texts, with nothing selected.
    auto* nameEdit = static_cast<QLineEdit*>(FindCtrl(&name, CSaveDlg::IDC_NAME));
    nameEdit->setText(QStringLiteral("Club 7"));
    auto* logEdit = static_cast<QLineEdit*>(FindCtrl(log, CLockDataDlg::IDC_EDIT_SMALL1));
    logEdit->setText(QStringLiteral("55"));
    log->SentEdit()->setPlainText(QStringLiteral("AA 55 01"));
    // An owner that colours the text in every state, once shown.
    auto* coloured = static_cast<QLineEdit*>(FindCtrl(log, CLockDataDlg::IDC_EDIT_SMALL2));
    coloured->setText(QStringLiteral("01"));
    QPalette red = coloured->palette();
    red.setColor(QPalette::Text, Qt::red);
    coloured->setPalette(red);
    struct Kind {
        const char* edit;
        QWidget* shown;   // where its text is drawn
        QRgb live;
        std::function<void()> disable;
    };
    auto* bandFreq = PageCtrl(COutputDlg::IDC_BAND_FREQ + 1);
    QWidget* bandGain = PageCtrl(COutputDlg::IDC_BAND_GAIN + 1);
    const QImage liveGain = Shot(bandGain);
    const Kind kinds[] = {
        {"a band's frequency field, in the graphic mode", bandFreq, qRgb(255, 255, 255),
         [&] { QTest::mouseClick(PageCtrl(COutputDlg::IDC_EQ_MODE), Qt::LeftButton); }},
        {"the name edit", nameEdit, qRgb(0, 0, 0), [&] { nameEdit->setEnabled(false); }},
        {"a plain edit", logEdit, qRgb(0, 0, 0), [&] { logEdit->setEnabled(false); }},
        {"a plain edit its owner colours", coloured, qRgb(255, 0, 0), [&] { coloured->setEnabled(false); }},
        {"a text window", log->SentEdit()->viewport(), qRgb(0, 0, 0), [&] { log->SentEdit()->setEnabled(false); }},
    };
    for (const Kind& k : kinds) {
        SCOPED_TRACE(k.edit);
        const QImage live = Shot(k.shown);
        EXPECT_TRUE(Near(StrongestInk(live), k.live)) << std::hex << StrongestInk(live);
        k.disable();
        ASSERT_FALSE(k.shown->isEnabled());
        const QImage disabled = Shot(k.shown);
        EXPECT_TRUE(Near(StrongestInk(disabled), FromColorref(GRAY_TEXT_COLOR).rgb())) << std::hex
                                                                                         << StrongestInk(disabled);
        if (k.shown == bandFreq) {
            EXPECT_EQ(Background(disabled), Background(live));
        }
    }
    // The band's gain field stays live: drawn as in the parametric mode.
    EXPECT_EQ(Shot(bandGain), liveGain);
}

// Opens an edit's context menu as a right click does, through its window.
void RightClick(QWidget* control)
{
    QWidget* window = control->window();
    QTest::mouseClick(window->windowHandle(), Qt::RightButton, {}, control->mapTo(window, QPoint(4, 4)));
}

// Chooses the item of the open popup menu whose text starts so; false without one.
bool Choose(const QString& item)
{
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    if (!menu)
        return false;
    for (QAction* action : menu->actions())
        if (action->text().startsWith(item)) {
            QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(action).center());
            QCoreApplication::processEvents();
            return true;
        }
    menu->close();
    return false;
}

// A right click on an edit without the focus gives it the focus first, its
// whole text selected as a first focus selects it, then opens its menu: the
// menu's paste replaces the text, and leaving the field commits it, as typing
// would. An edit with no menu (the password) takes no focus either.
TEST_F(ControlDefaults, ARightClickGivesAnEditTheFocusBeforeItsMenuOpens)
{
    auto* band4 = static_cast<QLineEdit*>(PageCtrl(COutputDlg::IDC_BAND_GAIN + 3));
    QWidget* band5 = PageCtrl(COutputDlg::IDC_BAND_GAIN + 4);
    band5->setFocus(Qt::OtherFocusReason);
    QApplication::clipboard()->setText(QStringLiteral("5"));
    RightClick(band4);
    EXPECT_TRUE(band4->hasFocus());
    EXPECT_EQ(band4->selectedText(), band4->text());
    ASSERT_TRUE(Choose(QStringLiteral("&Paste")));
    EXPECT_EQ(band4->text(), QStringLiteral("5"));
    const QWidget* band6 = PageCtrl(COutputDlg::IDC_BAND_GAIN + 5);
    QTest::mouseClick(frame.windowHandle(), Qt::LeftButton, {}, band6->mapTo(&frame, QPoint(4, 4)));
    EXPECT_EQ(doc->m_ktvData.GetOut(g_curOutput).GetBand(3)->GetGainIndex(), GAIN_INDEX_0DB + 50);

    CSaveDlg name;
    Add_PW_Dlg password;
    CLockDataDlg* log = g_pLockDataDlg;
    for (QWidget* w : std::initializer_list<QWidget*>{&name, &password, log})
        w->show();
    auto* nameEdit = static_cast<QLineEdit*>(FindCtrl(&name, CSaveDlg::IDC_NAME));
    nameEdit->setText(QStringLiteral("Club 7"));
    auto* small = static_cast<QLineEdit*>(FindCtrl(log, CLockDataDlg::IDC_EDIT_SMALL1));
    small->setText(QStringLiteral("55"));
    log->SentEdit()->setPlainText(QStringLiteral("AA 55 01"));
    auto* secret = static_cast<QLineEdit*>(FindCtrl(&password, Add_PW_Dlg::IDC_PASSWORD));
    secret->setText(QStringLiteral("abc"));
    struct Kind {
        const char* edit;
        QWidget* widget;
        QWidget* clicked;
        QWidget* elsewhere;   // has the focus before
        bool menu;
    };
    const Kind kinds[] = {
        {"the name edit", nameEdit, nameEdit, FindCtrl(&name, CSaveDlg::IDC_OK), true},
        {"a plain edit", small, small, log->ReceivedEdit(), true},
        {"a text window", log->SentEdit(), log->SentEdit()->viewport(), small, true},
        {"the password edit", secret, secret, FindCtrl(&password, Add_PW_Dlg::IDC_OK), false},
    };
    for (const Kind& k : kinds) {
        SCOPED_TRACE(k.edit);
        QApplication::setActiveWindow(k.widget->window());
        k.elsewhere->setFocus(Qt::OtherFocusReason);
        ASSERT_TRUE(k.elsewhere->hasFocus());
        RightClick(k.clicked);
        EXPECT_EQ(k.widget->hasFocus(), k.menu);
        EXPECT_EQ(Choose(QStringLiteral("&Paste")), k.menu);
        if (k.menu) {
            EXPECT_TRUE(k.widget->hasFocus());
            const QString shown = qobject_cast<QLineEdit*>(k.widget)
                                      ? static_cast<QLineEdit*>(k.widget)->text()
                                      : static_cast<QPlainTextEdit*>(k.widget)->toPlainText();
            EXPECT_EQ(shown, QStringLiteral("5"));
        }
    }
}

// When a modal window ends, the window it was made for is active again and
// its focus control has the focus: keys go on where they were.
TEST_F(ControlDefaults, TheOwnerIsActiveAgainWhenAModalWindowEndsAndItsFocusIsBack)
{
    struct Case {
        const char* window;
        std::function<void()> open;
    };
    const Case cases[] = {
        {"a dialog of the program's, made for the page", [this] { view->OutputPage()->ResetOutputMap(); }},
        {"the machine-preset dialog, made for no window",
         [this] {
             viewtest::PretendConnected(*view);
             Commands().OnMenuCommand(CQMX540View::ID_LOAD_MACHINE_PRESET);
             view->DeviceLink().m_bConnected = 0;
         }},
        {"the message box",
         [] {
             CMessageBoxDlg box(QStringLiteral("text"), MB_OKCANCEL, QString(), 0);
             box.exec();
         }},
        {"the file dialog",
         [this] {
             viewtest::PretendConnected(*view);
             Commands().OnMenuCommand(CQMX540View::ID_LOAD_PRESET_FILE);
             view->DeviceLink().m_bConnected = 0;
         }},
    };
    QWidget* band2 = PageCtrl(COutputDlg::IDC_BAND_FREQ + 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.window);
        band2->setFocus();
        ASSERT_EQ(QApplication::focusWidget(), band2);
        shelltest::AnswerNextModal([](QDialog& d) {
            EXPECT_TRUE(viewtest::WaitFor([&] { return QApplication::activeWindow() == &d; }));
            d.reject();
        });
        c.open();
        EXPECT_TRUE(viewtest::WaitFor([&] { return QApplication::activeWindow() == &frame; }));
        EXPECT_EQ(QApplication::focusWidget(), band2);
    }
}

// A press that loses the focus before its release is over: the button is
// up, and a release back over it clicks nothing.
TEST_F(ControlDefaults, APressedButtonLosesItsPressWithTheFocus)
{
    ProgramDialog dialog;
    auto* other = new QLineEdit(&dialog);
    other->setGeometry(0, 150, 100, 20);
    struct Kind {
        const char* name;
        QAbstractButton* button;
    };
    auto* radio = new CButtonRadio(&dialog);
    radio->setAutoExclusive(true);
    const Kind kinds[] = {
        {"push button", new QPushButton(QStringLiteral("push"), &dialog)},
        {"check box", new QCheckBox(QStringLiteral("check"), &dialog)},
        {"radio button", radio},
        {"bitmap button", new CBitButton(&dialog)},
        {"XP button", new CXPButton(&dialog)},
        {"skin button", new CxSkinButton(&dialog)},
        {"PNG button", new CBtnPng(&dialog)},
    };
    dialog.show();
    QApplication::setActiveWindow(&dialog);
    for (const Kind& k : kinds) {
        SCOPED_TRACE(k.name);
        k.button->setGeometry(10, 10, 80, 30);
        k.button->setFocusPolicy(Qt::StrongFocus);
        k.button->raise();
        int clicks = 0;
        const auto counting = QObject::connect(k.button, &QAbstractButton::clicked, [&clicks] { ++clicks; });
        const QPoint middle = k.button->rect().center();
        QTest::mousePress(k.button, Qt::LeftButton, {}, middle);
        ASSERT_TRUE(k.button->hasFocus());
        other->setFocus(Qt::OtherFocusReason);
        QMouseEvent move(QEvent::MouseMove, middle, k.button->mapToGlobal(middle), Qt::NoButton, Qt::LeftButton,
                         Qt::NoModifier);
        QApplication::sendEvent(k.button, &move);
        EXPECT_FALSE(k.button->isDown());
        QTest::mouseRelease(k.button, Qt::LeftButton, {}, middle);
        EXPECT_EQ(clicks, 0);
        QObject::disconnect(counting);
        k.button->hide();
    }

    // On the view: the mixer button pressed, the focus taken to a band's
    // field, the release back over the button: the page stays as it was.
    dialog.hide();
    QApplication::setActiveWindow(&frame);
    QAbstractButton* mixer = view->MixerButton();
    const bool outputShown = view->OutputPage()->isVisible();
    const QPoint middle = mixer->rect().center();
    QTest::mousePress(mixer, Qt::LeftButton, {}, middle);
    PageCtrl(COutputDlg::IDC_BAND_FREQ)->setFocus(Qt::OtherFocusReason);
    QMouseEvent back(QEvent::MouseMove, middle, mixer->mapToGlobal(middle), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(mixer, &back);
    QTest::mouseRelease(mixer, Qt::LeftButton, {}, middle);
    QCoreApplication::processEvents();
    EXPECT_EQ(view->OutputPage()->isVisible(), outputShown);
}

// The mouse over a static without the notify style, or a group box, reaches
// the window beneath; the notifying statics (the sliders) take it.
TEST_F(ControlDefaults, AStaticWithoutTheNotifyStyleTakesNoMouse)
{
    CPhaseSettingDlg phase(nullptr, &doc->m_ktvData.GetOut(0), 0, QStringLiteral("CH1"));
    CReMap_Dlg reset(nullptr);
    CVersionDlg about;
    ProgramDialog boxed;
    auto* box = new CSxGroupBox(&boxed);
    box->setGeometry(10, 10, 200, 100);
    SetCtrlId(box, 1889);
    for (QWidget* w : std::initializer_list<QWidget*>{&phase, &reset, &about, &boxed})
        w->show();
    struct Case {
        const char* control;
        QWidget* dialog;
        int id;
        bool takesTheMouse;
    };
    const Case cases[] = {
        {"the polarity picture", &phase, CPhaseSettingDlg::IDC_POLARITY_VIEW, false},
        {"the phase slider", &phase, CPhaseSettingDlg::IDC_PHASE_SLIDER, true},
        {"the frequency slider", &phase, CPhaseSettingDlg::IDC_FREQ_SLIDER, true},
        {"a text static", &reset, CReMap_Dlg::IDC_TEXT, false},
        {"a static drawn over its dialog", &about, CVersionDlg::IDC_SOFTWARE, false},
        {"a bitmap static", &about, CVersionDlg::IDC_PICTURE, false},
        {"a group box", &boxed, 1889, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.control);
        QWidget* control = FindCtrl(c.dialog, c.id);
        ASSERT_NE(control, nullptr);
        const QPoint at = control->mapTo(c.dialog, QPoint(2, 2));
        EXPECT_EQ(c.dialog->childAt(at) == control, c.takesTheMouse);
    }

    // A click on the polarity picture moves neither its thumb nor the focus.
    auto* picture = static_cast<CBitmapSlider*>(FindCtrl(&phase, CPhaseSettingDlg::IDC_POLARITY_VIEW));
    QApplication::setActiveWindow(&phase);
    QWidget* focus = QApplication::focusWidget();
    const int position = picture->GetPos();
    for (int i = 0; i < 3; ++i)
        QTest::mouseClick(phase.windowHandle(), Qt::LeftButton, {}, picture->mapTo(&phase, picture->rect().center()));
    EXPECT_EQ(picture->GetPos(), position);
    EXPECT_EQ(QApplication::focusWidget(), focus);
}

// A bitmap static takes its bitmap's size (an icon static the system's icon
// size), whatever its template rectangle; its top-left corner stays.
TEST_F(ControlDefaults, ABitmapStaticTakesTheSizeOfItsBitmap)
{
    CVersionDlg version;
    CAboutDlg about;
    CLevel_Delay_Dlg levels(nullptr);
    levels.Create();
    struct Case {
        const char* picture;
        QLabel* label;
        QSize size;
    };
    const Case cases[] = {
        {"the about picture", static_cast<QLabel*>(FindCtrl(&version, CVersionDlg::IDC_PICTURE)),
         LoadBitmap(CVersionDlg::IDB_PICTURE).size()},
        {"the link picture", static_cast<QLabel*>(FindCtrl(&levels, CLevel_Delay_Dlg::IDC_LINK_PICTURE)),
         LoadBitmap(710).size()},
        {"the program icon", about.findChild<QLabel*>(), QSize(32, 32)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.picture);
        ASSERT_NE(c.label, nullptr);
        EXPECT_EQ(c.label->size(), c.size);
    }
}

// A text static shows its text as it is, from the top of its rectangle,
// wrapped at words; the question of the map reset included.
TEST_F(ControlDefaults, AStaticsTextStandsAtTheTopAsItIs)
{
    CReMap_Dlg reset(nullptr);
    reset.show();
    auto* question = static_cast<QLabel*>(FindCtrl(&reset, CReMap_Dlg::IDC_TEXT));
    ASSERT_NE(question, nullptr);
    EXPECT_EQ(question->alignment(), Qt::AlignHCenter | Qt::AlignTop);
    EXPECT_TRUE(question->wordWrap());
    // The first row the text inks lies within its first line.
    const QImage picture = question->grab().toImage();
    int firstInked = -1;
    for (int y = 0; y < picture.height() && firstInked < 0; ++y)
        for (int x = 0; x < picture.width(); ++x)
            if (qGray(picture.pixel(x, y)) < 100) {
                firstInked = y;
                break;
            }
    EXPECT_GE(firstInked, 0);
    EXPECT_LT(firstInked, QFontMetrics(question->font()).height() / 2);

    // Markup is text; "&&" is one '&', as "&" is where prefixes are off.
    ProgramDialog dialog;
    auto* label = new QLabel(QStringLiteral("<b>12\" Sub</b>"), &dialog);
    auto* doubled = new QLabel(QStringLiteral("L&&R"), &dialog);
    auto* plain = new QLabel(QStringLiteral("L&R"), &dialog);
    SetStaticStyle(plain, SS_NOPREFIX);
    for (QLabel* l : {label, doubled, plain})
        l->resize(200, 20);
    dialog.show();
    EXPECT_EQ(label->textFormat(), Qt::PlainText);
    EXPECT_EQ(label->alignment(), Qt::AlignLeft | Qt::AlignTop);
    EXPECT_EQ(doubled->grab().toImage(), plain->grab().toImage());
}

// No edit of the program's windows takes a text dropped on it.
TEST_F(ControlDefaults, NoEditTakesADrop)
{
    CSaveDlg name;
    ProgramDialog other;
    auto* edit = new QLineEdit(&other);
    auto* text = new QPlainTextEdit(&other);
    text->move(0, 30);
    for (QWidget* w : std::initializer_list<QWidget*>{&name, &other})
        w->show();
    struct Case {
        const char* edit;
        QWidget* widget;
    };
    const Case cases[] = {
        {"a numeric field", PageCtrl(COutputDlg::IDC_BAND_FREQ)},
        {"the name edit", FindCtrl(&name, CSaveDlg::IDC_NAME)},
        {"a plain edit", edit},
        {"a text window", text->viewport()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.edit);
        ASSERT_NE(c.widget, nullptr);
        EXPECT_FALSE(c.widget->acceptDrops());
    }
}

// A press inside a text window's selection starts a selection anew, as the
// framework's multi-line edit does; no selected text is dragged out.
TEST_F(ControlDefaults, APressInATextWindowsSelectionStartsANewSelectionAndDragsNothingOut)
{
    CLockDataDlg* log = g_pLockDataDlg;
    log->show();
    QPlainTextEdit* text = log->SentEdit();
    text->setPlainText(QStringLiteral("AA 55 01 02 03"));
    text->selectAll();
    const auto at = [text](int position) {
        QTextCursor cursor = text->textCursor();
        cursor.setPosition(position);
        return text->cursorRect(cursor).center();
    };
    QWidget* viewport = text->viewport();
    QTest::mousePress(viewport, Qt::LeftButton, {}, at(3));
    QTest::mouseMove(viewport, at(6));
    QTest::mouseMove(viewport, at(8));
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, at(8));
    EXPECT_EQ(text->textCursor().selectedText(), QStringLiteral("55 01"));
    EXPECT_EQ(text->toPlainText(), QStringLiteral("AA 55 01 02 03"));
}

// A heading of a list selects nothing, and no cell is edited in place.
TEST_F(ControlDefaults, AListsHeadingSelectsNothingAndNoCellIsEditedInPlace)
{
    ProgramDialog dialog;
    auto* list = new QTableWidget(3, 2, &dialog);
    list->setGeometry(0, 0, 300, 200);
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 2; ++column)
            list->setItem(row, column, new QTableWidgetItem(QStringLiteral("cell")));
    dialog.show();
    QApplication::setActiveWindow(&dialog);

    QHeaderView* heading = list->horizontalHeader();
    QTest::mouseClick(heading->viewport(), Qt::LeftButton, {}, QPoint(heading->sectionPosition(1) + 5, 5));
    EXPECT_TRUE(list->selectedItems().isEmpty());

    const QRect cell = list->visualItemRect(list->item(1, 0));
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, cell.center());
    QTest::keyClick(list, Qt::Key_F2);
    EXPECT_EQ(list->findChild<QLineEdit*>(), nullptr);
    EXPECT_EQ(list->item(1, 0)->text(), QStringLiteral("cell"));
}

// A middle click on a scroll bar moves nothing: the framework's has no such jump.
TEST_F(ControlDefaults, AMiddleClickMovesNoScrollBar)
{
    ProgramDialog dialog;
    auto* bar = new QScrollBar(Qt::Vertical, &dialog);
    bar->setRange(0, 100);
    bar->setGeometry(0, 0, 16, 200);
    dialog.show();
    QTest::mouseClick(dialog.windowHandle(), Qt::MiddleButton, {}, QPoint(8, 150));
    EXPECT_EQ(bar->value(), 0);
}

} // namespace
