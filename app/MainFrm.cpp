#include "MainFrm.h"

#include "KTV_Data.h"
#include "QMX540View.h"
#include "TextFields.h"

CMainFrame::CMainFrame(QWidget* parent)
    : QMainWindow(parent), m_pKtvData(std::make_unique<CKTV_Data>())
{
    setWindowTitle(QString::fromStdString(g_strModelName));
    m_pView = std::make_unique<CQMX540View>(m_pKtvData.get(), this);
    setCentralWidget(m_pView.get());
    m_pView->OnInitialUpdate();
}

CMainFrame::~CMainFrame() = default;
