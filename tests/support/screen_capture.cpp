#include "support/screen_capture.h"

#include <cstdlib>

namespace mztest {

engine::EngineConfig ScreenCapture::ScreenConfig(float frameTime) {
    engine::EngineConfig config;
    config.virtualFrameTime = frameTime;
    config.screenWidth = kWidth;
    config.screenHeight = kHeight;
    return config;
}

void ScreenCapture::OpenWindow(const std::string& title, int w, int h) {
    windowWidth = w;
    windowHeight = h;
    if (!Render().OpenWindow(w, h, title, true))
        GTEST_SKIP() << "no offscreen GL context: " << Render().LastError();
}

void ScreenCapture::Capture(const std::string& name) {
    ASSERT_TRUE(Render().ReadPixels(pixels, width, height));
    ASSERT_EQ(width, windowWidth);
    if (const char* dir = std::getenv("MZ_SCREENS_DIR")) {
        EXPECT_TRUE(Render().SaveScreenshot(std::string(dir) + "/screen_" + name + ".png"));
    }
}

glm::vec3 ScreenCapture::At(glm::vec2 p) const {
    const int x = static_cast<int>(p.x), y = height - 1 - static_cast<int>(p.y);
    const std::size_t i = (static_cast<std::size_t>(y) * width + x) * 4;
    return glm::vec3(pixels[i], pixels[i + 1], pixels[i + 2]) / 255.0f;
}

int ScreenCapture::ColourCount() const {
    std::vector<bool> seen(4096);
    int n = 0;
    for (std::size_t i = 0; i + 3 < pixels.size(); i += 4) {
        const int key = (pixels[i] >> 4) << 8 | (pixels[i + 1] >> 4) << 4 | (pixels[i + 2] >> 4);
        if (!seen[key]) {
            seen[key] = true;
            ++n;
        }
    }
    return n;
}

int ScreenCapture::CountAround(glm::vec2 centre, float half, bool (*test)(glm::vec3)) const {
    int n = 0;
    for (float y = centre.y - half; y <= centre.y + half; y += 2)
        for (float x = centre.x - half; x <= centre.x + half; x += 2)
            if (x >= 0 && y >= 0 && x < width && y < height && test(At({x, y}))) ++n;
    return n;
}

bool Greenish(glm::vec3 c) {
    return c.g > c.r + 0.2f && c.g > c.b + 0.2f;
}
bool Reddish(glm::vec3 c) {
    return c.r > c.g + 0.3f && c.r > c.b + 0.3f;
}
bool Purplish(glm::vec3 c) {
    return c.b > c.g + 0.3f && c.r > c.g + 0.2f;
}
bool Bluish(glm::vec3 c) {
    return c.b > 0.6f && c.b > c.r + 0.3f;
}
bool Golden(glm::vec3 c) {
    return c.r > 0.8f && c.g > 0.6f && c.b < 0.35f;
}

}  // namespace mztest
