// The picture page: a full-width picture by language on the view's page
// container. The view creates it hidden and never shows it.
#pragma once

#include <QWidget>

class CEncryption : public QWidget {
public:
    static constexpr int IDD = 1134;

    explicit CEncryption(QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;
};
