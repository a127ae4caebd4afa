/*
 * Builds the noise-threshold dialog when it is constructed: the shared gate switch, a hidden
 * cancel button, and a hidden, disabled threshold edit paired with a spin. A WM_COMMAND window
 * event from either of those two controls reads that control's value and passes it to
 * ApplyThreshold. ApplyThreshold stores the step and, when it is accepted, brings both controls
 * into line and asks the view for a system send. The gate switch is wired by signal to the shared
 * toggle instead.
 */
#include "InputNoise.h"

#include "BitButton.h"
#include "Drawing.h"
#include "InputPagesHost.h"
#include "Language.h"
#include "NoiseGateByte.h"
#include "NoiseSwitch.h"
#include "NumEdit.h"
#include "NumSpin.h"
#include "Skins.h"
#include "WindowEvent.h"

namespace {
constexpr TemplateRect kSwitchRect{108, 24, 50, 14};
constexpr TemplateRect kEditRect{2, 12, 34, 11};
constexpr TemplateRect kSpinRect{10, 45, 14, 14};
constexpr TemplateRect kCancelRect{4, 23, 50, 14};
constexpr int IDCANCEL_BUTTON = 2;
// v - 120 as whole dBu, OFF at 20.
constexpr int kEditKindDbu = 23;
constexpr double kThresholdOffset = 120.0;
constexpr int kMaxTyped = 8;
} // namespace

CInputNoise::CInputNoise(QWidget* parent)
    : QDialog(parent), m_bmpBackCn(LoadBitmap(NoiseSwitch::kBackCn)), m_bmpBackEn(LoadBitmap(NoiseSwitch::kBackEn))
{
    OnInitDialog();
}

CInputNoise::~CInputNoise() = default;

void CInputNoise::OnInitDialog()
{
    m_btnNoiseGate = NoiseSwitch::SetUp(this, kSwitchRect, IDC_NOISE_GATE);
    NoiseSwitch::AddHiddenButton(this, kCancelRect, IDCANCEL_BUTTON);
    const QFont font = DialogFont(7);
    m_editThreshold = new CNumEdit(this);
    m_editThreshold->setGeometry(DluToPixels(kEditRect, font));
    m_editThreshold->setAlignment(Qt::AlignCenter);
    m_editThreshold->hide();
    m_editThreshold->setEnabled(false);
    SetCtrlId(m_editThreshold, IDC_THRESHOLD_EDIT);
    m_spinThreshold = new CNumSpin(this);
    m_spinThreshold->setGeometry(DluToPixels(kSpinRect, font));
    m_spinThreshold->hide();
    SetCtrlId(m_spinThreshold, IDC_THRESHOLD_SPIN);

    setWindowTitle(QString::fromUtf8(Tr("噪声门限设置", "Input noise threshold set")));
    m_spinThreshold->SetBuddy(m_editThreshold);
    // The spin's range runs from the OFF step to the last threshold step.
    m_spinThreshold->SetRange(NOISE_THRESHOLD_OFF, NOISE_THRESHOLD_LAST);
    m_editThreshold->SetScale(1.0);
    m_editThreshold->SetOffset(kThresholdOffset);
    m_editThreshold->SetKind(kEditKindDbu, "dBu");
    m_editThreshold->setMaxLength(kMaxTyped);
    m_editThreshold->setFont(g_font14);
    // The editor starts where the gate stands, not at the bottom of the scale.
    m_spinThreshold->SetPos(StoredNoiseThreshold());
    QObject::connect(m_btnNoiseGate, &CBitButton::clicked, this, [this] { OnNoiseGateToggle(); });
}

void CInputNoise::customEvent(QEvent* event)
{
    if (event->type() != WindowEvent::EventType())
        return;
    auto* message = static_cast<WindowEvent*>(event);
    // Only commands are acted on; other window messages, and commands from other control ids, are
    // ignored.
    if (message->Message() != WM_COMMAND)
        return;
    const int id = ClickedId(message->WParam());
    if (id == IDC_THRESHOLD_EDIT)
        OnThresholdEdit();
    else if (id == IDC_THRESHOLD_SPIN)
        OnThresholdSpin();
}

void CInputNoise::OnThresholdEdit()
{
    ApplyThreshold(m_editThreshold->GetValue());
}

void CInputNoise::OnThresholdSpin()
{
    ApplyThreshold(m_spinThreshold->GetValue());
}

void CInputNoise::ApplyThreshold(int step)
{
    // A step that SetNoiseThreshold refuses leaves both controls and the view untouched.
    if (!SetNoiseThreshold(step))
        return;
    // Both controls are written, so the one that was not used shows the same step.
    m_editThreshold->SetValue(step);
    m_spinThreshold->SetPos(step);
    // With no view set, the threshold is still stored, but no send is requested.
    if (m_pView)
        m_pView->RequestSystemDataSend(true);
}

void CInputNoise::OnNoiseGateToggle()
{
    NoiseSwitch::Toggle(m_btnNoiseGate, m_pView);
}

void CInputNoise::paintEvent(QPaintEvent*)
{
    NoiseSwitch::PaintBackground(this, m_bmpBackCn, m_bmpBackEn);
}

bool CInputNoise::PreTranslateMessage(QKeyEvent* key)
{
    if (IsEnterKey(key) || IsEscapeKey(key)) {
        // Focus moves to the dialog itself, and false is returned, so the key is not consumed
        // here.
        setFocus(Qt::OtherFocusReason);
        return false;
    }
    return DialogKeys(this, key);
}
