/*
 * Splits text into line spans in one pass, word by word, keeping a running width and closing a
 * line when the next word would pass the limit. The last line is closed at the end, so there is at
 * least one span.
 */
#include "engine/ui/detail/LineBreaks.h"

namespace engine::ui::detail {

std::vector<LineSpan> BreakLines(const std::vector<std::uint32_t>& codepoints, const std::vector<float>& advances,
                                 float width) {
    // Rounding of summed advances must not push a word that fits exactly onto the next line.
    const float limit = width + 1e-3f;
    const bool wrap = width > 0.f;
    const std::size_t n = codepoints.size();
    std::vector<LineSpan> lines;
    std::size_t begin = 0;
    float x = 0.f;  // the current line's width so far, trailing spaces included
    auto close = [&](std::size_t end) {
        std::size_t last = end;
        while (last > begin && codepoints[last - 1] == ' ') --last;
        float w = 0.f;
        for (std::size_t k = begin; k < last; ++k) w += advances[k];
        lines.push_back({begin, end, w});
        begin = end;
        x = 0.f;
    };
    for (std::size_t i = 0; i < n;) {
        if (codepoints[i] == '\n') {
            close(i);
            // Steps over the newline so that it belongs to no line; "a\n" gives two lines, the
            // second empty.
            begin = ++i;
            continue;
        }
        if (codepoints[i] == ' ') {
            x += advances[i++];
            continue;
        }
        std::size_t end = i;
        float word = 0.f;
        while (end < n && codepoints[end] != ' ' && codepoints[end] != '\n') word += advances[end++];
        // With advances of 10 and a width of 40, "aa bb" reaches 50, so bb starts a new line.
        if (wrap && i > begin && x + word > limit) close(i);
        if (wrap && word > limit) {
            for (std::size_t k = i; k < end; ++k) {
                // The test against begin puts at least one character on each line, even one wider
                // than the limit.
                if (k > begin && x + advances[k] > limit) close(k);
                x += advances[k];
            }
        } else {
            x += word;
        }
        i = end;
    }
    close(n);
    return lines;
}

}  // namespace engine::ui::detail
