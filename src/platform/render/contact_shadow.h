#pragma once
// One soft round shadow on the ground under an object made of several meshes (a footballer),
// instead of a patch under each of its parts. Meshes below it cast no shadows of their own.

#include "platform/core/component.h"

namespace engine {

class RenderSystem;

class ContactShadow : public Component {
  public:
    ~ContactShadow() override;

    float radius = 0.45f;    // world units on the ground
    float strength = 0.55f;  // darkness at the centre, 0..1

  protected:
    void OnEnable() override;
    void OnDisable() override;

  private:
    friend class RenderSystem;
    RenderSystem* _system = nullptr;
};

}  // namespace engine
