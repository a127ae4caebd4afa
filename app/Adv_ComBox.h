// The input-source box of the advanced settings: a press opens the dialog's
// source menu instead of a list, as a click of the source button would.
#pragma once

#include <QComboBox>

class Adv_ComBox : public QComboBox {
public:
    // The command its press sends to its parent.
    static constexpr int IDC_SOURCE_BUTTON = 2729;

    explicit Adv_ComBox(QWidget* parent = nullptr);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
};
