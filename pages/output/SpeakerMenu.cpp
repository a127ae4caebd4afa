#include "SpeakerMenu.h"

#include "Language.h"
#include "OutputMap.h"

#include <QMenu>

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

QAction* g_items[POSITION_COUNT] = {};

QString MenuText(int position)
{
    const SpeakerPositionText& t = g_speakerPositionTexts[position];
    return QString::fromUtf8(Tr(t.chineseMenu, t.englishMenu));
}

QAction* AddItem(QMenu* menu, int position)
{
    QAction* item = menu->addAction(MenuText(position));
    item->setCheckable(true);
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
    DestroySpeakerMenu();
    g_menuSpeaker = new QMenu();
    AddItem(g_menuSpeaker, 0);
    QMenu* group = nullptr;
    const char* groupTitle = nullptr;
    for (const PositionPopup& popup : kPopups) {
        const char* title = Tr(popup.chinese, popup.english);
        if (!group || groupTitle != popup.chinese) {
            group = g_menuSpeaker->addMenu(QString::fromUtf8(title));
            groupTitle = popup.chinese;
        }
        QMenu* holder = popup.subChinese ? group->addMenu(QString::fromUtf8(Tr(popup.subChinese, popup.subEnglish)))
                                         : group;
        for (int p = popup.first; p <= popup.last; ++p)
            AddItem(holder, p);
    }
}

QAction* SpeakerMenuItem(int position)
{
    if (position < 0 || position > MAX_POSITION)
        return nullptr;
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
