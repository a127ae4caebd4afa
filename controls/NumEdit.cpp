/*
 * Keeps an integer m_nValue and shows it as text through FormatNumKind in UpdateText. The
 * textEdited signal sets m_bPending, and GetValue or focus loss then parses the typed text back
 * with ParseNumKind. m_ownerFont holds the font the owner set, and FitTextFont shrinks the shown
 * font to fit the widest text. Because the field's base is transparent, each visual change also
 * repaints the parent's area under it. A left click tells the parent first, and the first click
 * only takes the focus.
 */
#include "NumEdit.h"

#include "BitmapSlider.h"
#include "DataDefine.h"
#include "Drawing.h"
#include "EditLimit.h"
#include "Language.h"
#include "MouseButtons.h"
#include "NumKinds.h"
#include "SpinBtn.h"
#include "WindowEvent.h"

#include <QFocusEvent>
#include <QFontMetrics>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <array>

namespace {

// The sixteen level edits of a mixer column.
constexpr std::array kMixerLevelIds = {2818, 2820, 2822, 2824, 2826, 2828, 2830, 2832,
                                       2834, 2836, 2860, 2864, 2868, 2872, 2876, 2880};

constexpr COLORREF kOtherOutputText = RGB(128, 128, 128);
constexpr COLORREF kSelectionColour = RGB(0, 84, 166);

// The field takes single-byte text only; a Chinese character inserts nothing.
bool HasWideCharacter(const QString& text)
{
    // Any code unit above 0x7F rejects the whole text, so "1é" inserts nothing at all.
    return std::ranges::any_of(text, [](QChar c) { return c.unicode() > 0x7F; });
}

bool IsDelayKind(int kind)
{
    // Kinds 0 and 19 show milliseconds, 1 shows centimetres and 2 shows inches.
    return kind == 0 || kind == 19 || kind == 1 || kind == 2;
}

// Kinds whose text follows the language as a whole on a switch.
bool IsWordedDelayKind(int kind)
{
    // Kind 19 is left out, so RefreshOffText only swaps its OFF word and does not redisplay it.
    return kind == 0 || kind == 1 || kind == 2;
}

}

void SendChangeNotice(QWidget* control)
{
    // A control with no parent sends nothing.
    if (QWidget* parent = control->parentWidget())
        SendWindowMessage(parent, WM_COMMAND, MakeWParam(CtrlId(control), BN_CLICKED), 0);
}

// m_brHighlight is built from m_crHighlight, which works because m_crHighlight is declared before
// it.
CNumEdit::CNumEdit(QWidget* parent) : QLineEdit(parent), m_brHighlight(FromColorref(m_crHighlight))
{
    setFrame(false);
    // This is taken before any fitting, so it is the owner's full-size font.
    m_ownerFont = font();
    LimitText(this, m_nTextLimit);
    // A click is handled here: the first one only takes the focus.
    setFocusPolicy(Qt::TabFocus);
    SetMouseKind(this, MouseKind::HandlesDoubleClick);
    QPalette colours = palette();
    // A transparent base lets the parent's background show through, which is why RepaintParentArea
    // repaints the parent's area as well.
    colours.setBrush(QPalette::Base, Qt::transparent);
    // Selected text keeps 4.5:1 on its selection.
    colours.setColor(QPalette::Highlight, FromColorref(kSelectionColour));
    colours.setColor(QPalette::HighlightedText, Qt::white);
    setPalette(colours);
    // textEdited fires only for user edits and not for setText, so m_bPending marks typed text
    // only.
    connect(this, &QLineEdit::textEdited, this, [this] { m_bPending = true; });
}

CNumEdit::~CNumEdit() = default;

NumFieldSettings CNumEdit::Settings() const
{
    return {m_nMin, m_nMax, m_dScale, m_dOffset, m_nTemperature, m_strUnit};
}

bool CNumEdit::UpdateText()
{
    // Range kinds clamp the stored value itself: with a range of 0..10, a value of 12 becomes 10.
    if (NumKindKeepsShownLimit(m_nKind))
        m_nValue = ShownNumValue(m_nKind, m_nValue, Settings());
    // With no text (an unchanged or unknown kind) the old text stays, but the font is refitted and
    // the area is repainted anyway.
    if (const std::optional<std::string> shown = FormatNumKind(m_nKind, m_nValue, Settings())) {
        setText(QString::fromStdString(*shown));
        if (m_bHasSpinButton && m_spinButton)
            m_spinButton->setText(text());
    }
    FitTextFont();
    RepaintParentArea();
    return true;
}

int CNumEdit::ShowEdit(int nCmdShow)
{
    // m_bShowChanged is reset on every call and set only when the widget was actually shown or
    // hidden.
    m_bShowChanged = false;
    if (m_bShown && nCmdShow == SW_HIDE) {
        m_bShown = false;
        m_bShowChanged = true;
        hide();
    } else if (!m_bShown && nCmdShow == SW_SHOW) {
        m_bShown = true;
        m_bShowChanged = true;
        show();
    } else if (m_bShown && !isVisible() && nCmdShow == SW_SHOW) {
        show();
        m_bShowChanged = true;
    } else if (!m_bShown && isVisible() && nCmdShow == SW_HIDE) {
        hide();
        m_bShowChanged = true;
    }
    return m_bShown;
}

void CNumEdit::EnableEdit(bool enable)
{
    setEnabled(enable);
}

void CNumEdit::SetEditReadOnly(bool readOnly)
{
    RepaintParentArea();
    // The companion button is visible only while the field is read-only.
    if (m_bHasSpinButton && m_spinButton)
        m_spinButton->setVisible(readOnly);
    setReadOnly(readOnly);
}

void CNumEdit::setMaxLength(int length)
{
    m_nTextLimit = length;
    LimitText(this, length);
}

void CNumEdit::SetValue(int value)
{
    // With a range of 0..100, 101 is dropped and the value and text stay unchanged.
    if (value < m_nMin || value > m_nMax)
        return;
    // The value shown already: neither the field nor what lies under it is
    // drawn again; only the font follows a size the field took meanwhile.
    const std::optional<std::string> shown = FormatNumKind(m_nKind, value, Settings());
    if (value == m_nValue && shown && text() == QString::fromStdString(*shown)) {
        FitTextFont();
        return;
    }
    m_nValue = value;
    UpdateText();
}

int CNumEdit::GetValue()
{
    // If the text cannot be read, the old value stays, and the pending mark is still cleared. A
    // later focus loss then re-reads the text only for kinds that read untyped text.
    if (m_bPending) {
        const std::optional<int> typed = NumKindGetValueReads(m_nKind)
                                             ? ParseNumKind(m_nKind, text().toStdString(), Settings(), NumRead::Quiet)
                                             : std::nullopt;
        if (typed)
            m_nValue = *typed;
        m_bPending = false;
    }
    return m_nValue;
}

void CNumEdit::SetRange(int min, int max)
{
    m_nMin = min;
    m_nMax = max;
    // Resetting the value to the new min does not refresh the text.
    m_nValue = min;
}

void CNumEdit::SetKind(int kind, const std::string& unit)
{
    m_nKind = kind;
    m_strUnit = unit;
    UpdateText();
}

void CNumEdit::SetTemperature(int temperature)
{
    m_nTemperature = temperature;
    UpdateText();
}

void CNumEdit::StepBy(int delta)
{
    // The sum is widened to long long, so INT_MAX plus 5 clamps to m_nMax instead of overflowing.
    long long value = static_cast<long long>(m_nValue) + delta;
    value = std::min<long long>(value, m_nMax);
    value = std::max<long long>(value, m_nMin);
    m_nValue = static_cast<int>(value);
    UpdateText();
    SendChangeNotice(this);
}

int CNumEdit::ReparseDelay()
{
    if (IsDelayKind(m_nKind))
        ParseOnFocusLoss();
    return m_nValue;
}

void CNumEdit::SetHighlight(bool highlight)
{
    if (m_bHighlight == highlight)
        return;
    m_bHighlight = highlight;
    RepaintParentArea();
}

void CNumEdit::RefreshOffText()
{
    if (IsWordedDelayKind(m_nKind)) {
        UpdateText();
        return;
    }
    QString shown = text();
    // Only the exact OFF words are swapped; any other text is set back unchanged.
    if (shown == QStringLiteral("OFF") && g_bChinese)
        shown = QStringLiteral("关闭");
    else if (shown == QStringLiteral("关闭") && !g_bChinese)
        shown = QStringLiteral("OFF");
    setText(shown);
    if (m_bHasSpinButton && m_spinButton)
        m_spinButton->setText(shown);
    RepaintParentArea();
}

void CNumEdit::SetBuddySlider(CBitmapSlider* slider)
{
    m_pBuddySlider = slider;
}

void CNumEdit::CreateSpinButton(int id)
{
    if (m_spinButton)
        return;
    auto* button = new CSpinBtn(this);   // owned by the edit as its child
    SetCtrlId(button, id);
    button->setGeometry(rect());
    button->setFont(font());
    button->hide();
    m_spinButton = button;
    m_bHasSpinButton = true;
}

CSpinBtn* CNumEdit::SpinButton() const
{
    return m_spinButton;
}

void CNumEdit::SetSpinTarget(int id, CNumSpin* spin)
{
    if (m_bHasSpinButton && m_spinButton)
        m_spinButton->SetSpinTarget(id, spin);
}

QColor CNumEdit::TextColour() const
{
    if (m_bHighlight)
        return Qt::black;
    // A level edit is black only while m_pMixerOutput points to the current output; with no
    // pointer set it is grey.
    if (std::ranges::find(kMixerLevelIds, CtrlId(this)) != kMixerLevelIds.end())
        return m_pMixerOutput && *m_pMixerOutput == g_curOutput ? QColor(Qt::black) : FromColorref(kOtherOutputText);
    return Qt::white;
}

double CNumEdit::RoundHalfUp(double x, int digits)
{
    // The :: prefix calls the free function, not this static member.
    return ::RoundHalfUp(x, digits);
}

QRect CNumEdit::TextRoom() const
{
    // A 60x20 contents rect with no text margins leaves 56x18.
    return contentsRect().marginsRemoved(textMargins()).adjusted(kInnerMarginX, kInnerMarginY, -kInnerMarginX,
                                                                  -kInnerMarginY);
}

// The owner's font, smaller where the field cannot hold its longest text:
// the value shown or either end of its range.
void CNumEdit::FitTextFont()
{
    QString longest = text();
    // Widths are compared in the owner's font. With the text "5" and range ends "-60.0dB" and
    // "OFF", "-60.0dB" is the text that must fit.
    for (int end : {m_nMin, m_nMax})
        if (const std::optional<std::string> shown = FormatNumKind(m_nKind, end, Settings()))
            longest = std::max(longest, QString::fromStdString(*shown),
                               [&](const QString& a, const QString& b) {
                                   return QFontMetrics(m_ownerFont).horizontalAdvance(a)
                                       < QFontMetrics(m_ownerFont).horizontalAdvance(b);
                               });
    const QFont fitted = FitFont(m_ownerFont, longest, TextRoom().size());
    // An unchanged font is not set again, which avoids another FontChange.
    if (fitted == font())
        return;
    // The flag tells event() that this FontChange is the field's own, so m_ownerFont keeps the
    // full-size font.
    m_bFitting = true;
    setFont(fitted);
    m_bFitting = false;
}

void CNumEdit::resizeEvent(QResizeEvent* event)
{
    QLineEdit::resizeEvent(event);
    FitTextFont();
}

bool CNumEdit::event(QEvent* event)
{
    // A font set from outside becomes the new owner font and is fitted again after the line edit
    // has handled the change.
    if (event->type() == QEvent::FontChange && !m_bFitting) {
        m_ownerFont = font();
        const bool handled = QLineEdit::event(event);
        FitTextFont();
        return handled;
    }
    // The companion button hands its press on as a click of the field.
    if (event->type() == WindowEvent::EventType() && static_cast<WindowEvent*>(event)->Message() == WM_LBUTTONDOWN) {
        // With no mouse event, Click only notifies and takes the focus; nothing is forwarded to
        // the line edit.
        Click(nullptr);
        return true;
    }
    return QLineEdit::event(event);
}

void CNumEdit::focusInEvent(QFocusEvent* event)
{
    QLineEdit::focusInEvent(event);
    OnFocusGained();
}

void CNumEdit::OnFocusGained()
{
    m_bHighlight = true;
    RepaintParentArea();
    if (m_pBuddySlider)
        m_pBuddySlider->SetFocusMark(true);
    // A read-only field activates its companion button. An editable one selects everything, so
    // typing replaces the value.
    if (isReadOnly()) {
        if (m_bHasSpinButton && m_spinButton)
            m_spinButton->SetActive(true);
    } else {
        selectAll();
    }
}

void CNumEdit::focusOutEvent(QFocusEvent* event)
{
    QLineEdit::focusOutEvent(event);
    ParseOnFocusLoss();
    if (m_bHasSpinButton && m_spinButton)
        m_spinButton->SetActive(false);
    m_bHighlight = false;
    RepaintParentArea();
    if (m_pBuddySlider)
        m_pBuddySlider->SetFocusMark(false);
}

// Typed text becomes the value, limited to the range, and is shown again as
// the kind shows that value; the parent is told. Kinds that read their text
// even untyped store the same value back and tell nobody.
void CNumEdit::ParseOnFocusLoss()
{
    // Kinds without a focus-loss read leave both the text and the value alone.
    if (!NumKindHasRead(m_nKind, NumRead::FocusLoss))
        return;
    if (!m_bPending && !NumKindReadsUntyped(m_nKind))
        return;
    const std::string shown = text().toStdString();
    // For kinds that refuse the OFF word, "OFF" keeps the current value.
    if (NumKindIgnoresText(m_nKind, shown))
        return;
    // A refused number keeps the old value, which UpdateText below shows again.
    if (const std::optional<int> typed = ParseNumKind(m_nKind, shown, Settings(), NumRead::FocusLoss))
        m_nValue = *typed;
    if (!m_bPending)
        return;
    UpdateText();
    SendChangeNotice(this);
}

void CNumEdit::keyPressEvent(QKeyEvent* event)
{
    // The key is swallowed, so the line edit never sees the character.
    if (HasWideCharacter(event->text())) {
        event->accept();
        return;
    }
    // A key that produces text repaints the parent's area, since the old glyphs would otherwise
    // remain behind the transparent base.
    if (!event->text().isEmpty())
        RepaintParentArea();
    QLineEdit::keyPressEvent(event);
}

void CNumEdit::inputMethodEvent(QInputMethodEvent* event)
{
    // The preedit string is checked too, so a composition never appears in the field.
    if (HasWideCharacter(event->commitString()) || HasWideCharacter(event->preeditString())) {
        event->accept();
        return;
    }
    QLineEdit::inputMethodEvent(event);
}

void CNumEdit::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QLineEdit::mousePressEvent(event);
        return;
    }
    Click(event);
}

// Every click tells the parent first; the first click only takes the focus,
// so that the focus-gain step selects the whole text. event is null for
// the companion button's press.
void CNumEdit::Click(QMouseEvent* event)
{
    SendChangeNotice(this);
    // The first click is not passed to the line edit, so no caret placement undoes the select-all
    // of OnFocusGained.
    if (!hasFocus()) {
        setFocus(Qt::MouseFocusReason);
        return;
    }
    if (event)
        QLineEdit::mousePressEvent(event);
}

void CNumEdit::mouseDoubleClickEvent(QMouseEvent* event)
{
    QLineEdit::mouseDoubleClickEvent(event);
    // Queued so it runs after the line edit's word selection: the highlight is set again and an
    // editable field selects all of its text.
    QMetaObject::invokeMethod(this, [this] { OnFocusGained(); }, Qt::QueuedConnection);
}

void CNumEdit::mouseMoveEvent(QMouseEvent* event)
{
    if (isReadOnly())
        return;   // no drag selection in a read-only field
    QLineEdit::mouseMoveEvent(event);
}

void CNumEdit::paintEvent(QPaintEvent* event)
{
    const QColor textColour = TextColour();
    // A disabled field keeps the grey the platform gives its text.
    if (palette().color(QPalette::Active, QPalette::Text) != textColour) {
        QPalette colours = palette();
        for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive})
            colours.setColor(group, QPalette::Text, textColour);
        setPalette(colours);
    }
    if (m_bHighlight) {
        QPainter painter(this);
        // The highlight is filled before the line edit paints, so the text is drawn over it.
        painter.fillRect(rect(), m_brHighlight);
    }
    QLineEdit::paintEvent(event);
}

void CNumEdit::RepaintParentArea()
{
    if (QWidget* parent = parentWidget())
        parent->update(geometry());
    update();
}

bool CNumEdit::PreTranslateMessage(QKeyEvent* key)
{
    return false;
}
