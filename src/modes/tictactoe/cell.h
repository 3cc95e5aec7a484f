#pragma once
// A cell of the tic-tac-toe board, addressed by row and column.

#include <cstddef>
#include <cstdint>
#include <functional>

struct Cell {
    std::int32_t row = 0;
    std::int32_t column = 0;

    constexpr Cell() = default;
    constexpr Cell(std::int32_t row, std::int32_t column) : row(row), column(column) {}

    constexpr bool Equals(const Cell& other) const {
        return row == other.row && column == other.column;
    }
    friend constexpr bool operator==(const Cell& a, const Cell& b) { return a.Equals(b); }

    // Row first, then column, through the usual two-value combiner.
    std::size_t GetHashCode() const {
        std::size_t seed = std::hash<std::int32_t>{}(row);
        seed ^=
            std::hash<std::int32_t>{}(column) + 0x9e3779b97f4a7c15ull + (seed << 6) + (seed >> 2);
        return seed;
    }
};

template <>
struct std::hash<Cell> {
    std::size_t operator()(const Cell& c) const { return c.GetHashCode(); }
};
