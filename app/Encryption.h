// The picture page: a full-width picture by language on the view's page
// container. The view creates it hidden and never shows it.
#pragma once

#include <QPixmap>
#include <QWidget>

class CEncryption : public QWidget {
public:
    static constexpr int IDD = 1134;
    static constexpr int IDB_CHINESE = 1135;
    static constexpr int IDB_ENGLISH = 1136;

    explicit CEncryption(QWidget* parent);

    // Loads the two pictures.
    void OnInitDialog();

protected:
    // The picture of the language shown, at its own size from the corner,
    // never stretched; nothing else is erased.
    void paintEvent(QPaintEvent* event) override;

private:
    QPixmap m_bmpChinese;
    QPixmap m_bmpEnglish;
};
