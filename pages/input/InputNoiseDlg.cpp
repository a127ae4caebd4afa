/*
 * Builds the advanced-settings dialog: the shared gate switch and a hidden OK button over the
 * shared background pictures. Each click on the switch goes to the shared toggle with the view the
 * opener set, and keys are handled as in the noise-threshold dialog.
 */
#include "InputNoiseDlg.h"

#include "BitButton.h"
#include "Drawing.h"
#include "Language.h"
#include "NoiseSwitch.h"
#include "Skins.h"

namespace {
constexpr TemplateRect kSwitchRect{122, 21, 50, 14};
constexpr TemplateRect kOkRect{0, 33, 50, 14};
constexpr int IDOK_BUTTON = 1;
} // namespace

CInputNoiseDlg::CInputNoiseDlg(QWidget* parent)
    : QDialog(parent), m_bmpBackCn(LoadBitmap(NoiseSwitch::kBackCn)), m_bmpBackEn(LoadBitmap(NoiseSwitch::kBackEn))
{
    OnInitDialog();
}

CInputNoiseDlg::~CInputNoiseDlg() = default;

void CInputNoiseDlg::OnInitDialog()
{
    m_btnNoiseGate = NoiseSwitch::SetUp(this, kSwitchRect, IDC_NOISE_GATE);
    NoiseSwitch::AddHiddenButton(this, kOkRect, IDOK_BUTTON);
    setWindowTitle(QString::fromUtf8(Tr("高级设置", "Advanced settings")));
    QObject::connect(m_btnNoiseGate, &CBitButton::clicked, this, [this] { OnNoiseGateToggle(); });
}

void CInputNoiseDlg::OnNoiseGateToggle()
{
    NoiseSwitch::Toggle(m_btnNoiseGate, m_pView);
}

void CInputNoiseDlg::paintEvent(QPaintEvent*)
{
    NoiseSwitch::PaintBackground(this, m_bmpBackCn, m_bmpBackEn);
}

bool CInputNoiseDlg::PreTranslateMessage(QKeyEvent* key)
{
    // Returning false leaves Enter and Escape unconsumed once focus is on the dialog; every other
    // key is left to DialogKeys.
    if (IsEnterKey(key) || IsEscapeKey(key)) {
        setFocus(Qt::OtherFocusReason);
        return false;
    }
    return DialogKeys(this, key);
}
