/*
 * Builds readable dotted type names from runtime type information, falling back to the raw name
 * when demangling fails; a lone colon is kept.
 */
#include "core/MonoSingleton.h"

#include <cxxabi.h>

#include <cstdlib>
#include <string_view>

namespace PellCore::detail {

std::string FullTypeName(const std::type_info& type) {
    int status = 0;
    char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    // This view may point into the demangled buffer, so that is freed only after copying.
    std::string_view full = (status == 0 && demangled) ? demangled : type.name();
    std::string name;
    name.reserve(full.size());
    for (std::size_t i = 0; i < full.size(); ++i) {
        if (full[i] == ':' && i + 1 < full.size() && full[i + 1] == ':') {
            name += '.';
            ++i;
        } else {
            name += full[i];
        }
    }
    std::free(demangled);
    return name;
}

}  // namespace PellCore::detail
