#pragma once
// Creates and destroys the OpenGL ES device; the window backend calls these with its context current.

namespace engine::detail {
void OpenGlDevice();
void CloseGlDevice();
// Lets the frame just submitted run ahead of the GPU by at most one more: waits until the frame
// before it is drawn. Offscreen, presenting does not wait, and queued frames would pile up.
void LimitFramesInFlight();
}  // namespace engine::detail
