/*
 * Looks up the core access for the Pellam forwarders and logs the caller's name when there is
 * none, so that they can skip the call.
 */
#include "core/facade/Pellam.h"

#include "engine/core/Log.h"

namespace PellCore::Pellam {

Keystone::CoreAccess* detail::CoreFor(std::string_view function) {
    Keystone::CoreAccess* core = Keystone::Instance().Core();
    if (!core) engine::Log::Error(std::string(function) + " was called before start-up set up the core façade");
    return core;
}

void Save() {
    if (auto* core = detail::CoreFor("Pellam.Save")) core->SaveBucketData();
}

}  // namespace PellCore::Pellam
