// The program's main window; the main view fills it.
#pragma once

#include <QMainWindow>

#include <memory>

class CKTV_Data;
class CQMX540View;

class CMainFrame : public QMainWindow {
public:
    explicit CMainFrame(QWidget* parent = nullptr);
    ~CMainFrame() override;

    CQMX540View* View() const { return m_pView.get(); }

private:
    // The preset data set. The document will own it; until the document
    // exists the main frame does.
    std::unique_ptr<CKTV_Data> m_pKtvData;
    // Declared after the data set so that it goes first: the view stops the
    // worker, which reads the data set, before the data set is gone. Qt
    // forgets a child deleted before its parent.
    std::unique_ptr<CQMX540View> m_pView;
};
