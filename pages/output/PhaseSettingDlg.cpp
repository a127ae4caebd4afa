/*
 * A dialog for one output's polarity, a phase value kept in the output's LimAttack field and a
 * frequency kept in its LimRelease field. BuildControls creates the widgets, and OnInitDialog
 * configures them and loads the output, both at construction and again on each opening. Edits,
 * spins and sliders report through WindowEvents in customEvent, which passes values to OnPhase and
 * OnFreq; those keep the spin and the slider equal and write the value into the output object. The
 * polarity button flips the stored polarity and reskins the button and the picture thumb.
 */
#include "PhaseSettingDlg.h"

#include "BitButton.h"
#include "BitmapSlider.h"
#include "ButtonLook.h"
#include "DialogSetup.h"
#include "DialogStart.h"
#include "Drawing.h"
#include "KTV_OutData.h"
#include "Language.h"
#include "MouseButtons.h"
#include "NumEdit.h"
#include "NumSpin.h"
#include "Prompt.h"
#include "ScaledPictures.h"
#include "Skins.h"
#include "WindowEvent.h"

#include <QKeyEvent>
#include <QPainter>
#include <QPushButton>
#include <QHideEvent>
#include <QShowEvent>

namespace {
// Template 1137: Arial 7, 542 x 239 dialog units.
constexpr DialogTemplate kTemplate{7, 542, 239};
// The rectangles are in dialog units; DluToPixels converts them with the font that SetUpDialog
// returns.
constexpr TemplateRect kPolarityRect{90, 65, 34, 12};
constexpr TemplateRect kPhaseEditRect{253, 65, 40, 9};
constexpr TemplateRect kFreqEditRect{465, 65, 40, 9};
constexpr TemplateRect kPhaseSliderRect{187, 88, 18, 14};
constexpr TemplateRect kPolarityViewRect{9, 88, 20, 20};
constexpr TemplateRect kFreqSliderRect{381, 89, 20, 20};
// OK and Cancel stay hidden: only the caption's close box ends the dialog.
struct HiddenButton {
    int id;
    const char* text;
    TemplateRect rect;
};
constexpr HiddenButton kHiddenButtons[] = {{IDOK, "OK", {482, 5, 50, 14}}, {IDCANCEL, "Cancel", {482, 20, 50, 14}}};

constexpr int kBackCn = 1173;
constexpr int kBackEn = 1174;
constexpr int kPhaseChannel = 1205;
constexpr int kFreqChannel = 1175;
constexpr int kNormalThumb = 1177;
constexpr int kInvertedThumb = 1176;
constexpr int kFreqThumb = 1206;
constexpr int kPhaseKind = 34;   // (value - minimum) x 2 followed by a degree sign
constexpr int kFreqKind = 8;     // integer with Hz
constexpr int kOffsetMapping = 34;   // slider position = value - 20
} // namespace

// m_pOut may be null; every method that reads the output checks it first.
CPhaseSettingDlg::CPhaseSettingDlg(QWidget* parent, CKTV_OutData* out, int index, const QString& name)
    : QDialog(parent), m_nOutIndex(index), m_pOut(out), m_backCn(LoadBitmap(kBackCn)), m_backEn(LoadBitmap(kBackEn)),
      m_strName(name)
{
    BuildControls();
    OnInitDialog();
    // Every opening makes the window anew, which reads the output again.
    SetDialogStart(this, [this] { OnInitDialog(); });
}

CPhaseSettingDlg::~CPhaseSettingDlg() = default;

void CPhaseSettingDlg::BuildControls()
{
    const QFont font = SetUpDialog(this, kTemplate);
    m_polarityButton = new CBitButton(this);
    m_polarityButton->setGeometry(DluToPixels(kPolarityRect, font));
    SetCtrlId(m_polarityButton, IDC_POLARITY);
    connect(m_polarityButton, &QAbstractButton::clicked, this, [this] { OnPolarityButton(); });
    for (const HiddenButton& hidden : kHiddenButtons) {
        auto* b = new QPushButton(QString::fromLatin1(hidden.text), this);
        b->setGeometry(DluToPixels(hidden.rect, font));
        SetCtrlId(b, hidden.id);
        b->hide();
    }

    auto edit = [&](int id, const TemplateRect& rect) {
        auto* e = new CNumEdit(this);
        e->setGeometry(DluToPixels(rect, font));
        e->setAlignment(Qt::AlignCenter);
        SetCtrlId(e, id);
        return e;
    };
    m_phaseEdit = edit(IDC_PHASE_EDIT, kPhaseEditRect);
    m_freqEdit = edit(IDC_FREQ_EDIT, kFreqEditRect);
    auto spin = [&](int id) {
        auto* s = new CNumSpin(this);
        SetCtrlId(s, id);
        s->hide();
        return s;
    };
    m_phaseSpin = spin(IDC_PHASE_SPIN);
    m_freqSpin = spin(IDC_FREQ_SPIN);
    auto slider = [&](int id, const TemplateRect& rect) {
        auto* s = new CBitmapSlider(this);
        // Only the top-left corner of the rectangle is used for a slider.
        s->move(DluToPixels(rect, font).topLeft());
        SetCtrlId(s, id);
        // Picture statics: Tab passes them by; their own left press takes the focus.
        s->setFocusPolicy(Qt::NoFocus);
        return s;
    };
    m_phaseSlider = slider(IDC_PHASE_SLIDER, kPhaseSliderRect);
    m_polarityView = slider(IDC_POLARITY_VIEW, kPolarityViewRect);
    // Only a picture: a static without the notify style takes no mouse.
    SetMouseKind(m_polarityView, MouseKind::Static);
    m_freqSlider = slider(IDC_FREQ_SLIDER, kFreqSliderRect);
}

void CPhaseSettingDlg::OnInitDialog()
{
    // Each value lives in a spin buddied to its edit; the spin holds kPhaseMin..kPhaseMax, while
    // the slider spans 0..kPhaseMax-kPhaseMin and is translated by kOffsetMapping.
    m_phaseSpin->SetBuddy(m_phaseEdit);
    m_phaseSpin->SetRange(kPhaseMin, kPhaseMax);
    m_phaseEdit->SetScale(1.0);
    m_phaseEdit->SetOffset(20.0);
    m_phaseEdit->SetKind(kPhaseKind, "");
    m_phaseEdit->setMaxLength(6);
    m_phaseEdit->setFont(g_font14);

    m_phaseSlider->SetChannelBitmaps(kPhaseChannel, kPhaseChannel, false, 0, 0, 0);
    m_phaseSlider->SetThumbBitmaps(kNormalThumb, kNormalThumb, true, CBitmapSlider::kKeyFromPixel, 0, 0);
    m_phaseSlider->SetRange(0, kPhaseMax - kPhaseMin, false);
    m_phaseSlider->SetValueMapping(kOffsetMapping);
    m_phaseSlider->SetMargins(27, 62, 25, 0);
    m_phaseSlider->SetBuddyEdit(m_phaseEdit);
    m_phaseSlider->SetVertical(false);
    m_phaseSlider->EnableMouseNotify(true);

    m_freqSpin->SetBuddy(m_freqEdit);
    m_freqSpin->SetRange(kFreqMin, kFreqMax);
    // The frequency edit is scaled by 20 where the phase edit uses 1; both have an offset of 20.
    m_freqEdit->SetScale(20.0);
    m_freqEdit->SetOffset(20.0);
    m_freqEdit->SetKind(kFreqKind, "");
    m_freqEdit->setMaxLength(6);
    m_freqEdit->setFont(g_font14);

    m_freqSlider->SetChannelBitmaps(kFreqChannel, kFreqChannel, false, 0, 0, 0);
    m_freqSlider->SetThumbBitmaps(kFreqThumb, kFreqThumb, false, 0, 0, 0);
    m_freqSlider->SetRange(0, kFreqMax - kFreqMin, false);
    m_freqSlider->SetValueMapping(kOffsetMapping);
    m_freqSlider->SetMargins(27, 63, 28, 0);
    m_freqSlider->SetBuddyEdit(m_freqEdit);
    m_freqSlider->SetVertical(false);
    m_freqSlider->EnableMouseNotify(true);

    // The polarity view is a picture only: it is given no range and no buddy, and its thumb shows
    // the normal or inverted image.
    m_polarityView->SetChannelBitmaps(kFreqChannel, kFreqChannel, false, 0, 0, 0);
    m_polarityView->SetThumbBitmaps(kNormalThumb, kInvertedThumb, false, 0, 0, 0);
    m_polarityView->SetVertical(false);
    m_polarityView->SetMargins(27, 62, 15, 0);

    setWindowTitle(QString::fromUtf8(Tr("相位设置", "Sets of Phase")));
    ShowOutput();
}

void CPhaseSettingDlg::SkinPolarity(bool inverted)
{
    // PolarityLook chooses the button's images from the language and the state; the view's thumb
    // follows the same state.
    const ButtonLook look = PolarityLook(g_bChinese, inverted);
    m_polarityButton->SetBitmaps(look.normal, look.hover, look.pressed, 0, 0, 0);
    const int thumb = inverted ? kInvertedThumb : kNormalThumb;
    m_polarityView->SetThumbBitmaps(thumb, thumb, false, 0, 0, 0);
}

void CPhaseSettingDlg::LoadFromOutput()
{
    ShowOutput();
}

void CPhaseSettingDlg::ShowOutput()
{
    // With no output, normal polarity is shown and the values are left as they are.
    SkinPolarity(m_pOut && m_pOut->GetPolarity() != 0);
    if (!m_pOut)
        return;
    // The spin and the slider are set together, so both show the stored value.
    const int phase = m_pOut->GetLimAttack();
    m_phaseSpin->SetPos(phase);
    m_phaseSlider->SetPos(phase);
    const int freq = m_pOut->GetLimRelease();
    m_freqSpin->SetPos(freq);
    m_freqSlider->SetPos(freq);
}

void CPhaseSettingDlg::OnPolarityButton()
{
    if (!m_pOut)
        return;
    // The new state comes from the stored polarity, not from the button, so the two cannot drift
    // apart.
    const int inverted = m_pOut->GetPolarity() ? 0 : 1;
    // Freed first: the slider ignores the same id given again.
    m_polarityView->SetThumbBitmaps(0, 0, false, 0, 0, 0);
    SkinPolarity(inverted != 0);
    m_pOut->SetPolarity(static_cast<uint8_t>(inverted));
}

void CPhaseSettingDlg::OnPhase(int value)
{
    // A value equal to the stored one returns early, so a control reporting the current value
    // rewrites nothing.
    if (!m_pOut || value == m_pOut->GetLimAttack())
        return;
    m_phaseSpin->SetPos(value);
    m_phaseSlider->SetPos(value);
    m_pOut->SetLimAttack(static_cast<int16_t>(value));
}

void CPhaseSettingDlg::OnFreq(int value)
{
    if (!m_pOut || value == m_pOut->GetLimRelease())
        return;
    m_freqSpin->SetPos(value);
    m_freqSlider->SetPos(value);
    m_pOut->SetLimRelease(static_cast<int16_t>(value));
}

void CPhaseSettingDlg::customEvent(QEvent* event)
{
    // Any other custom event goes to the base class.
    if (event->type() != WindowEvent::EventType()) {
        QDialog::customEvent(event);
        return;
    }
    auto* message = static_cast<WindowEvent*>(event);
    const int w = static_cast<int>(message->WParam());
    switch (message->Message()) {
    case WM_COMMAND:
        // The edit and its spin both report through the spin's value, because the spin is the
        // edit's buddy.
        switch (ClickedId(w)) {
        case IDC_PHASE_EDIT:
        case IDC_PHASE_SPIN:
            OnPhase(m_phaseSpin->GetValue());
            break;
        case IDC_FREQ_EDIT:
        case IDC_FREQ_SPIN:
            OnFreq(m_freqSpin->GetValue());
            break;
        default:
            break;
        }
        break;
    case WM_SLIDER_MOVING:
    case WM_SLIDER_MOVED:
        if (w == IDC_PHASE_SLIDER)
            OnPhase(m_phaseSlider->GetPos());
        else if (w == IDC_FREQ_SLIDER)
            OnFreq(m_freqSlider->GetPos());
        // A result of 1 tells the sender the slider message was handled.
        message->SetResult(1);
        break;
    default:
        break;
    }
}

void CPhaseSettingDlg::hideEvent(QHideEvent* event)
{
    // Closing ends the window: its sliders' thumb images go with it.
    if (!event->spontaneous())
        for (CBitmapSlider* slider : {m_phaseSlider, m_polarityView, m_freqSlider})
            slider->SetThumbBitmaps(0, 0, false, 0, 0, 0);
    QDialog::hideEvent(event);
}

void CPhaseSettingDlg::paintEvent(QPaintEvent*)
{
    WindowPainter painter(this);
    // The background picture follows the language setting.
    DrawPicture(painter, QPoint(0, 0), g_bChinese ? m_backCn : m_backEn);
    painter.setFont(g_font16Bold);
    painter.setPen(QColor(156, 156, 156));
    // Outputs are numbered from 1, so index 0 gives "CH1  " followed by the name.
    painter.drawText(QPoint(280, 40 + QFontMetrics(g_font16Bold).ascent()),
                     QStringLiteral("CH%1  ").arg(m_nOutIndex + 1) + m_strName);
}

bool CPhaseSettingDlg::PreTranslateMessage(QKeyEvent* key)
{
    // Enter and Escape only move the focus onto the dialog itself and go no further; all other
    // keys go to DialogKeys.
    if (IsEnterKey(key) || IsEscapeKey(key)) {
        setFocus(Qt::OtherFocusReason);
        return false;
    }
    return DialogKeys(this, key);
}
