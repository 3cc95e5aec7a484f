#include "content/modal_card.h"

#include <algorithm>
#include <cmath>

#include "content/card_fit.h"
#include "content/ui_kit.h"
#include "platform/core/ref.h"
#include "platform/tween/ease.h"
#include "ui/do_scale.h"
#include "ui/ui_panel.h"

namespace content {

namespace P = ui::Palette;

ModalCard BuildModalCard(engine::GameObject& parent, const std::string& name,
                         const std::string& title, const ModalCardStyle& style) {
    ModalCard out;
    auto& panel = ui::Stretched(parent, name).GetGameObject();
    ui::Backdrop(panel, "Dim", {0.01f, 0.03f, 0.1f, 0.62f});
    auto& holder = ui::Stretched(panel, "Fit").GetGameObject();
    auto& fit = holder.AddComponent<CardFit>();
    // Scaled about the window's middle: the card's reach from it both ways, the ribbon's overhang
    // at the top counted.
    constexpr float kRibbonOverhang = 85;
    fit.extent = {std::max(style.ribbonWidth, style.cardSize.x),
                  style.cardSize.y + 2 * (std::abs(style.cardOffset.y) + kRibbonOverhang)};
    auto& card =
        ui::Rect(holder, "Card", {0.5f, 0.5f}, style.cardOffset, style.cardSize).GetGameObject();
    ui::Card(card, P::White, 1.6f);
    auto& scale = card.AddComponent<MzDoScale>();
    scale.runOnStart = false;
    scale.easeIn = engine::Ease::BackOut;
    scale.easeOut = engine::Ease::QuadIn;
    scale.scaleInDuration = style.scaleInDuration;
    scale.scaleOutDuration = style.scaleOutDuration;

    auto& ribbon =
        ui::Rect(card, "Ribbon", {0.5f, 1}, {0, -10}, {style.ribbonWidth, 190}).GetGameObject();
    ui::Pill(ribbon, ui::Darker(style.ribbonColor, 0.25f), 190);
    auto& ribbonFace =
        ui::Rect(ribbon, "Face", {0.5f, 0.5f}, {0, 8}, {style.ribbonWidth, 174}).GetGameObject();
    ui::Pill(ribbonFace, style.ribbonColor, 174);
    ui::LabelStyle titleStyle;
    titleStyle.size = style.titleSize;
    out.title =
        &ui::Label(ui::Stretched(ribbonFace, "Title", 30).GetGameObject(), title, titleStyle);

    out.panel = &panel;
    out.card = &card;
    out.scale = &scale;
    out.fit = &fit;
    return out;
}

void ScaleInOnEnable(MzUIPanel& panel, MzDoScale& scale) {
    panel.onPanelEnable.Add(&scale, "scale in", [s = engine::Ref<MzDoScale>(scale)] {
        if (s) s->ScaleIn();
    });
}

}  // namespace content
