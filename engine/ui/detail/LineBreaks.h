#pragma once
// Where a text's lines break: at newlines, and where the next word would reach past the width.
// A word moves whole to the next line when it fits a line on its own; only a word wider than
// the whole line is split, between characters, where it reaches the edge.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine::ui::detail {

struct LineSpan {
    std::size_t begin = 0, end = 0;  // characters [begin, end); a newline belongs to no line
    float width = 0.f;               // without the line's trailing spaces
};

// codepoints and advances run in parallel; a width of 0 or less breaks only at newlines.
std::vector<LineSpan> BreakLines(const std::vector<std::uint32_t>& codepoints, const std::vector<float>& advances,
                                 float width);

}  // namespace engine::ui::detail
