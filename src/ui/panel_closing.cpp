/*
 * Delays a panel's closing action until its scaler has shrunk it, or runs it directly when there
 * is no scaler.
 */
#include "ui/panel_closing.h"

#include "platform/core/game_object.h"

MzDoScale* FindPanelScaler(const MzUIPanel& panel) {
    return panel.GetGameObject().GetComponentInChildren<MzDoScale>();
}

void ClosePanelWithScale(MzUIPanel& panel, const engine::Ref<MzDoScale>& scaler,
                         std::function<void()> close) {
    if (!scaler) {
        close();
        return;
    }
    // `close` may hold a raw panel pointer, so it must not run after the panel is destroyed.
    engine::Ref<MzUIPanel> alive(panel);
    scaler->ScaleOut([alive, close = std::move(close)] {
        if (alive) close();
    });
}
