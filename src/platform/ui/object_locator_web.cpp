// The page's object locator: where an active object of a given name is on the screen, for the
// browser tests (and a player's developer tools) to tap it as a person would. UI objects give the
// centre of their laid-out rectangle, others their position through the main camera. A name that
// starts with '#' asks for the objects of that tag instead ("#Draggable": the player's units).
// Read-only.
//
//   Module.ccall("mz_locate", "string", ["string"], ["Tile 11"])
//     -> '[{"x":270.0,"y":480.5,"onScreen":true}]'   drawable pixels, origin top left
#include <emscripten.h>

#include <fmt/format.h>

#include <string>
#include <string_view>

#include "platform/core/camera.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/core/screen.h"
#include "platform/ui/rect_transform.h"

namespace engine {

namespace {

void Collect(GameObject& go, const std::string& name, std::string& out) {
    if (!go.ActiveInHierarchy()) return;
    const bool byTag = !name.empty() && name[0] == '#';
    if (byTag ? go.Tag == std::string_view(name).substr(1) : go.Name == name) {
        glm::vec2 p{};
        bool found = false;
        if (auto* rt = dynamic_cast<RectTransform*>(&go.GetTransform())) {
            p = rt->ScreenAffine().Apply(rt->LaidRect().Center());
            found = true;
        } else if (Camera* camera = Camera::Main()) {
            const glm::vec3 s = camera->WorldToScreenPoint(go.GetTransform().Position());
            p = {s.x, s.y};
            found = s.z > 0;
        }
        if (found) {
            const float w = static_cast<float>(Screen::Width()),
                        h = static_cast<float>(Screen::Height());
            const bool on = p.x >= 0 && p.y >= 0 && p.x < w && p.y < h;
            out += fmt::format("{}{{\"x\":{:.1f},\"y\":{:.1f},\"onScreen\":{}}}",
                               out.size() > 1 ? "," : "", p.x, h - p.y, on ? "true" : "false");
        }
    }
    for (const auto& child : go.Children()) Collect(*child, name, out);
}

}  // namespace

}  // namespace engine

extern "C" EMSCRIPTEN_KEEPALIVE const char* mz_locate(const char* name) {
    static std::string out;
    out = "[";
    if (engine::Engine::HasCurrent()) {
        engine::Engine& e = engine::Engine::Current();
        const std::string wanted(name ? name : "");
        for (engine::Scene* scene : {&e.PersistentScene(), &e.ActiveScene()})
            for (const auto& root : scene->Roots()) engine::Collect(*root, wanted, out);
    }
    out += "]";
    return out.c_str();
}
