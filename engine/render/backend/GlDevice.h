#pragma once
// Creates and destroys the OpenGL ES device; the window backend calls these with its context current.

namespace engine::detail {
void OpenGlDevice();
void CloseGlDevice();
}  // namespace engine::detail
