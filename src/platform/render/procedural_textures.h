#pragma once
// Textures made in code: the pitch's mowing stripes, the football's panels, soft dots for
// particles and the contact-shadow blob.

#include <glm/glm.hpp>

#include "platform/render/texture.h"

namespace engine {

class ProceduralTextures {
  public:
    // Alternating light and dark bands down the image (along v), with a little blade noise.
    // Repeats seamlessly; set the material's base map scale to choose how many bands a mesh shows.
    static TexturePtr GrassStripes(int size = 256, int stripes = 2,
                                   glm::vec4 light = {0.46f, 0.74f, 0.30f, 1},
                                   glm::vec4 dark = {0.38f, 0.64f, 0.25f, 1});
    // The classic football for the sphere's longitude/latitude mapping: twelve dark pentagons on
    // white hexagon panels with thin seams.
    static TexturePtr BallPattern(int width = 512, int height = 256,
                                  glm::vec4 panel = {0.97f, 0.97f, 0.96f, 1},
                                  glm::vec4 patch = {0.12f, 0.12f, 0.14f, 1});
    // White with a round, soft-edged alpha falloff.
    static TexturePtr SoftDot(int size = 64);
    // Shared instances.
    static const TexturePtr& ContactShadow();
    static const TexturePtr& Particle();
};

}  // namespace engine
