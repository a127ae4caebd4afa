// A push button drawn from PNG images with alpha over its parent's skin:
// normal, hover and pressed, the same three checked, two disabled, and an
// optional second set of six drawn while the language is Chinese. The check
// state is the owner's; the tag tells owners which button of a group it is.
#pragma once

#include "ControlBehaviour.h"

#include <QAbstractButton>

#include <array>
#include <memory>
#include <optional>

class CBtnPng : public QAbstractButton {
    Q_OBJECT
public:
    // The pictures in the order their caches are made: a state without an
    // image shows the picture made just before it.
    enum Image {
        Normal, Hover, Pressed, CheckedNormal, CheckedHover, CheckedPressed, Disabled, DisabledChecked,
        ChineseNormal, ChineseHover, ChinesePressed, ChineseCheckedNormal, ChineseCheckedHover,
        ChineseCheckedPressed, ImageCount
    };

    explicit CBtnPng(QWidget* parent = nullptr);
    ~CBtnPng() override;

    // Sizes the button to the normal image, keeping its position.
    void SetPngImages(int normal, int hover, int pressed);
    void SetPngCheckedImages(int normal, int hover, int pressed);
    void SetChinesePngImages(int normal, int hover, int pressed, int checkedNormal, int checkedHover,
                             int checkedPressed);
    // Sizes the button to the disabled image.
    void SetPngDisabledImages(int disabled, int disabledChecked);
    void Redraw() { update(); }

    // Rotate-and-flip types: a quarter-turn count clockwise, plus 4 for a
    // horizontal flip after the turn.
    enum RotateFlipType {
        RotateNoneFlipNone = 0, Rotate90FlipNone = 1, Rotate180FlipNone = 2, Rotate270FlipNone = 3,
        RotateNoneFlipX = 4, Rotate90FlipX = 5, Rotate180FlipX = 6, Rotate270FlipX = 7
    };
    // Applies to the images cached after the call.
    void SetImageRotation(int type) { m_nImageRotation = type; }
    // Caches the pictures of the first set not cached yet, unrotated.
    void BuildImageCaches();

    void SetCheck(int check);
    int GetCheck() const { return m_check; }
    void SetTag(int tag) { m_tag = tag; }
    int GetTag() const { return m_tag; }
    void EnableMouseNotify(bool on) { m_behaviour.EnableMouseNotify(on); }
    void SetLinkedButtons(CBtnPng* first, CBtnPng* second) { m_links.Set(first, second); }
    // The show command: 0 hides and forgets the linked buttons, any other
    // shows. Qt's own show and hide keep the links.
    virtual void ShowWindow(int nCmdShow);
    // Template style bits: a check-box or radio type is owner-drawn too, and
    // then draws nothing.
    void SetButtonStyle(unsigned style) { m_nMode = ButtonDrawMode(style); }

    void SetLinkedHover(bool hover);
    bool IsHover() const { return m_behaviour.Hover(); }

    // Replaces the hover wait (tests fire it by hand).
    void SetHoverTimer(std::unique_ptr<ControlTimer> timer) { m_behaviour.SetHoverTimer(std::move(timer)); }

    // The picture the next paint shows.
    Image CurrentImage() const;
    // The bitmap id a state was given (0: none).
    int ImageId(Image image) const { return m_imageIds[image]; }
    // The picture of a state as the button has cached it (null before the first paint).
    QPixmap CachedPicture(Image image) const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void LoadImage(Image slot, int id);
    void BuildCaches();
    void CacheImages(int last, bool rotate);
    void ChangeHover(bool hover);
    void OnHover();

    ControlBehaviour m_behaviour;
    LinkedButtons<CBtnPng> m_links;
    std::array<QPixmap, ImageCount> m_images;
    std::array<int, ImageCount> m_imageIds{};
    std::array<std::optional<QPixmap>, ImageCount> m_caches;
    QPixmap m_lastCached;
    int m_nMode = BUTTON_DRAWN_BY_ITSELF;   // a ButtonDrawMode
    bool m_chineseSet = false;
    bool m_pressed = false;
    int m_check = 0;
    int m_tag = -1;
    int m_nImageRotation = RotateNoneFlipNone;
    QSize m_size{0, 0};   // the normal (or disabled) image's size: what the pictures are made at
};
