#pragma once
// One prepared frame: everything the backend needs to draw, flattened on the engine side so a
// backend only uploads and draws (and the null backend can drop it).

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "platform/render/ui_draw_list.h"

namespace engine {

class Mesh;
class Texture;

enum class BlendMode : std::uint8_t { Opaque, Alpha, Additive };

// A mesh drawn with a resolved material (material values with the property block applied).
struct DrawItem {
    DrawItem() = default;
    // A draw of `mesh` with the shading values of a resolved look, built where it stays in the
    // frame's list (each field written once, nothing copied in and then overwritten).
    DrawItem(const DrawItem& look, const Mesh* m, int sub, const glm::mat4& world, float depth)
        : mesh(m),
          subMesh(sub),
          model(world),
          baseColor(look.baseColor),
          baseMap(look.baseMap),
          mapScale(look.mapScale),
          emission(look.emission),
          emissionMap(look.emissionMap),
          blend(look.blend),
          lit(look.lit),
          viewDepth(depth) {}

    const Mesh* mesh = nullptr;
    int subMesh = 0;
    glm::mat4 model{1.0f};
    glm::vec4 baseColor{1.0f};
    const Texture* baseMap = nullptr;
    glm::vec2 mapScale{1.0f};  // base map tiling
    glm::vec3 emission{0.0f};  // zero unless emission is on
    const Texture* emissionMap = nullptr;
    BlendMode blend = BlendMode::Opaque;
    bool lit = true;
    bool outline = false;
    glm::vec4 outlineColor{1.0f};
    float outlineWidth = 0.0f;  // world units along the normals
    float viewDepth = 0.0f;     // distance along the view axis, for sorting
};

// Camera-facing or world-space geometry built each frame (lines, text, particles, contact shadows).
// The constructor lets emplace_back build a vertex in place on every C++ library (the web build's
// has no parenthesised aggregate construction).
struct DynVertex {
    DynVertex() = default;
    DynVertex(const glm::vec3& p, const glm::vec2& t, const glm::vec4& c)
        : position(p), uv(t), color(c) {}

    glm::vec3 position;
    glm::vec2 uv;
    glm::vec4 color;
};

struct DynBatch {
    std::uint32_t first = 0;  // into RenderFrame::dynVertices, triangle list
    std::uint32_t count = 0;
    const Texture* texture = nullptr;  // null = white
    BlendMode blend = BlendMode::Alpha;
    bool depthTest = true;
    // Text atlases carry coverage in alpha; everything else multiplies RGBA.
    bool lit = false;
};

struct RenderFrame {
    bool hasCamera = false;
    int width = 0;  // drawable pixels
    int height = 0;
    glm::mat4 view{1.0f};
    glm::mat4 projection{1.0f};
    glm::mat4 viewProjection{1.0f};
    glm::vec3 cameraPosition{0.0f};
    glm::vec4 clearColor{0.53f, 0.78f, 0.95f, 1.0f};

    glm::vec3 lightDirection{0.3f, -1.0f, 0.4f};  // direction the light travels, unit length
    glm::vec3 lightColor{1.0f};
    glm::vec3 ambient{0.4f};

    std::vector<DrawItem> opaque;           // front to back
    std::vector<DrawItem> transparent;      // back to front
    std::vector<DynVertex> shadowVertices;  // contact shadows, drawn right after the opaque pass
    const Texture* shadowTexture = nullptr;
    std::vector<DynVertex> dynVertices;
    std::vector<DynBatch> dynBatches;
    UiDrawList ui;

    std::uint32_t culled = 0;  // renderers left out by the view test

    void Clear() {
        hasCamera = false;
        opaque.clear();
        transparent.clear();
        shadowVertices.clear();
        dynVertices.clear();
        dynBatches.clear();
        ui.Clear();
        culled = 0;
    }
};

}  // namespace engine
