#include "content/merger/merger_layer.h"

#include "platform/physics/layer_mask.h"

namespace content {

int MergerLayer(std::string_view name) {
    const int layer = engine::LayerMask::NameToLayer(name);
    return layer >= 0 ? layer : 0;
}

}  // namespace content
