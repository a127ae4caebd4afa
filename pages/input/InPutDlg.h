// The input page. The view holds one for its whole life but never makes it
// a window: nothing of the program opens it.
#pragma once

#include <QWidget>

class CQMX540View;

class CInPutDlg : public QWidget {
public:
    static constexpr int IDD = 382;

    explicit CInPutDlg(QWidget* parent = nullptr);

private:
    CQMX540View* m_pView = nullptr;   // never set: the page is never opened
};
