// The About box of the tools menu: the version the device reported and the
// program's own version, with a Quit button. Its Help button and web link are
// kept hidden.
#pragma once

#include <QDialog>

class CHyLink;
class CTransparentStatic;
class QLabel;
class QPushButton;

// The program's version line in both languages.
extern const char* const g_strSoftwareVersionCn;
extern const char* const g_strSoftwareVersionEn;

class CVersionDlg : public QDialog {
public:
    static constexpr int IDD = 269;
    static constexpr int IDC_PICTURE = 2065;
    static constexpr int IDC_WEB = 1895;
    static constexpr int IDC_NOTE = 1894;
    static constexpr int IDC_HELP = 8802;
    static constexpr int IDC_SOFTWARE = 1875;
    static constexpr int IDC_DEVICE = 1877;
    static constexpr int IDC_TITLE = 1876;
    static constexpr int IDC_QUIT = 1874;
    static constexpr int IDB_PICTURE = 275;

    explicit CVersionDlg(QWidget* parent = nullptr);

    // Caption, button texts and the two version lines in the current language.
    void OnInitDialog();

private:
    void OnHelpButton() {}

    QLabel* m_stcPicture = nullptr;
    CHyLink* m_lnkWeb = nullptr;
    CTransparentStatic* m_stcNote = nullptr;
    QPushButton* m_btnHelp = nullptr;
    CTransparentStatic* m_stcSoftware = nullptr;
    CTransparentStatic* m_stcDevice = nullptr;
    CTransparentStatic* m_stcTitle = nullptr;
    QPushButton* m_btnQuit = nullptr;
};
