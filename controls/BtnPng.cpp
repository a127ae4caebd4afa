/*
 * Paints the button itself from up to fourteen images, one per state, choosing the state from the
 * enable, check, Chinese-language, hover and pressed flags. Loading only stores the images and
 * their ids. The first paint builds the caches, rotating, flipping and scaling each image to the
 * stored size, and later paints read them. Hover shows only after the mouse rests, when the hover
 * notice sets the flag, and leaving clears it; an unchecked button passes either change on through
 * its links.
 */
#include "BtnPng.h"

#include "Drawing.h"
#include "Language.h"
#include "ScaledPictures.h"
#include "Skins.h"

#include <QMouseEvent>
#include <QPainter>
#include <QTransform>

namespace {

constexpr int kFlipX = 4;

// The turn first, then the mirror, as the rotate-and-flip types mean.
QPixmap RotateFlip(const QPixmap& image, int type)
{
    // Type 0 needs no work; type 6, for example, turns 180 degrees and then mirrors left to right.
    if ((type & 7) == 0)
        return image;
    QTransform turn;
    turn.rotate(90.0 * (type & 3));
    QImage result = image.toImage().transformed(turn);
    if (type & kFlipX)
        result = result.mirrored(true, false);
    return QPixmap::fromImage(result);
}

}

CBtnPng::CBtnPng(QWidget* parent)
    : QAbstractButton(parent), m_behaviour(this)
{
}

CBtnPng::~CBtnPng() = default;

void CBtnPng::LoadImage(Image slot, int id)
{
    m_images[slot] = LoadPng(id);   // null when the id is unknown: the state has no image
    m_imageIds[slot] = id;
}

void CBtnPng::SetPngImages(int normal, int hover, int pressed)
{
    LoadImage(Normal, normal);
    LoadImage(Hover, hover);
    LoadImage(Pressed, pressed);
    // Pictures cached after this are made at this size; SetPngDisabledImages overwrites it with
    // the disabled image's size.
    m_size = m_images[Normal].size();
    resize(m_size);
}

void CBtnPng::SetPngCheckedImages(int normal, int hover, int pressed)
{
    LoadImage(CheckedNormal, normal);
    LoadImage(CheckedHover, hover);
    LoadImage(CheckedPressed, pressed);
}

void CBtnPng::SetChinesePngImages(int normal, int hover, int pressed, int checkedNormal, int checkedHover,
                                  int checkedPressed)
{
    LoadImage(ChineseNormal, normal);
    LoadImage(ChineseHover, hover);
    LoadImage(ChinesePressed, pressed);
    LoadImage(ChineseCheckedNormal, checkedNormal);
    LoadImage(ChineseCheckedHover, checkedHover);
    LoadImage(ChineseCheckedPressed, checkedPressed);
    m_chineseSet = true;
}

void CBtnPng::SetPngDisabledImages(int disabled, int disabledChecked)
{
    LoadImage(Disabled, disabled);
    LoadImage(DisabledChecked, disabledChecked);
    m_size = m_images[Disabled].size();
    resize(m_size);
}

void CBtnPng::SetCheck(int check)
{
    if (check == m_check)
        return;
    m_check = check;
    // Unchecking sends hover false through the links, because ChangeHover shares nothing while the
    // button is checked.
    if (check == 0)
        m_links.ShareHover(false);
    update();
}

void CBtnPng::ShowWindow(int nCmdShow)
{
    if (nCmdShow == SW_HIDE)
        m_links.Forget();
    update();
    setVisible(nCmdShow != SW_HIDE);
}

void CBtnPng::SetLinkedHover(bool hover)
{
    m_behaviour.SetHover(hover);
    update();
}

CBtnPng::Image CBtnPng::CurrentImage() const
{
    if (!isEnabled())
        return m_check ? DisabledChecked : Disabled;
    const bool chinese = m_chineseSet && g_bChinese;
    // The offsets add up: 8 for the Chinese set, 3 for checked, then 1 for hover or 2 for hover
    // while pressed. A Chinese, checked, hovered and pressed button gives 8 + 3 + 2 = 13,
    // ChineseCheckedPressed; without hover the press is not shown.
    const int first = (chinese ? ChineseNormal : Normal) + (m_check ? CheckedNormal : Normal);
    const bool hover = m_behaviour.Hover();
    return static_cast<Image>(first + (hover ? (m_pressed ? Pressed : Hover) : Normal));
}

QPixmap CBtnPng::CachedPicture(Image image) const
{
    return m_caches[image].value_or(QPixmap());
}

// Each picture is scaled once, at the first paint that needs it, to the size
// its images were given (not the window's, which an owner may change since),
// and kept for the button's life. The Chinese set follows the first set.
void CBtnPng::BuildCaches()
{
    // Chinese slots are cached only once that set is loaded.
    CacheImages(m_chineseSet ? ImageCount : ChineseNormal, true);
}

void CBtnPng::BuildImageCaches()
{
    CacheImages(ChineseNormal, false);
}

void CBtnPng::CacheImages(int last, bool rotate)
{
    for (int i = Normal; i < last; ++i) {
        // A slot already cached is kept, so a rotation set after the first paint does not reach
        // it.
        if (m_caches[i])
            continue;
        if (!m_images[i].isNull()) {
            const QPixmap image = rotate ? RotateFlip(m_images[i], m_nImageRotation) : m_images[i];
            m_lastCached = image.scaled(m_size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        }
        // A slot without an image takes the last picture made, even one from an earlier call, or
        // null if none was made yet. With no CheckedHover image, for example, the CheckedNormal
        // picture shows.
        m_caches[i] = m_lastCached;
    }
}

void CBtnPng::paintEvent(QPaintEvent*)
{
    if (m_nMode != BUTTON_DRAWN_BY_ITSELF)
        return;
    BuildCaches();
    // Every slot CurrentImage can return is filled by now: Chinese slots are chosen only when that
    // set is loaded.
    const QPixmap& picture = *m_caches[CurrentImage()];
    if (picture.isNull())
        return;
    WindowPainter painter(this);
    DrawPicture(painter, QPoint(0, 0), picture);
}

void CBtnPng::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        m_pressed = true;
        update();
    }
    QAbstractButton::mousePressEvent(event);
}

void CBtnPng::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        m_pressed = false;
        update();
    }
    QAbstractButton::mouseReleaseEvent(event);
}

// A move does not show the hover look itself: the mouse has to rest on the
// button for the hover time first. A move outside (a held button keeps the
// mouse) counts as leaving.
void CBtnPng::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint pos = event->position().toPoint();
    if (rect().contains(pos)) {
        // Each move inside asks for the notice again; OnHover ignores it once hover is already
        // set.
        m_behaviour.RequestHoverNotice(ControlBehaviour::kHoverNoticeMs, [this] { OnHover(); });
    } else {
        m_behaviour.StopHoverNotice();
        if (m_behaviour.TrackLeave() != HoverChange::None)
            ChangeHover(false);
    }
    m_behaviour.NotifyMouseMove(pos, MouseKeyFlags(*event));
    QAbstractButton::mouseMoveEvent(event);
}

void CBtnPng::OnHover()
{
    if (m_behaviour.Hover())
        return;
    m_behaviour.SetHover(true);
    ChangeHover(true);
}

void CBtnPng::leaveEvent(QEvent* event)
{
    m_behaviour.StopHoverNotice();
    if (m_behaviour.TrackLeave() != HoverChange::None)
        ChangeHover(false);
    QAbstractButton::leaveEvent(event);
}

void CBtnPng::ChangeHover(bool hover)
{
    if (m_check == 0)
        m_links.ShareHover(hover);
    update();
}
