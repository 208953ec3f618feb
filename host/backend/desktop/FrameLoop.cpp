/*
 * Calls frame back to back until it returns false; any pacing happens inside frame.
 */
#include "host/FrameLoop.h"

namespace host {

void RunFrameLoop(engine::World&, engine::Window*, const std::function<bool()>& frame) {
    while (frame()) {
    }
}

}  // namespace host
