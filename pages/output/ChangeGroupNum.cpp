/*
 * Builds the group dialog: four numbered buttons placed from a row table, the fourth being the
 * default button, plus a centred prompt. On start, m_nGroup is reset to 0, each button is enabled
 * from its m_bEnable flag, and the caption and prompt follow g_bChinese. Buttons 1 to 3 store
 * their number and close the dialog. Button 4 and Return go through the overridden accept, which
 * keeps the dialog open while m_bEnable4 is 0 and otherwise stores 4. Member-pointer tables let
 * loops reach each button and flag by index.
 */
#include "ChangeGroupNum.h"

#include "DialogSetup.h"
#include "DialogStart.h"
#include "Drawing.h"
#include "KeyWalk.h"
#include "Language.h"
#include "TransparentStatic.h"

#include <QKeyEvent>
#include <QPushButton>

namespace {

constexpr DialogTemplate kTemplate = {9, 160, 91};

struct GroupRow {
    int id;
    TemplateRect rect;
};
// Indexed by group minus one, in the same order as kButtons and kEnables.
constexpr GroupRow kGroupRows[CChangeGroupNum::kGroups] = {
    {CChangeGroupNum::IDC_GROUP1, {32, 41, 32, 13}},
    {CChangeGroupNum::IDC_GROUP2, {93, 40, 32, 13}},
    {CChangeGroupNum::IDC_GROUP3, {32, 63, 32, 13}},
    {1, {93, 63, 32, 13}},   // the dialog's OK button
};

} // namespace

// Index g-1 gives group g's member, so loops and GroupButton reach a button or flag without naming
// it.
const std::array<QPushButton* CChangeGroupNum::*, CChangeGroupNum::kGroups> CChangeGroupNum::kButtons = {
    &CChangeGroupNum::m_btnGroup1, &CChangeGroupNum::m_btnGroup2, &CChangeGroupNum::m_btnGroup3,
    &CChangeGroupNum::m_btnGroup4};
const std::array<int CChangeGroupNum::*, CChangeGroupNum::kGroups> CChangeGroupNum::kEnables = {
    &CChangeGroupNum::m_bEnable1, &CChangeGroupNum::m_bEnable2, &CChangeGroupNum::m_bEnable3,
    &CChangeGroupNum::m_bEnable4};

CChangeGroupNum::CChangeGroupNum(QWidget* parent) : QDialog(parent)
{
    const QFont font = SetUpDialog(this, kTemplate);
    setWindowTitle(QStringLiteral("Dialog"));
    for (int i = 0; i < kGroups; ++i) {
        auto* button = new QPushButton(QString::number(i + 1), this);
        SetCtrlId(button, kGroupRows[i].id);
        button->setGeometry(DluToPixels(kGroupRows[i].rect, font));
        // i is captured by value, so each button reports its own group, 1 to 4.
        connect(button, &QPushButton::clicked, this, [this, i] { OnGroup(i + 1); });
        this->*kButtons[i] = button;
    }
    // Button 4 is the OK button: Return chooses it whichever button has the focus.
    for (int i = 0; i < kGroups; ++i)
        (this->*kButtons[i])->setAutoDefault(false);
    SetDefaultButton(m_btnGroup4);
    m_stcPrompt = new CTransparentStatic(this, SS_CENTER);
    SetCtrlId(m_stcPrompt, IDC_PROMPT);
    m_stcPrompt->setGeometry(DluToPixels({25, 17, 101, 17}, font));
    SetDialogStart(this, [this] { OnInitDialog(); });
}

CChangeGroupNum::~CChangeGroupNum() = default;

QPushButton* CChangeGroupNum::GroupButton(int group) const
{
    // Values outside 1..4, such as 0 or 5, give nullptr instead of indexing past the array.
    return group >= 1 && group <= kGroups ? this->*kButtons[group - 1] : nullptr;
}

void CChangeGroupNum::OnInitDialog()
{
    // Reset on every start, so a dialog closed by Escape reports 0.
    m_nGroup = 0;
    setWindowTitle(g_bChinese ? QStringLiteral("加入联调组") : QStringLiteral("Join Group"));
    for (int i = 0; i < kGroups; ++i)
        (this->*kButtons[i])->setEnabled(this->*kEnables[i] != 0);
    m_stcPrompt->SetText(g_bChinese ? QStringLiteral("请选择要加入的联调组:")
                                    : QStringLiteral("Please select the group you want to join:"));
}

void CChangeGroupNum::OnGroup(int group)
{
    // Group 4 goes through accept, so its enable check covers a click as well as Return.
    if (group == kGroups) {
        accept();
        return;
    }
    m_nGroup = group;
    // The base accept is called directly: the override would overwrite m_nGroup with 4.
    QDialog::accept();
}

void CChangeGroupNum::accept()
{
    // With group 4 disabled, Return and button 4 do nothing and the dialog stays open.
    if (!m_bEnable4)
        return;
    m_nGroup = kGroups;
    QDialog::accept();
}
