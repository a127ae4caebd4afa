/*
 * Builds the form's menus and bitmap-button looks from the tables in ViewForm.h, and finds a
 * control's template place by id. Menu actions carry their command id as data, which RetextMenu
 * later matches to retext them in the current language.
 */
#include "ViewForm.h"

#include "BitButton.h"
#include "TextFields.h"

#include <QAction>
#include <QLocale>
#include <QMenu>
#include <QString>

namespace viewform {

const Place& PlaceOf(int id)
{
    // Slots 2067..2069 fall back to the first slot's row, so id 2068 returns the place of 2066.
    if (id > ViewForm::IDC_MODE_FIRST && id < ViewForm::IDC_MODE_FIRST + ViewForm::kModeSlots)
        id = ViewForm::IDC_MODE_FIRST;
    for (const Place& place : kPlaces)
        if (place.id == id)
            return place;
    // Every control of the form has its row; a missing one is a slip in this table.
    std::abort();
}

void SetLook(CBitButton* button, const Look& look)
{
    button->SetBitmaps(look[0], look[1], look[2], look[3], look[4], look[5]);
}

namespace {
QString LanguageItemText()
{
    if (g_bChinese)
        return QStringLiteral("English");
    // An English user on a Chinese system finds the language by its own name.
    return QLocale::system().name() == QStringLiteral("zh_CN") ? QStringLiteral("中文") : QStringLiteral("Chinese");
}
} // namespace

QString MenuItemText(const MenuItem& item)
{
    return item.id == ViewForm::ID_LANGUAGE ? LanguageItemText() : Shown(item.text);
}

void FillMenu(QMenu* menu, std::span<const MenuItem> items)
{
    // An id of 0 becomes a separator; every other item keeps its id in the action's data.
    for (const MenuItem& item : items) {
        if (item.id == 0)
            menu->addSeparator();
        else
            menu->addAction(MenuItemText(item))->setData(item.id);
    }
}

FormMenus MakeMenus(QWidget* view)
{
    // The menus are children of view, so they are deleted with it.
    const FormMenus menus{new QMenu(view), new QMenu(view), new QMenu(view)};
    FillMenu(menus.presets, kPresetsMenu);
    FillMenu(menus.tools, kToolsMenu);
    FillMenu(menus.link, kLinkMenu);
    return menus;
}

void RetextMenu(QMenu* menu, std::span<const MenuItem> items)
{
    // Each action is matched to its item by id; separators are skipped because items with id 0 are
    // excluded.
    for (QAction* action : menu->actions())
        for (const MenuItem& item : items)
            if (item.id != 0 && action->data().toInt() == item.id)
                action->setText(MenuItemText(item));
}

QString PresetNameCaption(const std::string& name)
{
    if (name.empty() || (name == g_strCustom && g_bChinese))
        return QString::fromUtf8(Tr("自定义", g_strCustom.c_str()));
    return QString::fromStdString(name);
}

} // namespace viewform
