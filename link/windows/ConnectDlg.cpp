/*
 * Builds the link chooser from fixed template rectangles, then sets its texts and starting choice
 * from g_linkType and the remembered port. The radios, kLinkRadios and m_nLink share one index
 * order: 0 USB, 1 WiFi, 2 COM. Clicking a radio records the choice and enables the port list only
 * for COM. Picking a port stores its name in m_strPort. OK, through the accept override, takes the
 * checked radio and writes its link type to g_linkType before closing.
 */
#include "ConnectDlg.h"

#include "ButtonRadio.h"
#include "DialogSetup.h"
#include "Drawing.h"
#include "KeyWalk.h"
#include "Language.h"
#include "LinkFlags.h"
#include "Prompt.h"
#include "SerialPort.h"

#include <QComboBox>
#include <QPushButton>

#include <algorithm>
#include <iterator>

namespace {

// The dialog's template, in dialog units of Arial 10.
constexpr int kTemplateFontPoints = 10;
constexpr int kDialogWidth = 199;
constexpr int kDialogHeight = 88;
constexpr TemplateRect kUsbRect = {12, 6, 175, 12};
constexpr TemplateRect kWifiRect = {12, 19, 175, 12};
constexpr TemplateRect kComRect = {12, 32, 175, 12};
constexpr TemplateRect kComboRect = {26, 46, 110, 14};   // under the COM choice it belongs to
constexpr TemplateRect kOkRect = {74, 66, 50, 15};

// Each radio: its id, its texts, and the link type it stands for.
struct LinkRadio {
    int id;
    TwoLanguageText text;
    LinkType linkType;
};
// The order here is the order of the radios on screen and of m_nLink. BuildControls, OnInitDialog
// and TakeChoice each index parallel arrays by it, so an entry cannot move without all three
// moving with it.
constexpr LinkRadio kLinkRadios[] = {
    {ConnectDlg::IDC_RADIO_USB, {"使用USB连接到设备", "Use the USB connect to the device"}, LinkType::Usb},
    {ConnectDlg::IDC_RADIO_WIFI, {"使用WIFI无线连接到设备", "Use the WIFI connect to the device"}, LinkType::Network},
    {ConnectDlg::IDC_RADIO_COM, {"使用COM连接到设备", "Use the COM connect to the device"}, LinkType::Serial},
};
// The index of the COM entry in kLinkRadios, so it has to follow that entry if the table is
// reordered.
constexpr int kComLink = 2;


} // namespace

void FillComPortList(QComboBox& combo, std::string& remembered)
{
    // A folder that cannot be read shows as no port at all.
    std::vector<SerialPortEntry> ports;
    EnumSerialPorts(ports, false);
    const ComPortChoice choice = ChooseComPort(ports, remembered);
    combo.clear();
    for (const std::string& name : choice.names)
        combo.addItem(QString::fromStdString(name));
    combo.setCurrentIndex(choice.selected);
    remembered = choice.remembered;
}

// BuildControls has to run first, because OnInitDialog uses every control it creates.
ConnectDlg::ConnectDlg(QWidget* parent, const std::string& port) : QDialog(parent), m_strPort(port)
{
    BuildControls();
    OnInitDialog();
}

void ConnectDlg::BuildControls()
{
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    const QFont font = SetUpDialog(this, {kTemplateFontPoints, kDialogWidth, kDialogHeight,
                                          DialogTemplate::Size::Fixed, DialogTemplate::Back::DialogBrush});

    // These arrays run parallel to kLinkRadios: element i of each belongs to the same choice.
    CButtonRadio** radios[] = {&m_radioUsb, &m_radioWifi, &m_radioCom};
    const TemplateRect rects[] = {kUsbRect, kWifiRect, kComRect};
    for (size_t i = 0; i < std::size(kLinkRadios); ++i) {
        CButtonRadio* radio = new CButtonRadio(this);
        radio->setGeometry(DluToPixels(rects[i], font));
        SetCtrlId(radio, kLinkRadios[i].id);
        *radios[i] = radio;
    }
    connect(m_radioUsb, &QAbstractButton::clicked, this, &ConnectDlg::OnRadioUsb);
    connect(m_radioWifi, &QAbstractButton::clicked, this, &ConnectDlg::OnRadioWifi);
    connect(m_radioCom, &QAbstractButton::clicked, this, &ConnectDlg::OnRadioCom);

    m_comboPort = new QComboBox(this);
    m_comboPort->setGeometry(DluToPixels(kComboRect, font));
    SetCtrlId(m_comboPort, IDC_COMBO_PORT);
    // activated fires only on a user's pick, so filling the list does not go through this handler.
    // FillComPortList writes m_strPort itself.
    connect(m_comboPort, &QComboBox::activated, this, &ConnectDlg::OnSelchangeComboPort);

    m_btnOk = new QPushButton(QStringLiteral("Link"), this);
    m_btnOk->setGeometry(DluToPixels(kOkRect, font));
    SetDefaultButton(m_btnOk);
    SetCtrlId(m_btnOk, IDOK);
    // The click reaches the accept override, which runs OnOK and so records the choice.
    connect(m_btnOk, &QPushButton::clicked, this, &ConnectDlg::accept);
}

void ConnectDlg::OnInitDialog()
{
    CButtonRadio* radios[] = {m_radioUsb, m_radioWifi, m_radioCom};
    for (size_t i = 0; i < std::size(kLinkRadios); ++i) {
        radios[i]->SetTextColor(RGB(0, 0, 0));
        radios[i]->setText(Shown(kLinkRadios[i].text));
    }
    m_btnOk->setText(QString::fromUtf8(Tr("联机", "Link")));
    setWindowTitle(QString::fromUtf8(Tr("联机", "Link")));

    // No link yet counts as USB, the first choice.
    const auto* current = std::find_if(std::begin(kLinkRadios), std::end(kLinkRadios),
                                       [](const LinkRadio& r) { return r.linkType == g_linkType; });
    // For example, if g_linkType is Network, find_if stops at entry 1, so m_nLink is 1, the port
    // list is disabled and the WiFi radio is checked. A link type that is not in the table gives
    // 0.
    m_nLink = current != std::end(kLinkRadios) ? static_cast<int>(current - std::begin(kLinkRadios)) : 0;
    m_comboPort->setEnabled(m_nLink == kComLink);
    // The list is filled even while it is disabled, so m_strPort already holds a valid selection
    // if COM is chosen later.
    FillComPortList(*m_comboPort, m_strPort);
    radios[m_nLink]->setChecked(true);
}

void ConnectDlg::TakeChoice()
{
    const CButtonRadio* radios[] = {m_radioUsb, m_radioWifi, m_radioCom};
    // When several radios are checked, the last one wins. When none is checked, m_nLink keeps its
    // earlier value.
    for (int i = 0; i < static_cast<int>(std::size(radios)); ++i)
        if (radios[i]->isChecked())
            m_nLink = i;
}

void ConnectDlg::OnRadioUsb()
{
    TakeChoice();
    m_comboPort->setEnabled(false);
}

void ConnectDlg::OnRadioWifi()
{
    TakeChoice();
    m_comboPort->setEnabled(false);
}

void ConnectDlg::OnRadioCom()
{
    TakeChoice();
    m_comboPort->setEnabled(true);
}

void ConnectDlg::OnSelchangeComboPort(int index)
{
    m_strPort = m_comboPort->itemText(index).toStdString();
}

void ConnectDlg::OnOK()
{
    TakeChoice();
    // m_nLink always lies in 0..2 here: OnInitDialog sets it from the table and TakeChoice only
    // stores radio indices.
    g_linkType = kLinkRadios[m_nLink].linkType;
    // This calls the base class, because calling the override would run OnOK again without end.
    QDialog::accept();
}
