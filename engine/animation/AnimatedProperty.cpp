/*
 * Keeps the program-wide table of animatable properties and turns a curve's property name into a
 * table entry plus a component index. The built-in properties go in when the table is first
 * touched, so callers may register or look up in any order. Find and Resolve hand out raw pointers
 * to entries; these stay valid because each entry has its own allocation and is overwritten in
 * place, never erased.
 */
#include "engine/animation/AnimatedProperty.h"

#include <map>
#include <memory>

#include "engine/core/SceneObject.h"

namespace engine {

namespace {

using Table = std::map<std::string, std::unique_ptr<AnimatedProperty>, std::less<>>;

void Put(Table& table, std::string name, int count, std::function<void(const SceneObject&, float*)> get,
         std::function<void(SceneObject&, const float*)> set, bool writesLocalPosition = false) {
    // The slot must be looked up before the name is moved into the entry below.
    auto& slot = table[name];
    // Replace in place so bindings resolved earlier keep pointing at a live entry.
    if (!slot) slot = std::make_unique<AnimatedProperty>();
    *slot = AnimatedProperty{std::move(name), count, writesLocalPosition, std::move(get), std::move(set)};
}

void CopyVec3(const Vec3& v, float* out) {
    out[0] = v.x;
    out[1] = v.y;
    out[2] = v.z;
}

Table& Properties() {
    static Table table = [] {
        Table t;
        Put(t, "localPosition", 3, [](const SceneObject& o, float* out) { CopyVec3(o.GetTransform().GetLocalPosition(), out); },
            [](SceneObject& o, const float* in) { o.GetTransform().SetLocalPosition({in[0], in[1], in[2]}); }, true);
        Put(t, "localEulerAngles", 3,
            [](const SceneObject& o, float* out) { CopyVec3(o.GetTransform().GetLocalEulerAngles(), out); },
            [](SceneObject& o, const float* in) { o.GetTransform().SetLocalEulerAngles({in[0], in[1], in[2]}); });
        Put(t, "localScale", 3, [](const SceneObject& o, float* out) { CopyVec3(o.GetTransform().GetLocalScale(), out); },
            [](SceneObject& o, const float* in) { o.GetTransform().SetLocalScale({in[0], in[1], in[2]}); });
        Put(t, "active", 1, [](const SceneObject& o, float* out) { out[0] = o.IsActiveSelf() ? 1.f : 0.f; },
            [](SceneObject& o, const float* in) {
                bool active = in[0] > 0.5f;
                // Clips write on every update, so SetActive is called just when the state really
                // changes. A value of exactly 0.5 counts as inactive.
                if (o.IsActiveSelf() != active) o.SetActive(active);
            });
        return t;
    }();
    return table;
}

}  // namespace

void AnimatedProperties::Register(std::string name, int componentCount,
                                  std::function<void(const SceneObject&, float*)> get,
                                  std::function<void(SceneObject&, const float*)> set, bool writesLocalPosition) {
    // Callers such as AnimationController::WritePose pass a buffer of four floats, and there are
    // four axis letters, so 0 becomes 1 and 7 becomes 4.
    if (componentCount < 1) componentCount = 1;
    if (componentCount > 4) componentCount = 4;
    Put(Properties(), std::move(name), componentCount, std::move(get), std::move(set), writesLocalPosition);
}

void AnimatedProperties::RegisterFloat(std::string name, std::function<float(const SceneObject&)> get,
                                       std::function<void(SceneObject&, float)> set, bool writesLocalPosition) {
    Register(
        std::move(name), 1, [get = std::move(get)](const SceneObject& o, float* out) { out[0] = get(o); },
        [set = std::move(set)](SceneObject& o, const float* in) { set(o, in[0]); }, writesLocalPosition);
}

const AnimatedProperty* AnimatedProperties::Find(std::string_view name) {
    auto& table = Properties();
    auto it = table.find(name);
    return it == table.end() ? nullptr : it->second.get();
}

std::optional<AnimatedPropertyBinding> AnimatedProperties::Resolve(std::string_view bindingName) {
    // The whole name is tried first so that a one-float property with a dot in its own name is not
    // split at that dot.
    if (const AnimatedProperty* whole = Find(bindingName); whole && whole->componentCount == 1)
        return AnimatedPropertyBinding{whole, 0};
    auto dot = bindingName.rfind('.');
    // Exactly one character must follow the last dot: in "localPosition.y" the dot is at 13 and
    // the size is 15. A bare "localScale" has no dot and gives nothing.
    if (dot == std::string_view::npos || dot + 2 != bindingName.size()) return std::nullopt;
    static constexpr std::string_view AXES = "xyzw";
    auto axis = AXES.find(bindingName[dot + 1]);
    const AnimatedProperty* property = Find(bindingName.substr(0, dot));
    // The axis must exist in this property: "active.x" resolves to component 0, while "active.y"
    // is refused because 1 is not below its count of 1.
    if (!property || axis == std::string_view::npos || static_cast<int>(axis) >= property->componentCount)
        return std::nullopt;
    return AnimatedPropertyBinding{property, static_cast<int>(axis)};
}

}  // namespace engine
