#pragma once
// A stored player board, as the merge level reads it back: football units of the given levels
// ("1123" is two level 1s, a level 2 and a level 3), from the first tile of the player's base on.

#include <cstddef>
#include <string>

namespace mztest {

inline std::string StoredBoard(const std::string& levels) {
    std::string items;
    for (std::size_t tile = 0; tile < levels.size(); ++tile) {
        if (tile) items += ',';
        items += "{\"id\":{\"id\":" + std::to_string(tile) +
                 "},\"baseId\":{\"baseId\":1,\"baseType\":0},\"isEmpty\":false,"
                 "\"mergeableObjectId\":{\"id\":" +
                 levels.substr(tile, 1) + ",\"sportsType\":10}}";
    }
    return "{\"items\":[" + items + "]}";
}

}  // namespace mztest
