/*
 * Builds the data log window from fixed template rectangles: a sent pane and a received pane, each
 * with a label, plus a Clear button and two small line edits. AppendSent and AppendReceived both
 * go through Append, which adds the text, an optional time note and an optional line break, then
 * scrolls to the end. ShowLog clears both panes before showing the window.
 */
#include "LockDataDlg.h"

#include "DelayText.h"
#include "DialogSetup.h"
#include "Drawing.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>

#include <chrono>

namespace {
// Template 109, in dialog units of its 10-point System font, measured as
// every template is: with the program's stand-in family at that size.
constexpr int kTemplateFontPoints = 10;
constexpr int kDialogWidth = 476;
constexpr int kDialogHeight = 219;
constexpr TemplateRect kSentRect = {8, 22, 222, 169};
constexpr TemplateRect kReceivedRect = {239, 22, 207, 169};
constexpr TemplateRect kSentLabelRect = {8, 10, 60, 10};
constexpr TemplateRect kReceivedLabelRect = {239, 10, 60, 10};
constexpr TemplateRect kClearRect = {396, 198, 50, 14};
constexpr TemplateRect kSmall1Rect = {8, 198, 40, 12};
constexpr TemplateRect kSmall2Rect = {56, 198, 40, 12};
}

CLockDataDlg::CLockDataDlg(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Lock"));
    const QFont font = SetUpDialog(this, {kTemplateFontPoints, kDialogWidth, kDialogHeight});

    // The label texts are fixed and do not follow the language setting.
    auto* sentLabel = new QLabel(QStringLiteral("写数据"), this);
    sentLabel->setGeometry(DluToPixels(kSentLabelRect, font));
    auto* receivedLabel = new QLabel(QStringLiteral("读数据"), this);
    receivedLabel->setGeometry(DluToPixels(kReceivedLabelRect, font));

    m_editSent = new QPlainTextEdit(this);
    m_editSent->setGeometry(DluToPixels(kSentRect, font));
    SetCtrlId(m_editSent, IDC_EDIT_SENT);
    m_editReceived = new QPlainTextEdit(this);
    m_editReceived->setGeometry(DluToPixels(kReceivedRect, font));
    SetCtrlId(m_editReceived, IDC_EDIT_RECEIVED);

    auto* clear = new QPushButton(QStringLiteral("Clear"), this);
    clear->setGeometry(DluToPixels(kClearRect, font));
    SetCtrlId(clear, IDC_CLEAR);
    connect(clear, &QPushButton::clicked, this, &CLockDataDlg::OnClear);

    // The small edits are kept in no member, so other code can only reach them through their
    // control ids.
    auto* small1 = new QLineEdit(this);
    small1->setGeometry(DluToPixels(kSmall1Rect, font));
    SetCtrlId(small1, IDC_EDIT_SMALL1);
    auto* small2 = new QLineEdit(this);
    small2->setGeometry(DluToPixels(kSmall2Rect, font));
    SetCtrlId(small2, IDC_EDIT_SMALL2);
}

void CLockDataDlg::OnClear()
{
    m_editSent->clear();
    m_editReceived->clear();
}

void CLockDataDlg::ShowLog()
{
    // Each showing starts with empty panes.
    OnClear();
    show();
}

void CLockDataDlg::AppendSent(const QString& text, int withTime, int newLine)
{
    Append(m_editSent, text, withTime, newLine);
}

void CLockDataDlg::AppendReceived(const QString& text, int withTime, int newLine)
{
    Append(m_editReceived, text, withTime, newLine);
}

void CLockDataDlg::Append(QPlainTextEdit* edit, const QString& text, int withTime, int newLine)
{
    // The whole pane is rebuilt on each call, and the text is joined to the old contents with no
    // separator. Only the exact value 1 turns each option on.
    QString whole = edit->toPlainText() + text;
    if (withTime == 1) {
        // The clock's ticks since its epoch, as the performance counter reads.
        const int64_t now = std::chrono::steady_clock::now().time_since_epoch().count();
        // For example, "AA" with withTime 1 and newLine 1 becomes "AA (延时(秒)=" followed by the
        // seconds, a space, ")" and "\r\n". The seconds are the clock count divided by g_perfFreq.
        whole += QStringLiteral(" (") + FormatDelayText(&now) + QLatin1Char(')');
    }
    if (newLine == 1)
        whole += QStringLiteral("\r\n");
    edit->setPlainText(whole);
    // The scroll bar is set to its maximum after the text is replaced, so the newest line stays in
    // view.
    edit->verticalScrollBar()->setValue(edit->verticalScrollBar()->maximum());
}
