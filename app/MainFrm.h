// The program's main window.
#pragma once

#include <QMainWindow>

class CMainFrame : public QMainWindow {
public:
    explicit CMainFrame(QWidget* parent = nullptr);
};
