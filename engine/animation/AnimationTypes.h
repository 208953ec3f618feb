#pragma once

namespace engine {
// Registers the animation controller component and the clip and controller asset types.
void RegisterAnimationTypes();
}  // namespace engine
