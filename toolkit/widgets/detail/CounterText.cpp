/*
 * Builds a counter's label in one growing string, so an empty prefix or suffix simply adds
 * nothing.
 */
#include "toolkit/widgets/detail/CounterText.h"

#include "engine/ui/NumberFormat.h"

namespace PellGameplay::detail {

std::string CounterText(std::string_view prefix, std::int64_t value, std::string_view suffix) {
    std::string text(prefix);
    text += engine::ui::FormatNumber("{0:n0}", value);
    text += suffix;
    return text;
}

}  // namespace PellGameplay::detail
