/*
 * Reports no loopback device and turns the other calls into no-ops.
 */
#include "engine/audio/backend/OpenALExtensions.h"

namespace engine::detail {

LoopbackDevice OpenLoopbackDevice(int) { return {}; }

void RenderLoopback(ALCdevice*, float*, int) {}

void SetLoopPoints(ALuint, int, int) {}

}  // namespace engine::detail
