#include "content/ui_kit.h"

#include <algorithm>
#include <cmath>

#include "content/drop_shadow.h"
#include "flow/sound_manager.h"
#include "platform/audio/audio.h"
#include "platform/audio/clip_synth.h"
#include "platform/core/engine.h"
#include "platform/core/scene.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/sprites.h"

namespace content::ui {

// Scales the colour channels and keeps alpha: 0.8 darkened by 0.25 becomes 0.6.
glm::vec4 Darker(const glm::vec4& face, float amount) {
    return {face.r * (1 - amount), face.g * (1 - amount), face.b * (1 - amount), face.a};
}

engine::GameObject& Canvas(engine::Scene& scene, const std::string& name, int sortingOrder) {
    engine::GameObject& go = scene.CreateObject(name);
    go.UseTransform<engine::RectTransform>();
    auto& canvas = go.AddComponent<engine::Canvas>();
    canvas.sortingOrder = sortingOrder;
    // The whole portrait layout stays in view in any window: a narrower one shows more above and
    // below, a wider one more at the sides.
    canvas.screenMatchMode = engine::ScreenMatchMode::Expand;
    return go;
}

engine::RectTransform& Rect(engine::GameObject& parent, const std::string& name, glm::vec2 anchor,
                            glm::vec2 position, glm::vec2 size) {
    auto& rt = engine::RectTransform::CreateChild(parent, name);
    // Both anchors are the same point, so the size is absolute and does not follow the parent.
    // With the pivot in the middle, the position is that of the rectangle's centre.
    rt.Set(anchor, anchor, {0.5f, 0.5f}, position, size);
    return rt;
}

engine::RectTransform& Stretched(engine::GameObject& parent, const std::string& name, float inset) {
    auto& rt = engine::RectTransform::CreateChild(parent, name);
    rt.Stretch(inset);
    return rt;
}

engine::Image& Backdrop(engine::GameObject& parent, const std::string& name,
                        const glm::vec4& color) {
    auto& image = Stretched(parent, name).GetGameObject().AddComponent<engine::Image>();
    image.color = color;
    return image;
}

engine::TexturePtr VerticalGradient(const glm::vec4& top, const glm::vec4& bottom) {
    // The colour changes only from row to row, so four columns are enough.
    constexpr int kRows = 256;
    auto tex = engine::Texture::Create(4, kRows);
    for (int y = 0; y < kRows; ++y) {
        // Dividing by 255 rather than 256 makes row 0 exactly the top colour and the last row
        // exactly the bottom one.
        const float t = static_cast<float>(y) / (kRows - 1);
        const glm::vec4 c = glm::mix(top, bottom, t);
        const glm::u8vec4 px(
            static_cast<std::uint8_t>(std::lround(std::clamp(c.r, 0.0f, 1.0f) * 255)),
            static_cast<std::uint8_t>(std::lround(std::clamp(c.g, 0.0f, 1.0f) * 255)),
            static_cast<std::uint8_t>(std::lround(std::clamp(c.b, 0.0f, 1.0f) * 255)),
            static_cast<std::uint8_t>(std::lround(std::clamp(c.a, 0.0f, 1.0f) * 255)));
        for (int x = 0; x < 4; ++x) tex->SetPixel(x, y, px);
    }
    tex->Name = "Gradient";
    return tex;
}

namespace {

// Inside the regular pentagon of circumradius `r` centred at `c`, one corner pointing at `angle`.
bool InPentagon(glm::vec2 p, glm::vec2 c, float r, float angle) {
    constexpr float kTau = 6.2831853f;
    const glm::vec2 d = p - c;
    // The distance from the centre to an edge, about 0.81 of the circumradius. A point is inside
    // when its projection on each of the five edge normals stays within it.
    const float apothem = r * std::cos(kTau / 10);
    for (int k = 0; k < 5; ++k) {
        // Edge normals point between the corners.
        const float a = angle + kTau / 10 + k * kTau / 5;
        if (d.x * std::cos(a) + d.y * std::sin(a) > apothem) return false;
    }
    return true;
}

std::uint8_t Byte(float v) {
    // Clamping comes first because a value above 1 would not fit in a byte; 0.5 rounds to 128.
    return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255));
}

}  // namespace

const engine::TexturePtr& FootballIcon() {
    // Painted on the first call and kept for the whole run. Callers share the one texture, so
    // changing its pixels would change it everywhere.
    static const engine::TexturePtr icon = [] {
        constexpr int kSize = 256;
        constexpr float kTau = 6.2831853f;
        auto tex = engine::Texture::Create(kSize, kSize, {0, 0, 0, 0});
        tex->Name = "FootballIcon";
        const glm::vec2 centre(kSize * 0.5f);
        // A radius of 126 leaves a two-pixel transparent margin around the ball.
        const float radius = kSize * 0.5f - 2;
        for (int y = 0; y < kSize; ++y) {
            for (int x = 0; x < kSize; ++x) {
                // y up, so the picture is not mirrored.
                const glm::vec2 p(x + 0.5f, kSize - (y + 0.5f));
                const glm::vec2 d = (p - centre) / radius;
                const float dist = glm::length(d);
                if (dist > 1.0f) continue;
                // The middle patch has a corner pointing straight up.
                bool patch = InPentagon(p, centre, radius * 0.30f, kTau / 4);
                for (int k = 0; k < 5 && !patch; ++k) {
                    // The outer patches sit opposite the middle one's edges, the first at 90 + 36
                    // = 126 degrees, then every 72. Each turns a corner inwards, and its outer
                    // part runs past the rim, where the disc cuts it off.
                    const float a = kTau / 4 + kTau / 10 + k * kTau / 5;
                    const glm::vec2 c =
                        centre + glm::vec2(std::cos(a), std::sin(a)) * radius * 0.86f;
                    patch = InPentagon(p, c, radius * 0.30f, a + kTau / 2);
                }
                glm::vec3 colour = patch ? glm::vec3(0.13f, 0.14f, 0.18f) : glm::vec3(0.98f);
                // Light from the upper left, a darker rim.
                const float shade =
                    1.0f - 0.22f * std::clamp(0.5f + 0.5f * (d.x - d.y) * 0.8f, 0.0f, 1.0f) * dist;
                colour *= shade;
                // Set after shading, so the ring has one even colour all round.
                if (dist > 0.94f) colour = glm::vec3(0.12f, 0.13f, 0.17f);
                // Alpha fades over the last pixel: half a pixel inside the edge gives 0.5.
                const float edge =
                    std::clamp((1.0f - dist) * radius, 0.0f, 1.0f);  // smooth outer edge
                tex->SetPixel(x, y, {Byte(colour.r), Byte(colour.g), Byte(colour.b), Byte(edge)});
            }
        }
        return tex;
    }();
    return icon;
}

engine::Image& Gradient(engine::GameObject& parent, const std::string& name, const glm::vec4& top,
                        const glm::vec4& bottom) {
    // The white tint leaves the gradient's own colours unchanged.
    auto& image = Backdrop(parent, name, Palette::White);
    image.sprite = VerticalGradient(top, bottom);
    return image;
}

engine::Image& Card(engine::GameObject& go, const glm::vec4& color, float cornerScale) {
    auto& image = go.AddComponent<engine::Image>();
    image.SetSprite(engine::Sprites::RoundedPanel(), engine::Sprites::PanelBorder());
    image.borderScale = cornerScale;
    image.color = color;
    return image;
}

engine::Image& Pill(engine::GameObject& go, const glm::vec4& color, float height) {
    auto& image = go.AddComponent<engine::Image>();
    image.SetSprite(engine::Sprites::Pill(), engine::Sprites::PillBorder());
    // Fits the end caps' radius to half the height so they stay round. The height is not read from
    // the object, so the caller must pass the one it really has.
    image.borderScale = height * 0.5f / engine::Sprites::kPillRadius;
    image.color = color;
    return image;
}

engine::Image& Icon(engine::GameObject& go, const engine::TexturePtr& sprite,
                    const glm::vec4& tint) {
    auto& image = go.AddComponent<engine::Image>();
    image.sprite = sprite;
    image.preserveAspect = true;
    image.color = tint;
    // An icon is decoration, so taps go through to whatever lies beneath.
    image.raycastTarget = false;
    return image;
}

// Fills `go` with a stretched text and, when the style's shadow offset is not zero, a second copy
// behind it. The returned text is always the main one.
engine::Text& Label(engine::GameObject& go, const std::string& text, const LabelStyle& style) {
    auto configure = [&](engine::Text& t, const glm::vec4& color) {
        t.SetText(text);
        t.fontSize = style.size;
        t.bold = style.bold;
        t.alignment = style.alignment;
        t.color = color;
        t.raycastTarget = false;
        t.bestFit = true;
        // Long text may shrink to half the style's size, 40 down to 20, but no further.
        t.minFontSize = style.size * 0.5f;
    };
    if (style.shadow != glm::vec2(0)) {
        // Created before the main text, because later siblings draw on top.
        auto& shadowRect = Stretched(go, "Shadow");
        shadowRect.SetAnchoredPosition(style.shadow);
        auto& shadow = shadowRect.GetGameObject().AddComponent<engine::Text>();
        configure(shadow, style.shadowColor);
        auto& main = Stretched(go, "Text").GetGameObject().AddComponent<engine::Text>();
        configure(main, style.color);
        // Linked last, since the shadow needs the main text to exist.
        shadowRect.GetGameObject().AddComponent<DropShadow>().source = &main;
        return main;
    }
    auto& main = Stretched(go, "Text").GetGameObject().AddComponent<engine::Text>();
    configure(main, style.color);
    return main;
}

engine::Text& Label(engine::GameObject& parent, const std::string& name, glm::vec2 anchor,
                    glm::vec2 position, glm::vec2 size, const std::string& text,
                    const LabelStyle& style) {
    return Label(Rect(parent, name, anchor, position, size).GetGameObject(), text, style);
}

// Stacks a darker base, a raised face, a shine and an optional caption. The base carries the
// Button and is the only image left to receive taps; the layers above it switch theirs off.
engine::GameObject& ButtonObject(engine::GameObject& parent, const std::string& name,
                                 glm::vec2 anchor, glm::vec2 position, glm::vec2 size,
                                 const std::string& caption, const ButtonStyle& style) {
    engine::GameObject& go = Rect(parent, name, anchor, position, size).GetGameObject();
    auto shape = [&](engine::GameObject& o, const glm::vec4& color,
                     float height) -> engine::Image& {
        if (!style.round) return Pill(o, color, height);
        auto& disc = o.AddComponent<engine::Image>();
        disc.sprite = engine::Sprites::Circle();
        disc.color = color;
        return disc;
    };
    shape(go, Darker(style.color), size.y);
    // Every press clicks, when the effects are on.
    go.AddComponent<engine::Button>().onClick.Add(&go, "click", [] {
        auto& audio = engine::Engine::Current().GetSystem<engine::Audio>();
        // Playing at the listener's own position keeps the click equally loud wherever the camera
        // is.
        MzSoundManager::Instance()->PlayFx(engine::ClipSynth::Click(), audio.ListenerPosition());
    });

    auto& faceRect = engine::RectTransform::CreateChild(go, "Face");
    // The face is shorter by the depth and moved up by half of it. For a height of 100 and a depth
    // of 12 it is 88 tall and 6 higher, so its top meets the base's top and 12 units of the darker
    // colour show below.
    faceRect.Set({0, 0}, {1, 1}, {0.5f, 0.5f}, {0, style.depth * 0.5f}, {0, -style.depth});
    shape(faceRect.GetGameObject(), style.color, size.y - style.depth).raycastTarget = false;

    // A soft shine over the upper half of the face.
    const float faceHeight = size.y - style.depth;
    auto& shineRect = engine::RectTransform::CreateChild(faceRect.GetGameObject(), "Shine");
    const float inset = style.round ? faceHeight * 0.28f : faceHeight * 0.35f;
    // The anchors span 0.4 of the face's height, the same share passed as the pill's height below.
    // The inset is taken off both sides: a pill face 88 tall loses 30.8 on each.
    shineRect.Set({0, 0.52f}, {1, 0.92f}, {0.5f, 0.5f}, {0, 0}, {-2 * inset, 0});
    auto& shine = shape(shineRect.GetGameObject(), {1, 1, 1, 0.22f}, faceHeight * 0.4f);
    shine.raycastTarget = false;

    // Without a caption no "Caption" child exists, and ButtonCaption then returns null.
    if (!caption.empty()) {
        LabelStyle captionStyle;
        captionStyle.size = style.captionSize;
        captionStyle.shadow = {0, -4};
        captionStyle.shadowColor = {0, 0, 0, 0.25f};
        Label(Stretched(faceRect.GetGameObject(), "Caption", 12).GetGameObject(), caption,
              captionStyle);
    }
    return go;
}

engine::Image& ButtonFace(engine::GameObject& button) {
    // Only for objects built by ButtonObject: the "Face" child and its image are taken for
    // granted.
    return *button.FindChild("Face")->GetComponent<engine::Image>();
}

engine::Text* ButtonCaption(engine::GameObject& button) {
    // The caption lies under the face, not directly under the button, hence the deep search.
    // Asking for "Text" then picks the main text and not its shadow.
    engine::GameObject* caption = button.FindDescendant("Caption");
    if (!caption) return nullptr;
    engine::GameObject* text = caption->FindChild("Text");
    return text ? text->GetComponent<engine::Text>() : nullptr;
}

}  // namespace content::ui
