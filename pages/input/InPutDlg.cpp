#include "InPutDlg.h"

CInPutDlg::CInPutDlg(QWidget* parent) : QWidget(parent) {}
