// Our own skins: every bitmap and PNG id of the program is drawn here by code
// at the size its control expects. The catalogue (id -> size, kind, state,
// captions) is the one table later pages add their ids to.
#pragma once

#include <QPixmap>
#include <QRect>
#include <QString>

#include <span>

class QPainter;

// What a picture shows; the painter draws each kind in one flat look.
enum class SkinKind {
    Button,     // rectangular push button, opaque
    RoundPng,   // round PNG button with alpha, for pages with a shaded skin
    PillPng,    // rounded PNG button with alpha
    DropList,   // drop-down button: a field with the arrow area on the right
    Panel,      // flat background panel of a page, strip or dialog; a caption titles it
};

// The state a picture stands for; the looks differ clearly between them.
enum class SkinState {
    Normal,
    Hover,
    Pressed,
    Checked,
    CheckedHover,
    CheckedPressed,
    Disabled,
    DisabledChecked,
    Highlight,
};

struct SkinEntry {
    int id;
    int width;
    int height;
    SkinKind kind;
    SkinState state;
    const char* english;   // caption carried by the picture; nullptr = none
    const char* chinese;
};

// Every catalogued picture, in id order.
std::span<const SkinEntry> SkinCatalogue();

// The entry of an id, nullptr when the id is not catalogued.
const SkinEntry* FindSkin(int id);

// The picture of an id at the catalogue's size, drawn once per language (the
// caption follows g_bChinese at the moment of loading) and cached. A null
// pixmap for an id that is not catalogued, as a missing resource would be.
QPixmap LoadBitmap(int id);

// The painter, for code that draws a skinned surface of its own size.
void DrawSkinPanel(QPainter& painter, const QRect& rect, SkinState state);
void DrawSkinButton(QPainter& painter, const QRect& rect, SkinState state, const QString& caption);
void DrawSkin(QPainter& painter, const QRect& rect, SkinKind kind, SkinState state, const QString& caption);
