#include "content/cover_content.h"

#include "content/spinner.h"
#include "content/ui_kit.h"
#include "platform/core/game_object.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/image.h"

namespace content {

void CoverContent::OnUpdate() {
    if (cover && group) group->alpha = cover->color.a;
}

void BuildCoverContent(engine::GameObject& overlay, engine::Image& cover) {
    auto& holder = ui::Stretched(overlay, "CoverContent").GetGameObject();
    auto& group = holder.AddComponent<engine::CanvasGroup>();
    group.alpha = cover.color.a;
    group.blocksRaycasts = false;
    auto& ball = ui::Rect(holder, "Ball", {0.5f, 0.5f}, {0, 0}, {170, 170}).GetGameObject();
    ui::Icon(ball, ui::FootballIcon()).raycastTarget = false;
    ball.AddComponent<Spinner>();
    auto& follow = holder.AddComponent<CoverContent>();
    follow.cover = &cover;
    follow.group = &group;
}

}  // namespace content
