/*
 * Builds the shared speaker-position popup from the kPopups table. It keeps each position's
 * checkable item in g_items, so callers reach an item by position without walking the nested
 * menus. The popup is built on first use and rebuilt for a language change, and destroying it
 * clears every stored item pointer.
 */
#include "SpeakerMenu.h"

#include "Language.h"
#include "OutputMap.h"

#include <QMenu>

#include <string_view>

QMenu* g_menuSpeaker = nullptr;

namespace {

// One nested popup: its title path and the positions it holds.
struct PositionPopup {
    const char* chinese;
    const char* english;
    const char* subChinese;   // null: the positions sit in the popup itself
    const char* subEnglish;
    int first;
    int last;
};
constexpr PositionPopup kPopups[] = {
    {"前置", "Front", "左", "Left", 1, 6},
    {"前置", "Front", "右", "Right", 7, 12},
    {"后置", "Rear", "左", "Left", 13, 15},
    {"后置", "Rear", "右", "Right", 16, 18},
    {"中置", "Center", nullptr, nullptr, 19, 21},
    {"超低", "Subwoofer", nullptr, nullptr, 22, 24},
};

// Indexed by position; filled as items are added and nulled by DestroySpeakerMenu.
QAction* g_items[POSITION_COUNT] = {};

const char* In(bool chinese, const char* cn, const char* en) { return chinese ? cn : en; }

QString MenuText(int position, bool chinese)
{
    const SpeakerPositionText& t = g_speakerPositionTexts[position];
    return QString::fromUtf8(In(chinese, t.chineseMenu, t.englishMenu));
}

QAction* AddItem(QMenu* menu, int position, bool chinese)
{
    QAction* item = menu->addAction(MenuText(position, chinese));
    item->setCheckable(true);
    // The item carries its command, the id base plus the position.
    item->setData(POSITION_MENU_ID_BASE + position);
    g_items[position] = item;
    return item;
}

} // namespace

QMenu* SpeakerMenu()
{
    if (!g_menuSpeaker)
        LoadSpeakerMenu();
    return g_menuSpeaker;
}

void LoadSpeakerMenu()
{
    LoadSpeakerMenu(g_bChinese != 0);
}

void LoadSpeakerMenu(bool chinese)
{
    // Deleting the old popup first drops its items and submenus too, since a QMenu owns the
    // actions and menus it creates; the stored pointers are then nulled.
    DestroySpeakerMenu();
    g_menuSpeaker = new QMenu();
    AddItem(g_menuSpeaker, 0, chinese);
    QMenu* group = nullptr;
    std::string_view groupTitle;
    for (const PositionPopup& popup : kPopups) {
        // Rows of one popup follow each other and share its title.
        if (!group || groupTitle != popup.chinese) {
            group = g_menuSpeaker->addMenu(QString::fromUtf8(In(chinese, popup.chinese, popup.english)));
            groupTitle = popup.chinese;
        }
        QMenu* holder =
            popup.subChinese ? group->addMenu(QString::fromUtf8(In(chinese, popup.subChinese, popup.subEnglish))) : group;
        for (int p = popup.first; p <= popup.last; ++p)
            AddItem(holder, p, chinese);
    }
}

QAction* SpeakerMenuItem(int position)
{
    if (position < 0 || position > MAX_POSITION)
        return nullptr;
    // Builds the popup on first use so the item pointer is filled.
    SpeakerMenu();
    return g_items[position];
}

void DestroySpeakerMenu()
{
    delete g_menuSpeaker;
    g_menuSpeaker = nullptr;
    for (QAction*& item : g_items)
        item = nullptr;
}
