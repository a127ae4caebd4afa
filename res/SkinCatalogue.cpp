// Every bitmap and PNG id the program loads, with the size its control takes
// and the caption the picture carries. Pages add their rows here, in id order.
#include "Skins.h"

#include <algorithm>
#include <array>

namespace {

using K = SkinKind;
using S = SkinState;

constexpr std::array kSkins = {
    // The view's connect button. Each language has its own pictures (the
    // view picks them by language), so a row carries its language's caption
    // in both fields. Not connected it offers to connect, connected to
    // disconnect; hover and pressed share one picture.
    SkinEntry{8740, 72, 18, K::Button, S::Hover, "连接", "连接"},
    SkinEntry{8741, 72, 18, K::Button, S::Checked, "断开", "断开"},
    SkinEntry{8742, 72, 18, K::Button, S::Hover, "Connect", "Connect"},
    SkinEntry{8743, 72, 18, K::Button, S::Checked, "Disconnect", "Disconnect"},
    SkinEntry{8750, 72, 18, K::Button, S::CheckedHover, "断开", "断开"},
    SkinEntry{8751, 72, 18, K::Button, S::Normal, "连接", "连接"},
    SkinEntry{8752, 72, 18, K::Button, S::CheckedHover, "Disconnect", "Disconnect"},
    SkinEntry{8753, 72, 18, K::Button, S::Normal, "Connect", "Connect"},

    // Plain push button; its control draws the text.
    SkinEntry{9000, 76, 22, K::Button, S::Normal, nullptr, nullptr},
    SkinEntry{9001, 76, 22, K::Button, S::Hover, nullptr, nullptr},
    SkinEntry{9002, 76, 22, K::Button, S::Pressed, nullptr, nullptr},
    SkinEntry{9003, 76, 22, K::Button, S::Disabled, nullptr, nullptr},

    // On/off toggle with its caption in the picture.
    SkinEntry{9010, 56, 20, K::Button, S::Normal, "Mute", "静音"},
    SkinEntry{9011, 56, 20, K::Button, S::Hover, "Mute", "静音"},
    SkinEntry{9012, 56, 20, K::Button, S::Pressed, "Mute", "静音"},
    SkinEntry{9013, 56, 20, K::Button, S::Checked, "Mute", "静音"},
    SkinEntry{9014, 56, 20, K::Button, S::CheckedHover, "Mute", "静音"},
    SkinEntry{9015, 56, 20, K::Button, S::CheckedPressed, "Mute", "静音"},
    SkinEntry{9016, 56, 20, K::Button, S::Disabled, "Mute", "静音"},
    SkinEntry{9017, 56, 20, K::Button, S::DisabledChecked, "Mute", "静音"},
    SkinEntry{9018, 56, 20, K::Button, S::Highlight, "Mute", "静音"},

    // Menu button of the view's top bar: off set, then on set.
    SkinEntry{9030, 52, 18, K::Button, S::Normal, "Preset", "预设"},
    SkinEntry{9031, 52, 18, K::Button, S::Hover, "Preset", "预设"},
    SkinEntry{9032, 52, 18, K::Button, S::Pressed, "Preset", "预设"},
    SkinEntry{9033, 52, 18, K::Button, S::Checked, "Preset", "预设"},
    SkinEntry{9034, 52, 18, K::Button, S::CheckedHover, "Preset", "预设"},
    SkinEntry{9035, 52, 18, K::Button, S::CheckedPressed, "Preset", "预设"},

    // Drop-down list button; the control draws the chosen item's text.
    SkinEntry{9040, 96, 20, K::DropList, S::Normal, nullptr, nullptr},
    SkinEntry{9041, 96, 20, K::DropList, S::Hover, nullptr, nullptr},
    SkinEntry{9042, 96, 20, K::DropList, S::Disabled, nullptr, nullptr},

    // Round PNG button with alpha, every state.
    SkinEntry{9050, 28, 28, K::RoundPng, S::Normal, nullptr, nullptr},
    SkinEntry{9051, 28, 28, K::RoundPng, S::Hover, nullptr, nullptr},
    SkinEntry{9052, 28, 28, K::RoundPng, S::Pressed, nullptr, nullptr},
    SkinEntry{9053, 28, 28, K::RoundPng, S::Checked, nullptr, nullptr},
    SkinEntry{9054, 28, 28, K::RoundPng, S::CheckedHover, nullptr, nullptr},
    SkinEntry{9055, 28, 28, K::RoundPng, S::CheckedPressed, nullptr, nullptr},
    SkinEntry{9056, 28, 28, K::RoundPng, S::Disabled, nullptr, nullptr},
    SkinEntry{9057, 28, 28, K::RoundPng, S::DisabledChecked, nullptr, nullptr},

    // Rounded PNG link button with its caption.
    SkinEntry{9060, 56, 24, K::PillPng, S::Normal, "Link", "联动"},
    SkinEntry{9061, 56, 24, K::PillPng, S::Hover, "Link", "联动"},
    SkinEntry{9062, 56, 24, K::PillPng, S::Pressed, "Link", "联动"},
    SkinEntry{9063, 56, 24, K::PillPng, S::Checked, "Link", "联动"},
    SkinEntry{9064, 56, 24, K::PillPng, S::CheckedHover, "Link", "联动"},
    SkinEntry{9065, 56, 24, K::PillPng, S::CheckedPressed, "Link", "联动"},

    // Background panel of a small dialog.
    SkinEntry{9090, 240, 120, K::Panel, S::Normal, nullptr, nullptr},
};

static_assert(std::ranges::is_sorted(kSkins, {}, &SkinEntry::id), "catalogue rows stay in id order");
static_assert(std::ranges::adjacent_find(kSkins, {}, &SkinEntry::id) == kSkins.end(), "ids are unique");

}

std::span<const SkinEntry> SkinCatalogue()
{
    return kSkins;
}

const SkinEntry* FindSkin(int id)
{
    const auto* it = std::ranges::lower_bound(kSkins, id, {}, &SkinEntry::id);
    return it != kSkins.end() && it->id == id ? it : nullptr;
}
