#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace PellGameplay::detail {

// prefix + the value in "{0:n0}" form + suffix.
std::string CounterText(std::string_view prefix, std::int64_t value, std::string_view suffix);

}  // namespace PellGameplay::detail
