// The keys of the fields and faders as the framework gives them. Keys
// pressed with Alt are system keys: on the real view against the device
// emulator no field, spin or fader acts on one and nothing is sent, while the
// same keys without Alt act; in the name and password dialogs Alt with a
// letter types nothing, while AltGr still types its character; in Qt's own
// file dialog the name field types nothing with Alt and the dialog's
// mnemonics still act; a combo box opens and closes its list on Alt+Up and
// Alt+Down. A fader's page keys move it while it holds the focus. Shift+F10
// opens a field's menu as the Menu key does.
#include "QMX540View.h"

#include "BitmapSlider.h"
#include "ConnectDlg.h"
#include "DataDefine.h"
#include "DeviceSim.h"
#include "FileDialogDriver.h"
#include "GainDlg.h"
#include "KTV_Data.h"
#include "KTV_OutData.h"
#include "LinkFlags.h"
#include "MixInPutCom.h"
#include "NumEdit.h"
#include "OutRoute_Dlg.h"
#include "OutputDlg.h"
#include "RouteMixCom.h"
#include "SaveDlg.h"
#include "Sync.h"
#include "UnEncryption.h"
#include "ViewCommands.h"
#include "WindowEvent.h"
#include "app/ViewTestSupport.h"

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QCompleter>
#include <QFileDialog>
#include <QLineEdit>
#include <QMenu>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <functional>
#include <tuple>
#include <vector>

namespace {

using viewtest::WaitFor;

// A key of a case; withAlt: pressed with Alt in the case's Alt run.
struct Key {
    Qt::Key key;
    Qt::KeyboardModifiers modifiers = {};
    bool withAlt = true;
};

// Delivers the window messages posted so far, and those they post in turn.
void DeliverPosted()
{
    class Count : public QObject {
    public:
        int delivered = 0;
        bool eventFilter(QObject*, QEvent* e) override
        {
            delivered += e->type() == WindowEvent::EventType();
            return false;
        }
    } count;
    QCoreApplication::instance()->installEventFilter(&count);
    for (int before = -1; before != count.delivered;) {
        before = count.delivered;
        QCoreApplication::sendPostedEvents(nullptr, WindowEvent::EventType());
    }
    QCoreApplication::instance()->removeEventFilter(&count);
}

// Each key as the keyboard gives it to the control with the focus.
void Press(const std::vector<Key>& keys)
{
    for (const Key& k : keys) {
        QTest::keyClick(QApplication::focusWidget(), k.key, k.modifiers);
        DeliverPosted();
    }
}

std::vector<Key> WithAlt(std::vector<Key> keys)
{
    for (Key& k : keys)
        if (k.withAlt)
            k.modifiers |= Qt::AltModifier;
    return keys;
}

// A character typed with AltGr, as it may come: with Ctrl and Alt, or with
// the group switch.
void TypeCharacter(QWidget* edit, const QString& character, Qt::KeyboardModifiers modifiers)
{
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Q, modifiers, character);
    QCoreApplication::sendEvent(edit, &press);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Q, modifiers, character);
    QCoreApplication::sendEvent(edit, &release);
}

// A point on a fader's thumb, where a click moves nothing.
QPoint OnTheThumb(const CBitmapSlider* fader)
{
    return fader->ThumbRect().center();
}

class SystemKeys : public viewtest::ViewTest<> {
protected:
    void SetUp() override
    {
        ViewTest::SetUp();
        g_bChinese = 0;
        ASSERT_NO_FATAL_FAILURE(StartView(StartLink::Tcp));
        ASSERT_NO_FATAL_FAILURE(ShowActive());
    }

    QWidget* PageCtrl(int id) const { return FindCtrl(view->OutputPage(), id); }
    CBitmapSlider* Master() const { return view->GainStrip()->LevelSlider(); }
    void Click(QWidget* control, QPoint at)
    {
        QTest::mouseClick(control, Qt::LeftButton, {}, at);
        DeliverPosted();
    }

    using Write = std::tuple<int, int, int>;   // block, channel or sub-type, item
    // What the device received but the marker's writes (below).
    std::vector<Write> Writes() const
    {
        std::vector<Write> writes;
        for (const devsim::Frame& f : sim.ReceivedFrames())
            if (f.command == devsim::kWrite && !IsMarker(f))
                writes.emplace_back(f.block, f.channel, f.item);
        return writes;
    }
    // What the device received, ended by a change the worker always sends
    // after any change made before it: the gain of the last output, set in
    // the model behind the view (no focus moves). The worker sends one frame
    // at a time, the outputs' changes in their order, and sends a frame again
    // that waited too long for its answer; so once the marker's new value
    // has come and the queue is empty, whatever a key changed before it has
    // come too, and all that may still come is the marker once more.
    std::vector<Write> WritesEndedByAMarker()
    {
        DeliverPosted();
        {
            CommandLock lock(g_csCommand);
            m_markerGain = m_markerGain == kMarkerGain ? kMarkerGain - 1 : kMarkerGain;
            data->GetOut(kMarkerOutput).SetGain(m_markerGain);
        }
        const devsim::Bytes previous = m_markerPayload;
        EXPECT_TRUE(WaitFor([&] {
            for (const devsim::Frame& f : sim.ReceivedFrames())
                if (f.command == devsim::kWrite && IsMarker(f) && f.payload != previous) {
                    m_markerPayload = f.payload;
                    return true;
                }
            return false;
        }));
        EXPECT_TRUE(WaitForQuiet());
        return Writes();
    }

private:
    static constexpr int kMarkerOutput = OUTPUT_COUNT - 1;
    static constexpr int kBasicItem = 31;   // the item of an output's gain, delay and switches
    static constexpr int16_t kMarkerGain = -40;

    static bool IsMarker(const devsim::Frame& f)
    {
        return f.block == BLOCK_OUTPUT && f.channel == kMarkerOutput && f.item == kBasicItem;
    }

    int16_t m_markerGain = 0;
    devsim::Bytes m_markerPayload;
};

// Where the user meets a field, a spin or a fader: with Alt the keys change
// nothing shown and nothing reaches the device; without Alt the same keys
// act.
TEST_F(SystemKeys, NoFieldSpinOrFaderActsOnAKeyWithAltAndNothingIsSent)
{
    // The first change after the device's data came renames the preset too.
    WritesEndedByAMarker();
    auto* band1Freq = static_cast<CNumEdit*>(PageCtrl(COutputDlg::IDC_BAND_FREQ));
    auto* band2Bar = static_cast<CBitmapSlider*>(PageCtrl(COutputDlg::IDC_BAND_BAR + 1));
    auto* stripFader = static_cast<CBitmapSlider*>(FindCtrl(view->OutStrip(g_curOutput), COutRoute_Dlg::IDC_GAIN_SLIDER));
    const auto mixerSlider = [this] { return view->MixPage()->Column(g_curOutput).RowSlider(3); };
    const auto position = [](const CBitmapSlider* fader) { return QString::number(fader->StoredPos()); };
    struct Case {
        const char* place;
        std::function<void()> focus;   // as the user puts it there
        std::vector<Key> keys;
        std::function<QString()> shown;
    };
    const Case cases[] = {
        {"band 1's frequency field, reached with Tab: 5, then Tab without Alt",
         [&] {
             view->setFocus();
             Press({{Qt::Key_Tab}});
             ASSERT_TRUE(band1Freq->hasFocus());
         },
         {{Qt::Key_5}, {Qt::Key_Tab, {}, false}}, [&] { return band1Freq->text(); }},
        {"band 1's frequency field: Up", [&] { Click(band1Freq, band1Freq->rect().center()); }, {{Qt::Key_Up}},
         [&] { return band1Freq->text(); }},
        {"band 2's fader, clicked: Down", [&] { Click(band2Bar, OnTheThumb(band2Bar)); }, {{Qt::Key_Down}},
         [&] { return position(band2Bar); }},
        {"the current output's strip fader, clicked: Up", [&] { Click(stripFader, OnTheThumb(stripFader)); },
         {{Qt::Key_Up}}, [&] { return position(stripFader); }},
        {"the master fader, clicked: Down", [&] { Click(Master(), OnTheThumb(Master())); }, {{Qt::Key_Down}},
         [&] { return position(Master()); }},
        {"a mixer slider, clicked: Left, Down, Page Down",
         [&] {
             if (!view->MixPage()->isVisible())
                 view->Commands().OnMixerButton();
             Click(mixerSlider(), OnTheThumb(mixerSlider()));
             ASSERT_TRUE(mixerSlider()->hasFocus());
         },
         {{Qt::Key_Left}, {Qt::Key_Down}, {Qt::Key_PageDown}}, [&] { return position(mixerSlider()); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.place);
        ASSERT_NO_FATAL_FAILURE(c.focus());
        WritesEndedByAMarker();
        sim.ClearReceived();
        const QString before = c.shown();
        Press(WithAlt(c.keys));
        EXPECT_EQ(c.shown(), before);
        EXPECT_EQ(WritesEndedByAMarker(), std::vector<Write>{});

        ASSERT_NO_FATAL_FAILURE(c.focus());
        WritesEndedByAMarker();
        sim.ClearReceived();
        Press(c.keys);
        EXPECT_NE(c.shown(), before);
        EXPECT_NE(WritesEndedByAMarker(), std::vector<Write>{});
    }
}

// The page keys of a fader's own table move it while it holds the focus:
// during a press on it. Its owner then gives the focus to the fader's field
// (the band's gain, the strip's gain, the master level), so the next key is
// the field's; the master strip does so at the press already. The mixer's
// sliders keep the focus.
TEST_F(SystemKeys, PageKeysMoveAFaderWhileItHoldsTheFocusAndTheOwnersFieldTakesTheNextKey)
{
    WritesEndedByAMarker();
    auto* band2Bar = static_cast<CBitmapSlider*>(PageCtrl(COutputDlg::IDC_BAND_BAR + 1));
    auto* stripFader = static_cast<CBitmapSlider*>(FindCtrl(view->OutStrip(g_curOutput), COutRoute_Dlg::IDC_GAIN_SLIDER));
    struct Case {
        const char* fader;
        std::function<CBitmapSlider*()> slider;
        Qt::Key page;
        bool movesWhileHeld;
        std::function<QWidget*()> focusAfter;   // who takes the next key
    };
    const Case cases[] = {
        {"band 2's fader", [&] { return band2Bar; }, Qt::Key_PageDown, true,
         [&] { return PageCtrl(COutputDlg::IDC_BAND_GAIN + 1); }},
        {"the current output's strip fader", [&] { return stripFader; }, Qt::Key_PageUp, true,
         [&] { return FindCtrl(view->OutStrip(g_curOutput), COutRoute_Dlg::IDC_GAIN_EDIT); }},
        {"the master fader", [&] { return Master(); }, Qt::Key_PageDown, false,
         [&] { return static_cast<QWidget*>(view->GainStrip()->LevelEdit()); }},
        {"a mixer slider",
         [&] {
             if (!view->MixPage()->isVisible())
                 view->Commands().OnMixerButton();
             return view->MixPage()->Column(g_curOutput).RowSlider(3);
         },
         Qt::Key_PageDown, true, [&] { return static_cast<QWidget*>(view->MixPage()->Column(g_curOutput).RowSlider(3)); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fader);
        CBitmapSlider* fader = c.slider();
        QTest::mousePress(fader, Qt::LeftButton, {}, OnTheThumb(fader));
        DeliverPosted();
        WritesEndedByAMarker();
        sim.ClearReceived();
        const int held = fader->StoredPos();
        Press({{c.page}});
        EXPECT_EQ(fader->StoredPos() != held, c.movesWhileHeld);
        EXPECT_EQ(!WritesEndedByAMarker().empty(), c.movesWhileHeld);
        QTest::mouseRelease(fader, Qt::LeftButton, {}, OnTheThumb(fader));
        DeliverPosted();

        EXPECT_EQ(QApplication::focusWidget(), c.focusAfter());
        const int before = fader->StoredPos();
        Press({{Qt::Key_End}});
        EXPECT_EQ(fader->StoredPos() != before, c.focusAfter() == fader);
    }
}

// The view on a document with no device, for its dialogs and fields.
class SystemKeysInWindows : public viewtest::ViewTest<> {
protected:
    void SetUp() override
    {
        ViewTest::SetUp();
        g_bChinese = 0;
        ASSERT_NO_FATAL_FAILURE(StartView(StartLink::None, On::Document));
        ASSERT_NO_FATAL_FAILURE(ShowActive());
    }
};

// The dialogs' fields: Alt with a letter types nothing; a plain letter and
// a character typed with AltGr go in.
TEST_F(SystemKeysInWindows, AltWithALetterTypesNothingInTheNameAndPasswordFieldsAndAltGrStillTypes)
{
    CSaveDlg name;
    name.m_nPreset = 1;
    CUnEncryption password(nullptr);
    struct Case {
        const char* field;
        QDialog* dialog;
        int id;
    };
    const Case cases[] = {
        {"the preset name", &name, CSaveDlg::IDC_NAME},
        {"the password", &password, CUnEncryption::IDC_PASSWORD},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        c.dialog->show();
        QApplication::setActiveWindow(c.dialog);
        auto* edit = static_cast<QLineEdit*>(FindCtrl(c.dialog, c.id));
        edit->setFocus(Qt::OtherFocusReason);
        edit->clear();
        Press({{Qt::Key_A}, {Qt::Key_B}});
        Press({{Qt::Key_C, Qt::AltModifier}, {Qt::Key_O, Qt::AltModifier}, {Qt::Key_A, Qt::AltModifier},
               {Qt::Key_7, Qt::AltModifier}});
        EXPECT_EQ(edit->text(), QStringLiteral("ab"));
        TypeCharacter(edit, QStringLiteral("@"), Qt::ControlModifier | Qt::AltModifier);
        TypeCharacter(edit, QStringLiteral("@"), Qt::GroupSwitchModifier);
        EXPECT_EQ(edit->text(), QStringLiteral("ab@@"));
        c.dialog->hide();
    }
}

// Qt's own file dialog: its name field types nothing with Alt, also while
// its completion list is open; its mnemonics still act.
TEST_F(SystemKeysInWindows, QtsFileDialogTypesNothingWithAltAndItsMnemonicsStillAct)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    for (const char* file : {"abc.qvas", "abd.qvas"}) {
        QFile f(dir.filePath(QString::fromLatin1(file)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    OpenSettings()->setValue(QStringLiteral("PC_File/File_Path"), dir.path());
    QString typed, completing;
    bool listOpen = false;
    bool nameByMnemonic = false;
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        QApplication::setActiveWindow(dialog);
        filedialogtest::ListedNames(*dialog);
        auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        ASSERT_NE(edit, nullptr);
        edit->setFocus();
        Press({{Qt::Key_X}, {Qt::Key_X, Qt::AltModifier}});
        typed = edit->text();
        edit->clear();
        Press({{Qt::Key_A}, {Qt::Key_B}});
        QAbstractItemView* list = edit->completer()->popup();
        listOpen = WaitFor([&] { return list->isVisible(); });
        QTest::keyClick(list, Qt::Key_X, Qt::AltModifier);
        completing = edit->text();
        list->hide();
        // "File &name" from the list of files.
        dialog->findChild<QWidget*>(QStringLiteral("listView"))->setFocus();
        Press({{Qt::Key_N, Qt::AltModifier}});
        nameByMnemonic = edit->hasFocus();
        dialog->reject();
    });
    // A load asks for its file only while a device listens.
    viewtest::PretendConnected(*view);
    view->Commands().OnMenuCommand(CQMX540View::ID_LOAD_PRESET_FILE);
    EXPECT_EQ(typed, QStringLiteral("x"));
    EXPECT_TRUE(listOpen);
    EXPECT_EQ(completing, QStringLiteral("ab"));
    EXPECT_TRUE(nameByMnemonic);
}

// A combo box takes its own system keys, as the framework's does: Alt+Up and
// Alt+Down open its list and close it again, and choose nothing.
TEST_F(SystemKeysInWindows, AComboBoxOpensAndClosesItsListOnAltUpAndAltDownAndChoosesNothing)
{
    g_linkType = LinkType::Serial;
    ConnectDlg dialog;
    auto* ports = static_cast<QComboBox*>(FindCtrl(&dialog, ConnectDlg::IDC_COMBO_PORT));
    // Ports to choose from, whatever this machine has.
    ports->addItems({QStringLiteral("ttyS90"), QStringLiteral("ttyS91"), QStringLiteral("ttyS92")});
    ports->setCurrentIndex(1);
    dialog.show();
    QApplication::setActiveWindow(&dialog);
    ports->setFocus();
    ASSERT_TRUE(ports->isEnabled());
    for (const Qt::Key key : {Qt::Key_Up, Qt::Key_Down}) {
        SCOPED_TRACE(key);
        QTest::keyClick(ports, key, Qt::AltModifier);
        QWidget* list = QApplication::activePopupWidget();
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(ports->currentIndex(), 1);
        QTest::keyClick(list->focusWidget() ? list->focusWidget() : list, key, Qt::AltModifier);
        EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
        EXPECT_EQ(ports->currentIndex(), 1);
    }
}

// Shift+F10 in a field opens its menu, as the Menu key does.
TEST_F(SystemKeysInWindows, ShiftF10OpensAFieldsMenu)
{
    auto* band1Freq = static_cast<QLineEdit*>(FindCtrl(view->OutputPage(), COutputDlg::IDC_BAND_FREQ));
    QTest::mouseClick(band1Freq, Qt::LeftButton);
    ASSERT_TRUE(band1Freq->hasFocus());
    Press({{Qt::Key_F10, Qt::ShiftModifier}});
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_NE(menu, nullptr);
    QStringList items;
    for (const QAction* a : menu->actions())
        if (!a->isSeparator())
            items << a->text().section(QLatin1Char('\t'), 0, 0);
    menu->close();
    EXPECT_TRUE(items.contains(QStringLiteral("&Paste"))) << items.join(QLatin1Char(',')).toStdString();
    EXPECT_TRUE(band1Freq->hasFocus());
}

} // namespace
