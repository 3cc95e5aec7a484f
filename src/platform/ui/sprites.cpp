/*
 * Draws the UI pictures by evaluating distance functions at pixel centres and writing the result
 * into textures. A Painter collects layers in a float buffer: each Fill blends one shape over what
 * is there, so the order of calls is the stacking order, and Finish converts the buffer to bytes.
 * Shapes are joined by taking the minimum of their distances. The shared sprites sit in
 * function-local statics, built on the first call and returned by reference from then on.
 */
#include "platform/ui/sprites.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace engine {

namespace {

// Painting with signed distances: every shape is a distance function in pixels (negative inside),
// its edge smoothed over one pixel. Coordinates run in pixels from the bottom-left corner, y up.
class Painter {
  public:
    // The buffer starts fully clear, and its row 0 is the bottom row. The cast comes before the
    // multiplication so the size is not computed in int.
    Painter(int w, int h) : _w(w), _h(h), _px(static_cast<std::size_t>(w) * h, glm::vec4(0)) {}

    // `sdf` takes a point in pixels and returns its distance to the edge in pixels; a function
    // scaled differently would blur or harden the edge.
    template <class Sdf>
    void Fill(Sdf sdf, glm::vec4 color) {
        for (int y = 0; y < _h; ++y)
            for (int x = 0; x < _w; ++x) {
                const glm::vec2 p{x + 0.5f, y + 0.5f};
                // A pixel centre on the edge gets cover 0.5, one half a pixel inside gets 1 and
                // one half a pixel outside gets 0.
                const float cover = std::clamp(0.5f - sdf(p), 0.0f, 1.0f);
                if (cover <= 0) continue;
                Over(_px[static_cast<std::size_t>(y) * _w + x], color, cover);
            }
    }
    // Clears where the shape is (cut-outs).
    template <class Sdf>
    void Erase(Sdf sdf) {
        for (int y = 0; y < _h; ++y)
            for (int x = 0; x < _w; ++x) {
                const float cover =
                    std::clamp(0.5f - sdf(glm::vec2{x + 0.5f, y + 0.5f}), 0.0f, 1.0f);
                _px[static_cast<std::size_t>(y) * _w + x].a *= 1 - cover;
            }
    }

    // Copies the buffer into a new texture and leaves the painter unchanged.
    TexturePtr Finish(const char* name) const {
        auto tex = Texture::Create(_w, _h, {0, 0, 0, 0});
        tex->Name = name;
        auto& out = tex->Pixels();
        for (int y = 0; y < _h; ++y)
            for (int x = 0; x < _w; ++x) {
                // Clamped first, so the rounded bytes stay within 0..255. The row is flipped on
                // the way out: in a 128-pixel picture, y = 0 lands in texture row 127.
                const glm::vec4 c =
                    glm::clamp(_px[static_cast<std::size_t>(y) * _w + x], 0.0f, 1.0f);
                // Row 0 is the top row.
                const std::size_t i = (static_cast<std::size_t>(_h - 1 - y) * _w + x) * 4;
                // Fully transparent texels keep the colour of their shape, so linear filtering
                // does not darken the edges.
                out[i] = static_cast<std::uint8_t>(std::lround(c.r * 255));
                out[i + 1] = static_cast<std::uint8_t>(std::lround(c.g * 255));
                out[i + 2] = static_cast<std::uint8_t>(std::lround(c.b * 255));
                out[i + 3] = static_cast<std::uint8_t>(std::lround(c.a * 255));
            }
        // Has to follow the pixel writes, which go straight into the texture's own storage.
        tex->MarkDirty();
        return tex;
    }

  private:
    // Source-over blending with straight (not premultiplied) alpha. An opaque colour at cover 0.5
    // over an opaque pixel gives alpha 0.5 + 1 * 0.5 = 1 and the average of the two colours.
    static void Over(glm::vec4& dst, glm::vec4 src, float cover) {
        const float a = src.a * cover;
        const float outA = a + dst.a * (1 - a);
        // Both layers are clear here, and the division below needs a positive alpha.
        if (outA <= 0) return;
        const glm::vec3 rgb = (glm::vec3(src) * a + glm::vec3(dst) * dst.a * (1 - a)) / outA;
        // A first layer over nothing keeps its colour all the way out to the clear texels.
        dst = dst.a <= 0 ? glm::vec4(glm::vec3(src), outA) : glm::vec4(rgb, outA);
    }

    int _w, _h;
    std::vector<glm::vec4> _px;
};

float Circle(glm::vec2 p, glm::vec2 c, float r) {
    return glm::length(p - c) - r;
}

// `width` is the full thickness, centred on the radius: r = 30 and width = 12 cover the distances
// from 24 to 36.
float Ring(glm::vec2 p, glm::vec2 c, float r, float width) {
    return std::abs(glm::length(p - c) - r) - width * 0.5f;
}

// A line from `a` to `b` with round ends of radius `r`. The two points must differ, or the
// division gives no number.
float Capsule(glm::vec2 p, glm::vec2 a, glm::vec2 b, float r) {
    const glm::vec2 pa = p - a, ba = b - a;
    // Share of the way from a to b at which the segment is nearest to p; the clamp turns points
    // past an end into distances from that end.
    const float h = std::clamp(glm::dot(pa, ba) / glm::dot(ba, ba), 0.0f, 1.0f);
    return glm::length(pa - ba * h) - r;
}

// `half` is the full half size, corners included. The box is shrunk by r and the distance then
// reduced by r, which rounds the corners. With half 48 and r 32 the centre gives q = -16, so -16 -
// 32 = -48, its true distance from the sides.
float RoundBox(glm::vec2 p, glm::vec2 c, glm::vec2 half, float r) {
    const glm::vec2 q = glm::abs(p - c) - half + glm::vec2(r);
    return glm::length(glm::max(q, glm::vec2(0))) + std::min(std::max(q.x, q.y), 0.0f) - r;
}

// Any simple polygon (convex or not).
float Polygon(glm::vec2 p, const std::vector<glm::vec2>& v) {
    // Holds the squared distance to the nearest edge; the root is taken once, at the end.
    float d = glm::dot(p - v[0], p - v[0]);
    // Starts as outside (positive) and flips for each edge crossed by a horizontal ray from p, so
    // the winding order of the vertices does not matter.
    float s = 1;
    // j trails i and begins at the last vertex, which closes the outline. The list must not be
    // empty, and neighbouring vertices must differ because the edge length is a divisor.
    for (std::size_t i = 0, j = v.size() - 1; i < v.size(); j = i, ++i) {
        const glm::vec2 e = v[j] - v[i], w = p - v[i];
        const glm::vec2 b = w - e * std::clamp(glm::dot(w, e) / glm::dot(e, e), 0.0f, 1.0f);
        d = std::min(d, glm::dot(b, b));
        // One comparison includes equality and the other does not, so a vertex exactly at p's
        // height is not counted for both of its edges.
        const bool c1 = p.y >= v[i].y, c2 = p.y<v[j].y, c3 = e.x * w.y> e.y * w.x;
        if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) s = -s;
    }
    return s * std::sqrt(d);
}

// Ten vertices 36 degrees apart, starting straight up and alternating between the outer and the
// inner radius.
std::vector<glm::vec2> Star(glm::vec2 c, float outer, float inner) {
    std::vector<glm::vec2> v;
    for (int i = 0; i < 10; ++i) {
        const float a = 1.5707964f + static_cast<float>(i) * 3.1415927f / 5;
        const float r = i % 2 == 0 ? outer : inner;
        v.push_back(c + glm::vec2(std::cos(a), std::sin(a)) * r);
    }
    return v;
}

glm::vec4 Shade(glm::vec4 c, float k) {
    return {glm::vec3(c) * k, c.a};
}

// A coloured disc with a darker rim, a lighter face and, optionally, an embossed star.
void Badge(Painter& p, glm::vec2 c, float r, glm::vec4 metal, bool star) {
    // Painted from back to front. The full disc shows only as a rim once the face covers it out to
    // 0.84 r: for r = 60, between 50.4 and 60 pixels.
    p.Fill([&](glm::vec2 q) { return Circle(q, c, r); }, Shade(metal, 0.72f));
    p.Fill([&](glm::vec2 q) { return Circle(q, c, r * 0.84f); }, metal);
    p.Fill([&](glm::vec2 q) { return Ring(q, c, r * 0.72f, r * 0.05f); }, Shade(metal, 0.85f));
    if (star) {
        const auto shape = Star(c, r * 0.5f, r * 0.21f);
        // Subtracting from the sample point moves the star up by 0.04 r, so the darker copy shows
        // along the upper edges of the light one painted next.
        p.Fill([&](glm::vec2 q) { return Polygon(q - glm::vec2(0, r * 0.04f), shape); },
               Shade(metal, 0.75f));
        p.Fill([&](glm::vec2 q) { return Polygon(q, shape); },
               glm::vec4(glm::min(glm::vec3(metal) * 1.18f + 0.06f, glm::vec3(1)), metal.a));
    }
}

}  // namespace

TexturePtr Sprites::MakeRoundedRect(int width, int height, float radius, float stroke) {
    Painter p(width, height);
    const glm::vec2 c{width * 0.5f, height * 0.5f};
    // The straight sides lie exactly on the picture's border. The outermost pixel centres are half
    // a pixel inside and get full cover, so only the corners are smoothed.
    const glm::vec2 half = c;
    if (stroke <= 0) {
        p.Fill([&](glm::vec2 q) { return RoundBox(q, c, half, radius); }, glm::vec4(1));
    } else {
        // The outline is a band of s to either side of a box inset by s, so its outer edge matches
        // the filled shape. For stroke 8 and radius 32 in 96 pixels: s = 4, half size 44, radius
        // 28, reaching 48 and 32 again.
        const float s = stroke * 0.5f;
        p.Fill([&](glm::vec2 q) { return std::abs(RoundBox(q, c, half - s, radius - s)) - s; },
               glm::vec4(1));
    }
    return p.Finish(stroke > 0 ? "UiRoundedFrame" : "UiRoundedRect");
}

TexturePtr Sprites::MakeMedal(glm::vec4 metal, glm::vec4 ribbon, bool star) {
    constexpr int kSize = 128;
    Painter p(kSize, kSize);
    // Two ribbon tails behind the medal, hanging from the top edge.
    const std::vector<glm::vec2> left{{30, 128}, {56, 128}, {74, 70}, {48, 62}};
    // The left tail mirrored about x = 64; drawn second and darker, it lies in front where the two
    // cross.
    const std::vector<glm::vec2> right{{98, 128}, {72, 128}, {54, 70}, {80, 62}};
    p.Fill([&](glm::vec2 q) { return Polygon(q, left); }, ribbon);
    p.Fill([&](glm::vec2 q) { return Polygon(q, right); }, Shade(ribbon, 0.8f));
    // Last, so the disc hides the lower ends of the tails.
    Badge(p, {64, 50}, 44, metal, star);
    return p.Finish("UiMedal");
}

const TexturePtr& Sprites::RoundedPanel() {
    static const TexturePtr t = MakeRoundedRect(96, 96, kPanelRadius);
    return t;
}

const TexturePtr& Sprites::RoundedFrame() {
    static const TexturePtr t = MakeRoundedRect(96, 96, kPanelRadius, 8);
    return t;
}

const TexturePtr& Sprites::Pill() {
    // Slicing 48 pixels off both sides of 98 leaves a strip 2 pixels wide to stretch between the
    // round ends.
    static const TexturePtr t = MakeRoundedRect(98, 98, kPillRadius);
    return t;
}

const TexturePtr& Sprites::Circle() {
    static const TexturePtr t = [] {
        Painter p(128, 128);
        // Qualified because plain `Circle` would name this member function. Radius 63 leaves a
        // pixel of room for the smoothed edge.
        p.Fill([](glm::vec2 q) { return engine::Circle(q, {64, 64}, 63); }, glm::vec4(1));
        return p.Finish("UiCircle");
    }();
    return t;
}

const TexturePtr& Sprites::CheckMark() {
    static const TexturePtr t = [] {
        Painter p(128, 128);
        // Both strokes share the point (52, 34), where their round ends form the corner.
        p.Fill(
            [](glm::vec2 q) {
                return std::min(Capsule(q, {22, 66}, {52, 34}, 11),
                                Capsule(q, {52, 34}, {106, 96}, 11));
            },
            glm::vec4(1));
        return p.Finish("UiCheckMark");
    }();
    return t;
}

namespace {

TexturePtr Speaker(bool on) {
    Painter p(128, 128);
    const std::vector<glm::vec2> cone{{14, 46}, {36, 46}, {66, 20}, {66, 108}, {36, 82}, {14, 82}};
    // Subtracting 3 grows the outline by 3 pixels and rounds its outer corners.
    p.Fill([&](glm::vec2 q) { return Polygon(q, cone) - 3; }, glm::vec4(1));
    if (on) {
        // Two arcs opening to the right.
        const auto arc = [](glm::vec2 q, float r) {
            const glm::vec2 d = q - glm::vec2(64, 64);
            const float ring = Ring(q, {64, 64}, r, 9);
            // Keep the part within 50 degrees of the +x axis.
            const float angle = std::atan2(std::abs(d.y), d.x);
            // A distance of 4 or more gives no cover, which removes the rest of the ring.
            return angle < 0.87f ? ring : std::max(ring, 4.0f);
        };
        p.Fill([&](glm::vec2 q) { return std::min(arc(q, 22), arc(q, 44)); }, glm::vec4(1));
    } else {
        p.Fill(
            [](glm::vec2 q) {
                return std::min(Capsule(q, {82, 44}, {114, 84}, 6),
                                Capsule(q, {82, 84}, {114, 44}, 6));
            },
            glm::vec4(1));
    }
    return p.Finish(on ? "UiSpeakerOn" : "UiSpeakerOff");
}

}  // namespace

const TexturePtr& Sprites::SpeakerOn() {
    static const TexturePtr t = Speaker(true);
    return t;
}

const TexturePtr& Sprites::SpeakerOff() {
    static const TexturePtr t = Speaker(false);
    return t;
}

const TexturePtr& Sprites::MaleIcon() {
    static const TexturePtr t = [] {
        Painter p(128, 128);
        const glm::vec4 blue{0.22f, 0.52f, 0.95f, 1};
        const glm::vec2 c{52, 52};
        const std::vector<glm::vec2> head{{120, 120}, {82, 114}, {114, 82}};
        // The shaft starts about 31 pixels from the ring's centre, inside its band of 24 to 36, so
        // the two join without a gap.
        p.Fill(
            [&](glm::vec2 q) {
                return std::min(
                    {Ring(q, c, 30, 12), Capsule(q, {74, 74}, {106, 106}, 6), Polygon(q, head)});
            },
            blue);
        return p.Finish("UiMale");
    }();
    return t;
}

const TexturePtr& Sprites::FemaleIcon() {
    static const TexturePtr t = [] {
        Painter p(128, 128);
        const glm::vec4 pink{0.95f, 0.36f, 0.62f, 1};
        const glm::vec2 c{64, 82};
        // The stem starts at y = 46, the lowest point of the ring's outer edge (82 - 36), and its
        // round end reaches up into the band.
        p.Fill(
            [&](glm::vec2 q) {
                return std::min({Ring(q, c, 30, 12), Capsule(q, {64, 46}, {64, 10}, 6),
                                 Capsule(q, {46, 26}, {82, 26}, 6)});
            },
            pink);
        return p.Finish("UiFemale");
    }();
    return t;
}

// The first call builds all four pictures, whatever the rank. Zero and negative ranks get the
// badge too.
const TexturePtr& Sprites::RankMedal(int rank) {
    static const TexturePtr gold =
        MakeMedal({0.98f, 0.77f, 0.18f, 1}, {0.85f, 0.2f, 0.22f, 1}, true);
    static const TexturePtr silver =
        MakeMedal({0.78f, 0.8f, 0.84f, 1}, {0.2f, 0.42f, 0.85f, 1}, true);
    static const TexturePtr bronze =
        MakeMedal({0.8f, 0.5f, 0.26f, 1}, {0.2f, 0.62f, 0.36f, 1}, true);
    static const TexturePtr badge = [] {
        Painter p(128, 128);
        Badge(p, {64, 64}, 56, {0.36f, 0.55f, 0.86f, 1}, false);
        return p.Finish("UiBadge");
    }();
    switch (rank) {
        case 1:
            return gold;
        case 2:
            return silver;
        case 3:
            return bronze;
        default:
            return badge;
    }
}

const TexturePtr& Sprites::Coin() {
    static const TexturePtr t = [] {
        Painter p(128, 128);
        Badge(p, {64, 64}, 60, {0.99f, 0.78f, 0.2f, 1}, true);
        return p.Finish("UiCoin");
    }();
    return t;
}

}  // namespace engine
