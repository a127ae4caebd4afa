// The link chooser: USB, the WiFi module or a serial port, and which port.
// The only place where the serial link can be chosen; OK sets g_linkType.
#pragma once

#include <QDialog>

#include <string>

class CButtonRadio;
class QComboBox;
class QPushButton;

// Lists the computer's serial ports in combo and selects the remembered one
// (else the first USB adapter, else the first port; "NULL" when there is
// none), and remembers what it selected.
void FillComPortList(QComboBox& combo, std::string& remembered);

class ConnectDlg : public QDialog {
public:
    static constexpr int IDD = 144;
    static constexpr int IDC_RADIO_USB = 1798;
    static constexpr int IDC_RADIO_WIFI = 1799;
    static constexpr int IDC_RADIO_COM = 1888;
    static constexpr int IDC_COMBO_PORT = 1896;
    // The OK button ("Link") has id 1.

    // The choice starts from g_linkType and the remembered port.
    explicit ConnectDlg(QWidget* parent = nullptr, const std::string& port = {});

    std::string GetPortName() const { return m_strPort; }
    // 0 USB, 1 WiFi, 2 serial port.
    int GetLink() const { return m_nLink; }

    void accept() override { OnOK(); }

private:
    void BuildControls();
    void OnInitDialog();
    void OnRadioUsb();
    void OnRadioWifi();
    void OnRadioCom();
    void OnSelchangeComboPort(int index);
    void OnOK();
    // The checked radio into m_nLink.
    void TakeChoice();

    QComboBox* m_comboPort = nullptr;
    QPushButton* m_btnOk = nullptr;
    CButtonRadio* m_radioUsb = nullptr;
    CButtonRadio* m_radioWifi = nullptr;
    CButtonRadio* m_radioCom = nullptr;
    int m_nLink = 0;
    std::string m_strPort;
};
