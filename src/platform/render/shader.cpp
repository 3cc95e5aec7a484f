/*
 * Holds the fixed table of shading models and a run-wide table that numbers property names. Both
 * are function-local statics built on first use, so code that runs during static initialisation
 * can call them.
 */
#include "platform/render/shader.h"

#include <deque>
#include <unordered_map>

#include "platform/render/render_frame.h"

namespace engine {

namespace {

struct PropertyNames {
    std::unordered_map<std::string, int> ids;
    // The empty string takes index 0, so real ids start at 1. A deque keeps references valid as
    // names are appended, which IdToName relies on.
    std::deque<std::string> names{""};  // index = id
};

PropertyNames& Names() {
    static PropertyNames names;
    return names;
}

const Shader* Shaders(std::size_t& count) {
    // Default() returns the first entry, so "Lit" must stay at the front. Find hands out pointers
    // into this table, valid for the whole run.
    static const Shader shaders[] = {
        {"Lit", true, BlendMode::Opaque, true},
        {"Unlit", false, BlendMode::Opaque, true},
        {"Transparent", true, BlendMode::Alpha, false},
        {"Unlit/Transparent", false, BlendMode::Alpha, false},
        {"Additive", false, BlendMode::Additive, false},
    };
    count = std::size(shaders);
    return shaders;
}

}  // namespace

const Shader* Shader::Find(std::string_view name) {
    std::size_t n = 0;
    const Shader* all = Shaders(n);
    for (std::size_t i = 0; i < n; ++i)
        if (all[i].Name == name) return &all[i];
    return nullptr;
}

const Shader& Shader::Default() {
    std::size_t n = 0;
    return Shaders(n)[0];
}

int Shader::PropertyToId(std::string_view name) {
    auto& table = Names();
    std::string key(name);
    auto it = table.ids.find(key);
    if (it != table.ids.end()) return it->second;
    // The next id is the current name count: the first new name gets 1, the second 2, and a
    // repeated name keeps its number.
    const int id = static_cast<int>(table.names.size());
    table.names.push_back(key);
    table.ids.emplace(std::move(key), id);
    return id;
}

const std::string& Shader::IdToName(int id) {
    auto& table = Names();
    // Zero, negative and unissued ids all give the empty name.
    if (id <= 0 || id >= static_cast<int>(table.names.size())) return table.names[0];
    return table.names[static_cast<std::size_t>(id)];
}

int Shader::BaseColorId() {
    // The static does the string lookup once; the number itself depends on which names were
    // registered earlier.
    static const int id = PropertyToId("_BaseColor");
    return id;
}
int Shader::BaseMapId() {
    static const int id = PropertyToId("_BaseMap");
    return id;
}
int Shader::EmissionColorId() {
    static const int id = PropertyToId("_EmissionColor");
    return id;
}
int Shader::EmissionMapId() {
    static const int id = PropertyToId("_EmissionMap");
    return id;
}
int Shader::EmissionEnabledId() {
    static const int id = PropertyToId("_EmissionEnabled");
    return id;
}
int Shader::MainTexScaleId() {
    static const int id = PropertyToId("_BaseMap_ST");
    return id;
}

}  // namespace engine
