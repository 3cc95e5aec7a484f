#include "platform/core/screen.h"

namespace engine {

namespace {
int g_width = 540;
int g_height = 960;
float g_dpi = 96.0f;
}  // namespace

int Screen::Width() {
    return g_width;
}
int Screen::Height() {
    return g_height;
}
glm::vec2 Screen::Size() {
    return {static_cast<float>(g_width), static_cast<float>(g_height)};
}
void Screen::SetSize(int width, int height) {
    g_width = width > 0 ? width : 1;
    g_height = height > 0 ? height : 1;
}
float Screen::Dpi() {
    return g_dpi;
}
void Screen::SetDpi(float dpi) {
    g_dpi = dpi;
}

}  // namespace engine
