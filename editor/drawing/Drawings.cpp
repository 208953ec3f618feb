/*
 * Fills the shared table of component drawings by type name; the functions are declared here, so
 * each signature must match its definition or linking fails.
 */
#include "editor/drawing/OverlayBuilder.h"

namespace editor {

void DrawObjectPath(engine::Component&, OverlayBuilder&);
void DrawCannon(engine::Component&, OverlayBuilder&);
void DrawSpline(engine::Component&, OverlayBuilder&);
void DrawChunk(engine::Component&, OverlayBuilder&);

void RegisterComponentDrawings() {
    auto& d = ComponentDrawings();
    d["ObjectPath"] = DrawObjectPath;
    d["Cannon"] = DrawCannon;
    d["Spline"] = DrawSpline;
    d["Chunk"] = DrawChunk;
}

}  // namespace editor
