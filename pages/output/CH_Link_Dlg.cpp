/*
 * Builds the link dialog: OK and Cancel buttons, two radio buttons and a prompt, each placed from
 * a dialog-unit rectangle. When the dialog starts, it checks the radio that matches m_nChoice and
 * fills the two radio texts and the caption from row m_nPair of the pair table. Clicking either
 * radio stores which one is checked in m_nChoice. OK and Cancel end the dialog through accept and
 * reject.
 */
#include "CH_Link_Dlg.h"

#include "DialogSetup.h"
#include "DialogStart.h"
#include "Drawing.h"
#include "KeyWalk.h"

#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

namespace {

constexpr DialogTemplate kTemplate = {9, 166, 96};

struct PairTexts {
    const char* first;
    const char* second;
    const char* caption;
};
// The trailing spaces are part of the texts.
constexpr PairTexts kPairs[] = {
    {"CH1 be applied?", "CH2 be applied? ", "Linking of CH1 and CH2 channel"},
    {"CH3 be applied? ", "CH4 be applied? ", "Linking of CH3 and CH4 channel"},
    {"CH5 be applied? ", "CH6 be applied? ", "Linking of CH5 and CH6 channel"},
};

} // namespace

CCH_Link_Dlg::CCH_Link_Dlg(QWidget* parent) : QDialog(parent)
{
    // The font SetUpDialog returns is what every row rectangle below is converted with, so the
    // layout scales with that font.
    const QFont font = SetUpDialog(this, kTemplate);
    setWindowTitle(QStringLiteral("Link"));
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
    m_rdoFirst = new QRadioButton(this);
    m_rdoSecond = new QRadioButton(this);
    auto* prompt = new QLabel(QStringLiteral("Which channel data should be applied? "), this);
    const struct {
        QWidget* control;
        int id;
        TemplateRect rect;
        bool startsGroup = false;
    } rows[] = {{ok, 1, {56, 79, 50, 14}},
                {cancel, 2, {112, 79, 50, 14}},
                {m_rdoFirst, IDC_FIRST, {6, 33, 101, 8}, true},
                {m_rdoSecond, IDC_SECOND, {6, 49, 97, 8}},
                {prompt, 0, {6, 11, 150, 14}, true}};
    // Each row gets its control id and pixel geometry; rows flagged startsGroup are marked as
    // group starts for key walking.
    for (const auto& row : rows) {
        SetCtrlId(row.control, row.id);
        row.control->setGeometry(DluToPixels(row.rect, font));
        if (row.startsGroup)
            MarkGroupStart(row.control);
    }
    SetDefaultButton(ok);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_rdoFirst, &QRadioButton::clicked, this, &CCH_Link_Dlg::OnRadioClicked);
    connect(m_rdoSecond, &QRadioButton::clicked, this, &CCH_Link_Dlg::OnRadioClicked);
    SetDialogStart(this, [this] { OnInitDialog(); });
}

CCH_Link_Dlg::~CCH_Link_Dlg() = default;

void CCH_Link_Dlg::OnInitDialog()
{
    (m_nChoice == 0 ? m_rdoFirst : m_rdoSecond)->setChecked(true);
    // An m_nPair outside 0..2, such as the default -1, keeps the "Link" caption and leaves the
    // radios untitled; the checked radio is set before this test either way.
    if (m_nPair < 0 || m_nPair >= static_cast<int>(std::size(kPairs)))
        return;
    const PairTexts& texts = kPairs[m_nPair];
    m_rdoFirst->setText(QString::fromLatin1(texts.first));
    m_rdoSecond->setText(QString::fromLatin1(texts.second));
    setWindowTitle(QString::fromLatin1(texts.caption));
}

void CCH_Link_Dlg::OnRadioClicked()
{
    // Both radios call this, so m_nChoice follows the last click: the second radio checked gives
    // 1, otherwise 0.
    m_nChoice = m_rdoSecond->isChecked() ? 1 : 0;
}
