// The authoring view's drawing in an offscreen window, and the inspector's rows from the registry.

#include <set>

#include <gtest/gtest.h>

#include "editor/AuthoringView.h"
#include "editor/EditSession.h"
#include "editor/Inspector.h"
#include "engine/core/AssetDatabase.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/Camera.h"
#include "host/Modules.h"
#include "tests/engine/render/OffscreenFixture.h"

namespace {

using engine::Color;
using engine::Vec3;

class AuthoringViewTest : public engine::testing::OffscreenFixture {
protected:
    void SetUp() override { host::RegisterAllTypes(); }
    engine::AssetDatabase assets{{EDITOR_TEST_ASSET_DIR, EDITOR_TEST_OWN_ASSET_DIR}};
};

// A closed path of three waypoints: a red sphere on each, white lines between them and back.
TEST_F(AuthoringViewTest, APathShowsItsWaypointSpheresAndLines) {
    OpenWindow(400, 400);
    editor::EditSession session(assets);
    std::string error;
    ASSERT_TRUE(session.Open("EditorTest/PathLevel", error)) << error;
    editor::AuthoringView view(session);
    ASSERT_TRUE(view.Draw(window->GetWidth(), window->GetHeight()));
    const engine::Camera& camera = *view.GetCamera();
    auto pixelOf = [&](const Vec3& p) {
        const Vec3 s = camera.WorldToScreenPoint(p);
        return std::pair<int, int>(static_cast<int>(s.x), static_cast<int>(s.y));
    };
    const Color red{1.f, 0.f, 0.f, 1.f}, white = Color::White();
    const Vec3 points[3] = {{-4, -4, 0}, {4, -4, 0}, {0, 4, 0}};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE("waypoint " + std::to_string(i));
        auto [x, y] = pixelOf(points[i]);
        ExpectPixel(x, y, red, 3);
        auto [mx, my] = pixelOf((points[i] + points[(i + 1) % 3]) * 0.5f);  // the last one is the closing line
        ExpectPixel(mx, my, white, 3);
    }
    // Inside the triangle there is no guide: the background shows.
    auto [cx, cy] = pixelOf({0.f, -1.f, 0.f});
    const Color inside = Pixel(cx, cy);
    EXPECT_LT(inside.r, 0.5f);
    EXPECT_LT(inside.g, 0.5f);
}

// An open path has no closing line, and a path drawn with no window still lists its guides.
TEST_F(AuthoringViewTest, AnOpenPathHasNoClosingLine) {
    editor::EditSession session(assets);
    std::string error;
    ASSERT_TRUE(session.Open("EditorTest/PathLevel", error)) << error;
    ASSERT_TRUE(session.Select("PathLevel/Path"));
    ASSERT_TRUE(session.SetField("ObjectPath", "m_closed", false, error)) << error;
    editor::AuthoringView view(session);
    view.Prepare();
    const editor::OverlayBuilder overlay = view.BuildOverlay();
    int waypoints = 0;  // the selection's turn dot is orange
    for (const auto& s : overlay.spheres)
        if (s.color == Color(1.f, 0.f, 0.f, 1.f)) {
            EXPECT_FLOAT_EQ(s.radius, 0.2f);
            ++waypoints;
        }
    EXPECT_EQ(waypoints, 3);
    int whiteLines = 0;
    for (const auto& l : overlay.lines) whiteLines += l.color == Color::White();
    EXPECT_EQ(whiteLines, 2);
}

// A spline shows its anchors, its handles with their lines to their anchors, and its curve; a
// chunk shows spheres at its position and end point.
TEST_F(AuthoringViewTest, SplinesAndChunksShowTheirGuides) {
    editor::EditSession session(assets);
    std::string error;
    ASSERT_TRUE(session.Open("EditorTest/MotionGuides", error)) << error;
    ASSERT_TRUE(session.BuildError().empty()) << session.BuildError();
    editor::AuthoringView view(session);
    view.Prepare();
    const editor::OverlayBuilder overlay = view.BuildOverlay();
    auto sphereAt = [&](const Vec3& p) {
        for (const auto& s : overlay.spheres)
            if (glm::length(s.centre - p) < 1e-4f) return true;
        return false;
    };
    for (const Vec3& p : {Vec3(-3, 0, 0), Vec3(-2, 2, 0), Vec3(-1, 2, 0), Vec3(0, 0, 0), Vec3(2, 0, 0), Vec3(2, 5, 0)})
        EXPECT_TRUE(sphereAt(p)) << p.x << ", " << p.y;
    auto lineBetween = [&](const Vec3& a, const Vec3& b) {
        for (const auto& l : overlay.lines)
            if ((glm::length(l.from - a) < 1e-4f && glm::length(l.to - b) < 1e-4f) ||
                (glm::length(l.from - b) < 1e-4f && glm::length(l.to - a) < 1e-4f))
                return true;
        return false;
    };
    EXPECT_TRUE(lineBetween({-3, 0, 0}, {-2, 2, 0}));  // first handle to its anchor
    EXPECT_TRUE(lineBetween({0, 0, 0}, {-1, 2, 0}));   // last handle to its anchor
    EXPECT_TRUE(lineBetween({2, 0, 0}, {2, 5, 0}));    // the chunk's guide
    // The curve passes through its middle: the Bezier midpoint of these points is (-1.5, 1.5).
    bool nearMiddle = false;
    for (const auto& l : overlay.lines) nearMiddle |= glm::length(l.from - Vec3(-1.5f, 1.5f, 0.f)) < 1e-3f;
    EXPECT_TRUE(nearMiddle);
}

// Every described field of every component type gets a row, by its name, with the control its
// reader asks for.
TEST(InspectorRows, EveryDescribedFieldOfEveryComponentTypeIsListed) {
    host::RegisterAllTypes();
    int types = 0;
    for (const engine::TypeInfo* type : engine::TypeRegistry::Get().All()) {
        if (!type->createComponent) continue;
        SCOPED_TRACE(type->name);
        std::vector<std::string> described;
        type->ForEachField([&](const engine::FieldInfo& f) { described.push_back(f.name); });
        std::vector<std::string> listed;
        for (const auto& row : editor::InspectorRows(*type)) listed.push_back(row.name);
        EXPECT_EQ(listed, described);
        ++types;
    }
    EXPECT_GT(types, 30);

    auto kindOf = [](const char* typeName, const char* field) {
        const engine::TypeInfo* type = engine::TypeRegistry::Get().Find(typeName);
        if (!type) return editor::FieldKind::OTHER;
        for (const auto& row : editor::InspectorRows(*type))
            if (row.name == field) return row.kind;
        return editor::FieldKind::OTHER;
    };
    using K = editor::FieldKind;
    const struct {
        const char* type;
        const char* field;
        K kind;
    } cases[] = {
        {"Cannon", "m_cannonForce", K::FLOAT},       {"ObjectPath", "m_closed", K::BOOL},
        {"ObjectPath", "m_pointsContainer", K::REFERENCE}, {"Camera", "m_projection", K::ENUM},
        {"Camera", "m_cullingMask", K::INT},          {"Light", "m_color", K::COLOR},
        {"Camera", "m_viewportRect", K::VEC4},        {"MeshRenderer", "m_material", K::ASSET},
        {"LevelManager", "m_levels", K::LIST},        {"Cannon", "m_cannonAnimator", K::REFERENCE},
        {"Spline", "m_modes", K::ENUM_LIST},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.type) + "." + c.field);
        EXPECT_EQ(editor::FieldKindName(kindOf(c.type, c.field)), std::string(editor::FieldKindName(c.kind)));
    }
    // An enumeration's picker lists its names in order; other fields have none.
    for (const auto& row : editor::InspectorRows(*engine::TypeRegistry::Get().Find("Camera"))) {
        if (row.name == "m_projection") {
            EXPECT_EQ(row.names, (std::vector<std::string>{"PERSPECTIVE", "ORTHOGRAPHIC"}));
        } else if (row.kind != K::ENUM) {
            EXPECT_TRUE(row.names.empty()) << row.name;
        }
    }
    for (const auto& row : editor::InspectorRows(*engine::TypeRegistry::Get().Find("Spline")))
        if (row.name == "m_modes") {
            EXPECT_EQ(row.names, (std::vector<std::string>{"Free", "Aligned", "Mirrored"}));
        }
}

}  // namespace
