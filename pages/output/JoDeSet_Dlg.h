// The joint-debug settings dialog: gathers outputs 1 to 8 (channels 0..7)
// into up to four groups whose members are edited together. The left list
// holds the channels that may be moved, the right list the group being
// formed (new-group mode) or the other groups under their numbers (join
// mode). OK rewrites the member masks of the strips concerned and asks the
// output page to copy one member's settings to the others
// (WM_LINKGROUP_COPY). Opened by a strip's link menu.
//
// Window thread only, inside its own modal loop.
#pragma once

#include "JoDeGroup.h"
#include "JoDeNameNode.h"

#include <QDialog>
#include <QPoint>
#include <QPointer>
#include <QString>

#include <array>
#include <memory>

class CBitButton;
class COutRoute_Dlg;
class CTransparentStatic;
class QTableWidget;

class CJoDeSet_Dlg : public QDialog {
public:
    static constexpr int IDD = 963;
    static constexpr int IDC_MOVE_GROUP4 = 2824;
    static constexpr int IDC_MOVE_GROUP3 = 2823;
    static constexpr int IDC_MOVE_GROUP2 = 2821;
    static constexpr int IDC_MOVE_GROUP1 = 2822;
    static constexpr int IDC_RIGHT_LIST = 2833;
    static constexpr int IDC_LEFT_LIST = 2832;
    static constexpr int IDC_RESET = 2820;
    static constexpr int IDC_MOVE_RIGHT = 2819;
    static constexpr int IDC_LEFT_LABEL = 2835;
    static constexpr int IDC_RIGHT_LABEL = 2836;
    static constexpr int kChannels = 8;
    static constexpr int kGroups = 4;

    explicit CJoDeSet_Dlg(QWidget* parent);
    ~CJoDeSet_Dlg() override;

    // Set by the opener before Run.
    COutRoute_Dlg* m_pStrip = nullptr;
    int m_bNewGroup = 1;
    int m_bJoinGroup = 0;
    int m_nStripGroupNo = 0;
    int m_nOpenerMask = 0;
    int m_nCurChannel = 0;
    int m_nSpare1 = 0;   // the three spare ints: nothing sets or reads them
    int m_nSpare2 = 0;
    int m_nSpare3 = 0;

    // The output page that receives WM_LINKGROUP_COPY; looked up among the
    // opening strip's view's windows when the dialog opens.
    QPointer<QObject> m_pCopyTarget;

    // Opens the dialog and runs it modally; its result.
    int Run();

    // --- Handlers (public for the strip's tests) ---
    void OnInitDialog();
    void OnMoveRight();
    void OnReset();
    void OnMoveToGroup1() { MoveToGroup(1); }
    void OnMoveToGroup2() { MoveToGroup(2); }
    void OnMoveToGroup3() { MoveToGroup(3); }
    void OnMoveToGroup4() { MoveToGroup(4); }
    void MoveToGroup(int k);
    // The selected rows of a list as a click on it reports them.
    void OnClickLeft();
    void OnClickRight();
    void OnOK();

    QTableWidget* LeftList() const { return m_leftList; }
    QTableWidget* RightList() const { return m_rightList; }
    CBitButton* Button(int id) const;
    bool IsChanged() const { return m_bChanged != 0; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    // A press on the dialog itself does nothing.
    void mousePressEvent(QMouseEvent* event) override;

private:
    using Names = std::array<QString, kChannels>;

    void BuildControls();
    void ResetState();
    bool HasLinks(int i) const;
    void BuildGroups();
    void FillLists();
    bool IsLinkedWithCurrent(int n) const;
    void SortRightList();
    void RecordSelection(QTableWidget* list, std::array<int, kChannels>& sel);
    bool AnySelectedHasLinks() const;
    void AskPartners(Names& names);
    // The partner questions, then the move of the names into the right list.
    void AskPartnersAndMove(Names& names);
    void MoveRight(Names& names);
    void TakeSelectedNames(Names& names);
    void DeleteSelectedLeftRows();
    void ClearOutsideLinks();
    bool IsInLeftList(int c) const;
    // The highest group 1..4 holding channel c; 0 when none holds it.
    int GroupOf(int c) const;
    int Mask(int c) const;
    void SetMask(int c, int mask);
    QString ChannelName(int c) const;
    void AddRow(QTableWidget* list, const QString& id, int channel);
    int RowChannel(const QTableWidget* list, int row) const;
    // Three that nothing calls and that change nothing.
    void WalkClickedRows() const;
    int NoResult() const { return 0; }
    void DoNothing() {}

    CBitButton* m_moveGroup4 = nullptr;
    CBitButton* m_moveGroup3 = nullptr;
    CBitButton* m_moveGroup2 = nullptr;
    CBitButton* m_moveGroup1 = nullptr;
    QTableWidget* m_rightList = nullptr;
    QTableWidget* m_leftList = nullptr;
    CBitButton* m_reset = nullptr;
    CBitButton* m_moveRight = nullptr;
    CBitButton* m_ok = nullptr;
    CTransparentStatic* m_leftLabel = nullptr;
    CTransparentStatic* m_rightLabel = nullptr;
    std::array<CJoDeGroup, kGroups> m_groups;
    std::unique_ptr<CJoDeNameNode> m_pNameList;
    std::array<int, kGroups> m_bGroupInList{};
    QString m_strNameTitle;
    int m_bLeftClicked = 0;
    int m_bRightClicked = 0;
    std::array<int, kChannels> m_leftSel{};
    std::array<int, kChannels> m_rightSel{};
    std::array<int, kChannels> m_clickRows{};   // scratch: selected row numbers, -1 none
    std::array<int, kChannels> m_selMask{};
    std::array<QString, kChannels> m_strSpareA;
    std::array<QString, kChannels> m_strSpareB;
    int m_bChanged = 0;
    int m_linkMatrix[kChannels][kChannels] = {};
    QString m_strGroupNo;
    // Where the left button went down on a list, and whether it has moved
    // far enough since to be a drag rather than a click.
    QPoint m_pressAt;
    bool m_bDragging = false;
};
