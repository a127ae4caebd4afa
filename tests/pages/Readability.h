// Whether a person can read what a window shows: every visible control with
// a text is grabbed as it stands on the screen, its text pixels are held
// against the background they stand on (relative luminance contrast, 4.5:1
// at least), and its text is measured against the room it has (font
// metrics). A finding names the control by its id.
#pragma once

#include "BitButton.h"
#include "BtnPng.h"
#include "CFStatic.h"
#include "ComBoxBtn.h"
#include "ContrastRatio.h"
#include "Drawing.h"
#include "FontStatic.h"
#include "HeaderCtrlCl.h"
#include "ListCtrlCl.h"
#include "NumEdit.h"
#include "Skins.h"
#include "SpinBtn.h"
#include "XPButton.h"

#include <QFontMetrics>
#include <QImage>
#include <QLabel>
#include <QStyle>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace readability {

// A pixel this far from the background is part of the text.
constexpr double kInkContrast = 1.5;
constexpr int kLeastInk = 4;

// The most common colour of a picture: what its text stands on.
inline QRgb Background(const QImage& picture)
{
    std::map<QRgb, int> counts;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            ++counts[picture.pixel(x, y) | 0xFF000000];
    return std::ranges::max_element(counts, {}, &std::pair<const QRgb, int>::second)->first;
}

struct Ink {
    double contrast = 1.0;   // of the text's strongest pixel against the background
    int pixels = 0;          // pixels that stand out from the background
};

inline Ink MeasureInk(const QImage& picture)
{
    Ink ink;
    if (picture.isNull())
        return ink;
    const QRgb background = Background(picture);
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) {
            const double c = Contrast(picture.pixel(x, y), background);
            ink.contrast = std::max(ink.contrast, c);
            if (c >= kInkContrast)
                ++ink.pixels;
        }
    return ink;
}

// One text a control shows: the text, the font it is drawn in and the room
// it has, in the coordinates of the picture it stands on; where that picture
// lies in the control.
struct ShownText {
    QString text;
    QFont font;
    QSize room;
    QRect area;   // in the control: where to look for its pixels
    // A disabled edit draws the system's grey: the contrast rule holds for
    // live text only.
    bool greyed = false;
};

inline bool Fits(const ShownText& shown)
{
    const QFontMetrics metrics(shown.font);
    return metrics.horizontalAdvance(shown.text) <= shown.room.width() && metrics.height() <= shown.room.height();
}

// The caption a picture carries, as the skin painter lays it out.
inline std::optional<ShownText> PictureCaption(int bitmapId, const QRect& area)
{
    const SkinEntry* entry = FindSkin(bitmapId);
    if (!entry)
        return std::nullopt;
    const QString caption = SkinCaption(*entry);
    if (caption.isEmpty())
        return std::nullopt;
    const QSize picture(entry->width, entry->height);
    // A frame of a pixel or two runs round the caption; it is not text.
    const QRect inner = area.width() > 8 && area.height() > 8 ? area.adjusted(2, 2, -2, -2) : area;
    return ShownText{caption, SkinCaptionFont(picture, caption), SkinCaptionRoom(picture), inner};
}

inline std::optional<ShownText> OwnText(const QString& text, const QFont& font, const QRect& room)
{
    if (text.isEmpty())
        return std::nullopt;
    return ShownText{text, font, room.size(), room};
}

// The texts of a control, by its kind; none for a control without text.
inline std::vector<ShownText> TextsOf(const QWidget* w)
{
    std::vector<ShownText> texts;
    const auto add = [&](std::optional<ShownText> t) {
        if (t)
            texts.push_back(*t);
    };
    if (const auto* edit = dynamic_cast<const CNumEdit*>(w)) {
        const CSpinBtn* step = edit->SpinButton();
        if (!(step && step->isVisible()) && !edit->text().isEmpty()) {   // else the step button shows the text
            // The text's own box: a selection behind it is what it stands on.
            const QRect room = edit->TextRoom();
            const QFontMetrics metrics(edit->font());
            const QSize box(metrics.horizontalAdvance(edit->text()), metrics.height());
            const QRect text = QStyle::alignedRect(Qt::LeftToRight, edit->alignment(), box, room) & room;
            texts.push_back(ShownText{edit->text(), edit->font(), room.size(), text, !edit->isEnabled()});
        }
    } else if (const auto* label = dynamic_cast<const CFontStatic*>(w)) {
        add(OwnText(label->text(), label->PaintFont(), label->rect()));
    } else if (const auto* plain = dynamic_cast<const QLabel*>(w)) {
        add(OwnText(plain->text(), plain->font(), plain->contentsRect()));
    } else if (const auto* step = dynamic_cast<const CSpinBtn*>(w)) {
        add(OwnText(step->text(), step->CaptionFont(), step->CaptionRoom()));
    } else if (const auto* list = dynamic_cast<const CComBoxBtn*>(w)) {
        add(OwnText(list->text(), list->CaptionFont(), list->CaptionRoom()));
    } else if (const auto* bit = dynamic_cast<const CBitButton*>(w)) {
        add(PictureCaption(bit->CurrentBitmapId(), bit->rect()));
        add(OwnText(bit->text(), bit->CaptionFont(), bit->CaptionRoom()));
    } else if (const auto* xp = dynamic_cast<const CXPButton*>(w)) {
        add(PictureCaption(xp->CurrentBitmapId(), xp->rect()));
    } else if (const auto* png = dynamic_cast<const CBtnPng*>(w)) {
        const int id = png->ImageId(png->CurrentImage());
        add(PictureCaption(id ? id : png->ImageId(CBtnPng::Normal), png->rect()));
    } else if (const auto* button = dynamic_cast<const QAbstractButton*>(w)) {
        add(OwnText(button->text(), button->font(), button->rect()));
    } else if (const auto* list = dynamic_cast<const CListCtrlCl*>(w)) {
        // Each cell the rows' area shows whole; a row scrolled partly out of
        // view is read once it is scrolled in.
        const QWidget* rows = list->viewport();
        for (int r = 0; r < list->rowCount(); ++r)
            for (int c = 0; c < list->columnCount(); ++c) {
                const QRect cell = list->visualRect(list->model()->index(r, c));
                if (rows->rect().contains(cell))
                    add(OwnText(list->GetItemText(r, c), ListLanguageFont(),
                                QRect(rows->mapTo(list, cell.topLeft()), cell.size())));
            }
    } else if (const auto* header = dynamic_cast<const CHeaderCtrlCl*>(w->parentWidget());
               header && header->viewport() == w) {
        // The headings stand on the header's viewport.
        for (int c = 0; c < header->count() && c < header->HeadingTexts().size(); ++c)
            add(OwnText(header->HeadingTexts()[c], header->HeadingFont(c), header->HeadingRoom(c)));
    }
    return texts;
}

// A visible sibling stacked above w that lies over area (in w), if any.
inline const QWidget* CoveredBy(const QWidget* w, const QRect& area)
{
    const QWidget* parent = w->parentWidget();
    if (!parent)
        return nullptr;
    const QRect inParent = area.translated(w->pos());
    const QObjectList& siblings = parent->children();
    for (qsizetype i = siblings.indexOf(const_cast<QWidget*>(w)) + 1; i < siblings.size(); ++i) {
        const auto* s = qobject_cast<const QWidget*>(siblings[i]);
        if (s && !s->isWindow() && s->isVisible() && s->geometry().intersects(inParent))
            return s;
    }
    return nullptr;
}

// Every visible control below root with a text that cannot be read: too
// little contrast, no visible text, or a text larger than its room. root
// must be shown; shot is root grabbed whole.
inline std::vector<std::string> Unreadable(const QWidget* root, const QImage& shot)
{
    std::vector<std::string> findings;
    for (const QWidget* w : root->findChildren<QWidget*>()) {
        // The graph keeps the exact colours it is given.
        if (!w->isVisible() || dynamic_cast<const CFStatic*>(w))
            continue;
        // A control its parent cuts off shows only what lies within it.
        const QRect seen = w->visibleRegion().boundingRect();
        for (const ShownText& t : TextsOf(w)) {
            const QRect inControl = t.area & seen;
            if (inControl.isEmpty())
                continue;
            const QRect where = QRect(w->mapTo(root, inControl.topLeft()), inControl.size()) & shot.rect();
            const Ink ink = MeasureInk(shot.copy(where));
            const std::string name = std::to_string(CtrlId(w)) + " (" + w->metaObject()->className() + " \""
                + t.text.toStdString() + "\")";
            char ratio[32];
            std::snprintf(ratio, sizeof ratio, "%.2f", ink.contrast);
            if (const char* dump = std::getenv("READABILITY_DUMP"); dump && (ink.pixels < kLeastInk || ink.contrast < kReadable))
                shot.copy(where).save(QString::fromUtf8(dump) + QStringLiteral("/%1.png").arg(CtrlId(w)));
            if (ink.pixels < kLeastInk)
                findings.push_back(name + ": no text visible");
            else if (ink.contrast < kReadable && !t.greyed)
                findings.push_back(name + ": contrast " + ratio);
            if (!Fits(t))
                findings.push_back(name + ": larger than its field");
            if (inControl != t.area)
                findings.push_back(name + ": cut off by its window");
            if (const QWidget* over = CoveredBy(w, inControl))
                findings.push_back(name + ": covered by " + std::to_string(CtrlId(over)));
        }
    }
    return findings;
}

} // namespace readability
