// Our own skins: every bitmap and PNG id of the program is drawn here by code
// at the size its control expects. The catalogue (id -> size, kind, state,
// captions) is the one table later pages add their ids to.
//
// Two colour families: the light dialog colour where dark text stands, and
// one dark family under every light text (the pages' white numbers, the
// strips, the band numbers). Each text keeps a contrast of 4.5:1 or more on
// the picture it stands on.
#pragma once

#include "Colors.h"
#include "Drawing.h"

#include <QFont>
#include <QImage>
#include <QPixmap>
#include <QRect>
#include <QString>

#include <array>
#include <memory>
#include <span>

class QPainter;

// What a picture shows; the painter draws each kind in one flat look.
enum class SkinKind {
    Button,      // rectangular push button, light face, opaque
    DarkButton,  // the same on a dark face: its control draws a light text on it
    RoundPng,    // round PNG button with alpha, for pages with a shaded skin
    PillPng,     // rounded PNG button with alpha
    ConnectorPng,  // a PillPng inside a transparent margin: the input-mode selector
                   // places its buttons edge to edge, one over another and one past
                   // the panel's end, and the margins keep each face apart on the panel
    DropList,    // drop-down button: a dark field with the arrow area on the right
    StepField,   // a delay step button: a dark field with a step arrow at each end;
                 // the state names the lit zone (Hover left, Pressed middle, Checked right)
    Panel,       // light background of a page, strip or dialog; a caption titles it,
                 // its dark areas (SkinDarkAreas) lie under light texts
    DarkPanel,   // background under light texts, in the dark family
    Channel,     // a slider's channel: a dark inset the thumb runs on
    LevelScale,  // the master level's channel: a Channel with its scale, 6 dB at the
                 // top down to the caption (the word for OFF) at the bottom, left
                 // of the thumb's track
    Groove,      // a mixer slider's channel: the accent band with a groove of half its brightness
    MixColumn,   // a mixer column: bands in the mixer's colours, Checked for the current output
    ChannelTag,  // a curve-strip button: dark face, caption grey, blue on hover, the accent when set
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
    COLORREF accent = 0;   // the colour of its own of a Groove or ChannelTag
};

// A dark area of a light Panel picture, where its page puts light texts. In
// the dialog units of the page's template font (points), or in pixels when
// the points are 0, so that it lies under the controls it is made for.
struct SkinArea {
    int id;
    int templatePoints;
    TemplateRect rect;
};

// What a page's picture shows over its fill, in the dialog units of the
// page's template font: frames titled in the picture's language around its
// groups of controls, labels, and the car seen from above that its speaker
// delays stand around.
enum class SkinMarkKind {
    Frame,   // a frame, its title on its top edge
    Label,   // a text centred in its place
    Car,     // a car seen from above, its front up
};

struct SkinMark {
    int id;
    int templatePoints;
    SkinMarkKind kind;
    TemplateRect rect;
    const char* text;   // nullptr = none
};

// The dark family.
constexpr COLORREF SKIN_DARK_FILL = RGB(12, 14, 18);
constexpr COLORREF SKIN_DARK_FRAME = RGB(70, 76, 92);
constexpr COLORREF SKIN_DARK_TITLE = RGB(200, 206, 220);

// The mixer column's picture: twelve bands, and the field of a row's level
// on its band (the column places its rows by it).
constexpr std::array<int, 12> kMixBandTops = {1, 39, 76, 114, 151, 189, 227, 265, 302, 340, 377, 415};
constexpr int kMixBandHeight = 24;
QRect MixLevelField(int band);

// Every catalogued picture, in id order.
std::span<const SkinEntry> SkinCatalogue();

// The entry of an id, nullptr when the id is not catalogued.
const SkinEntry* FindSkin(int id);
// The entry of a PNG resource id (an id space apart from the bitmaps'),
// nullptr when there is none.
const SkinEntry* FindPngSkin(int id);

// The dark areas of a picture (empty for most).
std::span<const SkinArea> SkinDarkAreas(int id);

// What a picture shows over its fill (empty for most).
std::span<const SkinMark> SkinMarks(int id);

// The picture of an id at the catalogue's size, drawn once per language (the
// caption follows g_bChinese at the moment of loading) and cached. A null
// pixmap for an id that is not catalogued, as a missing resource would be.
QPixmap LoadBitmap(int id);
// The picture of a PNG id, cached as the bitmaps are. A PNG button catalogued
// among the bitmaps (the output page's) is found there when the PNG
// catalogue has no such id.
QPixmap LoadPng(int id);

// A new image of the resource with the low 16 bits of id and that type; the
// program's typed resources are its PNGs ("png"). False, and out untouched,
// when there is no such resource.
bool LoadResourceImage(unsigned id, const char* type, std::unique_ptr<QImage>* out);

// The caption of a picture in the current language; empty when it has none.
QString SkinCaption(const SkinEntry& entry);
// The font a caption is drawn in on a picture of that size: as large as the
// picture allows, smaller for a long caption, so that it fits whole.
QFont SkinCaptionFont(const QSize& picture, const QString& caption);
// The room a caption has on a picture of that size.
QSize SkinCaptionRoom(const QSize& picture);

// The painter, for code that draws a skinned surface of its own size.
void DrawSkinPanel(QPainter& painter, const QRect& rect, SkinState state);
void DrawSkinButton(QPainter& painter, const QRect& rect, SkinState state, const QString& caption);
void DrawSkin(QPainter& painter, const QRect& rect, SkinKind kind, SkinState state, const QString& caption);
