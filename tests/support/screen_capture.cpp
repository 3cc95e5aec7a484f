#include "support/screen_capture.h"

#include <algorithm>
#include <cmath>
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
    // Rows are stored bottom up while `p.y` counts from the top: at height 100, y 0 reads row 99.
    // The point must lie inside the image, which CountAround checks before calling.
    const int x = static_cast<int>(p.x), y = height - 1 - static_cast<int>(p.y);
    const std::size_t i = (static_cast<std::size_t>(y) * width + x) * 4;
    return glm::vec3(pixels[i], pixels[i + 1], pixels[i + 2]) / 255.0f;
}

int ScreenCapture::ColourCount() const {
    std::vector<bool> seen(4096);
    int n = 0;
    for (std::size_t i = 0; i + 3 < pixels.size(); i += 4) {
        // The top four bits of each channel form a 12-bit key, hence the 4096 flags: (255, 128, 0)
        // becomes 0xF80. Shades that differ only in the low four bits count as one colour.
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
    // Samples every second pixel, both edges included: a `half` of 4 tests 5 x 5 = 25 points.
    // Points off the image are not counted.
    for (float y = centre.y - half; y <= centre.y + half; y += 2)
        for (float x = centre.x - half; x <= centre.x + half; x += 2)
            if (x >= 0 && y >= 0 && x < width && y < height && test(At({x, y}))) ++n;
    return n;
}

double Luminance(glm::vec3 srgb) {
    auto linear = [](double c) {
        return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(srgb.r) + 0.7152 * linear(srgb.g) + 0.0722 * linear(srgb.b);
}

double ContrastRatio(double a, double b) {
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

double ScreenCapture::TextContrast(const std::function<void(bool)>& show, glm::vec2 min,
                                   glm::vec2 max) {
    std::vector<std::uint8_t> with, without;
    int w = 0, h = 0;
    show(true);
    harness.Frames(1);
    if (!Render().ReadPixels(with, w, h)) return 0;
    show(false);
    harness.Frames(1);
    if (!Render().ReadPixels(without, w, h)) return 0;
    show(true);
    harness.Frames(1);
    const int x0 = std::max(0, static_cast<int>(min.x)),
              x1 = std::min(w - 1, static_cast<int>(max.x));
    const int y0 = std::max(0, static_cast<int>(min.y)),
              y1 = std::min(h - 1, static_cast<int>(max.y));
    auto colour = [&](const std::vector<std::uint8_t>& px, int x, int y) {
        const std::size_t i = (static_cast<std::size_t>(h - 1 - y) * w + x) * 4;
        return glm::vec3(px[i], px[i + 1], px[i + 2]) / 255.0f;
    };
    struct Pixel {
        float change;
        double ratio;
    };
    std::vector<Pixel> changed;
    float most = 0;
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
            const glm::vec3 a = colour(with, x, y), b = colour(without, x, y);
            const float change = glm::length(a - b);
            if (change < 0.05f) continue;
            most = std::max(most, change);
            changed.push_back({change, ContrastRatio(Luminance(a), Luminance(b))});
        }
    std::vector<double> solid;
    for (const Pixel& p : changed)
        if (p.change >= 0.6f * most) solid.push_back(p.ratio);
    if (solid.empty()) return 0;
    std::nth_element(solid.begin(), solid.begin() + solid.size() / 2, solid.end());
    return solid[solid.size() / 2];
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
