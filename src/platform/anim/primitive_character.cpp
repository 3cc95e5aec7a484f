/*
 * Builds a figure as a tree of pivots, Body holding the head and limbs, with the visible shapes as
 * leaves beneath them. The animator finds the pivots by name and poses them relative to the
 * positions set here, so renaming one stops it from moving, and shifting one changes its rest
 * pose.
 */
#include "platform/anim/primitive_character.h"

#include "platform/anim/animator.h"
#include "platform/anim/character_animations.h"
#include "platform/core/game_object.h"
#include "platform/render/contact_shadow.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"

namespace engine {

namespace {

GameObject& Part(GameObject& parent, const char* name, glm::vec3 at) {
    GameObject& go = parent.CreateChild(name);
    go.GetTransform().SetLocalPosition(at);
    return go;
}

// The scale goes on a leaf object of its own, so it does not stretch the pivots or the other
// shapes.
void Shape(GameObject& parent, const char* name, PrimitiveType type, glm::vec3 at, glm::vec3 scale,
           const MaterialPtr& material) {
    GameObject& go = Part(parent, name, at);
    go.GetTransform().SetLocalScale(scale);
    go.AddComponent<MeshRenderer>(type, material);
}

}  // namespace

Animator& PrimitiveCharacter::Build(GameObject& root, const CharacterLook& look) {
    auto shirt = Material::Create("Shirt", look.shirt);
    auto shorts = Material::Create("Shorts", look.shorts);
    auto skin = Material::Create("Skin", look.skin);
    auto boots = Material::Create("Boots", look.boots);

    // The limbs' heights are relative to this pivot: a boot centre at -0.88 sits 0.07 above the
    // root's origin.
    GameObject& body = Part(root, "Body", {0, 0.95f, 0});
    Shape(body, "Torso", PrimitiveType::Capsule, {0, 0.36f, 0}, {0.52f, 0.34f, 0.34f}, shirt);
    Shape(body, "Hips", PrimitiveType::Capsule, {0, 0.04f, 0}, {0.46f, 0.12f, 0.3f}, shorts);

    GameObject& head = Part(body, "Head", {0, 0.86f, 0});
    Shape(head, "Face", PrimitiveType::Sphere, {0, 0.14f, 0}, glm::vec3(0.34f), skin);

    // Runs for -1 and 1 only, putting the left arm at x = -0.33 and the right at 0.33.
    for (int side = -1; side <= 1; side += 2) {
        const bool left = side < 0;
        GameObject& arm =
            Part(body, left ? "LeftArm" : "RightArm", {0.33f * static_cast<float>(side), 0.62f, 0});
        Shape(arm, "Sleeve", PrimitiveType::Capsule, {0, -0.1f, 0}, {0.17f, 0.12f, 0.17f}, shirt);
        Shape(arm, "Forearm", PrimitiveType::Capsule, {0, -0.33f, 0}, {0.13f, 0.2f, 0.13f}, skin);

        GameObject& leg =
            Part(body, left ? "LeftLeg" : "RightLeg", {0.13f * static_cast<float>(side), 0.0f, 0});
        Shape(leg, "Thigh", PrimitiveType::Capsule, {0, -0.22f, 0}, {0.2f, 0.22f, 0.2f}, shorts);
        Shape(leg, "Shin", PrimitiveType::Capsule, {0, -0.58f, 0}, {0.16f, 0.24f, 0.16f}, skin);
        Shape(leg, "Boot", PrimitiveType::Cube, {0, -0.88f, 0.05f}, {0.16f, 0.1f, 0.28f}, boots);
    }

    root.AddComponent<ContactShadow>();
    // The pivots already exist here, as they must before the first pose looks them up.
    Animator& animator = root.AddComponent<Animator>();
    CharacterAnimations::AddStates(animator);
    return animator;
}

}  // namespace engine
