/*
 * Turns an image's settings into textured quads handed to the UI pass. Fill picks the path: a grid
 * of nine parts for a sliced image, a whole rectangle for a simple one, and a trimmed rectangle or
 * a set of pie quarters for a filled one. The helpers rely on checks made in Fill: the texture
 * they get is either null or has a real size, and the sliced path needs one that is not null.
 */
#include "platform/ui/image.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_pass.h"

namespace engine {

// The border is replaced along with the sprite, so leaving it out clears the old one. A zero
// border leaves the type alone: an image that was already sliced stays sliced, and a filled one
// stays filled.
void Image::SetSprite(TexturePtr s, glm::vec4 spriteBorder) {
    sprite = std::move(s);
    border = spriteBorder;
    if (border != glm::vec4(0)) type = ImageType::Sliced;
}

void Image::SetNativeSize() {
    if (!sprite) return;
    RectTransform& rt = GetRectTransform();
    // The anchors are kept and one sprite pixel becomes one unit of the rectangle.
    rt.SetSizeWithCurrentAnchors(RectAxis::Horizontal, static_cast<float>(sprite->Width()));
    rt.SetSizeWithCurrentAnchors(RectAxis::Vertical, static_cast<float>(sprite->Height()));
}

void Image::Fill(UiPass& pass) {
    const glm::vec4 c = pass.Shade(color);
    if (c.a <= 0.0f) return;
    // A sprite without a size counts as no sprite, which keeps the divisions by width and height
    // here and in FillSliced away from zero.
    const Texture* tex =
        sprite && sprite->Width() > 0 && sprite->Height() > 0 ? sprite.get() : nullptr;
    glm::vec2 lo = pass.rect.min, hi = pass.rect.Max();
    if (type == ImageType::Sliced && tex) {
        FillSliced(pass, c, tex);
        return;
    }
    if (preserveAspect && tex) {
        const float aspect = static_cast<float>(tex->Width()) / static_cast<float>(tex->Height());
        // Only the side that is too long shrinks: a square sprite in a 200 x 100 rectangle is
        // drawn 100 x 100 about the same centre, leaving 50 free at each end.
        glm::vec2 size = hi - lo;
        if (size.y > 0 && size.x / size.y > aspect)
            size.x = size.y * aspect;
        else if (aspect > 0)
            size.y = size.x / aspect;
        const glm::vec2 mid = (lo + hi) * 0.5f;
        lo = mid - size * 0.5f;
        hi = mid + size * 0.5f;
    }
    // A sliced image without a texture also ends up here, as a plain rectangle.
    if (type != ImageType::Filled) {
        pass.AddRect(lo, hi, {0, 0}, {1, 1}, c, tex);
        return;
    }
    const float amount = std::clamp(fillAmount, 0.0f, 1.0f);
    if (amount <= 0.0f) return;
    if (fillMethod == FillMethod::Radial360) {
        FillRadial(pass, c, tex, lo, hi);
        return;
    }
    FillSimple(pass, c, tex, lo, hi);
}

// Cuts the uv range by the same share as the rectangle, so the sprite is uncovered rather than
// squeezed. An origin that doesn't belong to the method takes the else branch: a vertical fill
// left at the default Left grows from the bottom.
void Image::FillSimple(UiPass& pass, const glm::vec4& c, const Texture* tex, glm::vec2 lo,
                       glm::vec2 hi) {
    const float amount = std::clamp(fillAmount, 0.0f, 1.0f);
    glm::vec2 uvMin{0, 0}, uvMax{1, 1};  // uv y runs down the sprite
    if (fillMethod == FillMethod::Horizontal) {
        const float w = (hi.x - lo.x) * amount;
        if (fillOrigin == FillOrigin::Right) {
            lo.x = hi.x - w;
            uvMin.x = 1 - amount;
        } else {
            hi.x = lo.x + w;
            uvMax.x = amount;
        }
    } else {
        const float h = (hi.y - lo.y) * amount;
        if (fillOrigin == FillOrigin::Top) {
            lo.y = hi.y - h;
            // An amount of 0.25 keeps uv y from 0 to 0.25, which is the top quarter of the sprite.
            uvMax.y = amount;
        } else {
            hi.y = lo.y + h;
            uvMin.y = 1 - amount;
        }
    }
    pass.AddRect(lo, hi, uvMin, uvMax, c, tex);
}

void Image::FillRadial(UiPass& pass, const glm::vec4& c, const Texture* tex, glm::vec2 lo,
                       glm::vec2 hi) {
    // Worked out on the unit square, then stretched over the rectangle. Edge middles and corners
    // run clockwise from the top.
    static const glm::vec2 kMid[4] = {{0.5f, 1}, {1, 0.5f}, {0.5f, 0}, {0, 0.5f}};
    static const glm::vec2 kCorner[4] = {{1, 1}, {1, 0}, {0, 0}, {0, 1}};
    int origin = 3;
    if (fillOrigin == FillOrigin::Top) origin = 0;
    if (fillOrigin == FillOrigin::Right) origin = 1;
    if (fillOrigin == FillOrigin::Bottom) origin = 2;
    const float amount = std::clamp(fillAmount, 0.0f, 1.0f);
    const glm::vec2 centre{0.5f, 0.5f};
    const auto place = [&](glm::vec2 n) { return lo + (hi - lo) * n; };
    const auto uvOf = [](glm::vec2 n) { return glm::vec2(n.x, 1 - n.y); };
    for (int k = 0; k < 4; ++k) {
        // The filled share of quarter k. An amount of 0.6 gives 1, 1 and 0.4, and the fourth
        // quarter ends the loop.
        const float f = std::clamp(amount * 4 - static_cast<float>(k), 0.0f, 1.0f);
        if (f <= 0.0f) break;
        glm::vec2 s, corner, e;
        if (fillClockwise) {
            s = kMid[(origin + k) % 4];
            corner = kCorner[(origin + k) % 4];
            e = kMid[(origin + k + 1) % 4];
        } else {
            // Counter-clockwise, the corner and the end have an index one below the start. Adding
            // 8 and 7 keeps the sums from going negative, where % would give a negative index.
            s = kMid[(origin - k + 8) % 4];
            corner = kCorner[(origin - k + 7) % 4];
            e = kMid[(origin - k + 7) % 4];
        }
        const float angle = f * 1.5707964f;
        glm::vec2 n[4];
        n[0] = centre;
        n[1] = s;
        // Up to 45 degrees the slice ends between the start and the corner: f = 0.4 is 36 degrees,
        // about 0.73 of the way there. Doubling the last point turns the quad into a triangle.
        if (angle <= 0.7853982f) {
            n[2] = n[3] = s + (corner - s) * std::tan(angle);
        } else {
            // Past the corner the end point is measured back from the next edge middle, which it
            // reaches at f = 1.
            n[2] = corner;
            n[3] = e + (corner - e) * std::tan(1.5707964f - angle);
        }
        const glm::vec2 corners[4] = {place(n[0]), place(n[1]), place(n[2]), place(n[3])};
        const glm::vec2 uv[4] = {uvOf(n[0]), uvOf(n[1]), uvOf(n[2]), uvOf(n[3])};
        pass.AddQuad(corners, uv, c, tex);
    }
}

void Image::FillSliced(UiPass& pass, const glm::vec4& c, const Texture* tex) {
    const glm::vec2 lo = pass.rect.min, hi = pass.rect.Max();
    const glm::vec2 size = hi - lo;
    // Border in canvas units, shrunk evenly when the rectangle is smaller than both borders.
    float l = border.x * borderScale, b = border.y * borderScale;
    float r = border.z * borderScale, t = border.w * borderScale;
    // Borders of 40 and 40 in a width of 60 are scaled by 0.75 to 30 each, so the columns meet and
    // don't overlap.
    if (l + r > size.x && l + r > 0) {
        const float k = size.x / (l + r);
        l *= k;
        r *= k;
    }
    if (b + t > size.y && b + t > 0) {
        const float k = size.y / (b + t);
        b *= k;
        t *= k;
    }
    const float tw = static_cast<float>(tex->Width()), th = static_cast<float>(tex->Height());
    const float xs[4] = {lo.x, lo.x + l, hi.x - r, hi.x};
    const float ys[4] = {lo.y, lo.y + b, hi.y - t, hi.y};
    // The cuts in the sprite use the unscaled border, so a shrunk corner still shows its whole
    // picture. A border of 16 on a 64 pixel sprite cuts at 0.25 and 0.75.
    const float us[4] = {0, border.x / tw, 1 - border.z / tw, 1};
    const float vs[4] = {1, 1 - border.y / th, border.w / th, 0};  // bottom row to top row
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i) {
            if (i == 1 && j == 1 && !fillCenter) continue;
            if (xs[i + 1] - xs[i] <= 0.0f || ys[j + 1] - ys[j] <= 0.0f) continue;
            pass.AddRect({xs[i], ys[j]}, {xs[i + 1], ys[j + 1]}, {us[i], vs[j + 1]},
                         {us[i + 1], vs[j]}, c, tex);
        }
}

}  // namespace engine
