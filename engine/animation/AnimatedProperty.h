#pragma once
// The values of a scene object that clips can animate, by name.
//
// A property is one to four floats read and written together ("localEulerAngles" is x, y, z, so a
// rotation is built once from all three angles rather than one angle at a time). A clip binds a
// whole property's component by "<name>.x" / ".y" / ".z" / ".w", or a one-float property by its
// own name ("active"). Built in: "localPosition", "localEulerAngles" (degrees), "localScale",
// "active" (a value above 0.5 is active). Other folders register theirs at start-up, before
// clips are played; a one-float property may carry a dotted name ("anchoredPosition.x").
// A property whose writes set the object's local position says so (writesLocalPosition), so
// code that corrects animated positions after the animation (the UI animator) can tell whether
// the animation moved the object in this frame.

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class SceneObject;

struct AnimatedProperty {
    std::string name;
    int componentCount = 1;  // 1..4
    bool writesLocalPosition = false;
    // Read and write componentCount floats.
    std::function<void(const SceneObject&, float* out)> get;
    std::function<void(SceneObject&, const float* in)> set;
};

// One float of a property, as a clip's curve names it.
struct AnimatedPropertyBinding {
    const AnimatedProperty* property = nullptr;
    int component = 0;
};

class AnimatedProperties {
public:
    // Registering a name again replaces the earlier entry. Entries live for the whole run.
    static void Register(std::string name, int componentCount,
                         std::function<void(const SceneObject&, float*)> get,
                         std::function<void(SceneObject&, const float*)> set, bool writesLocalPosition = false);
    static void RegisterFloat(std::string name, std::function<float(const SceneObject&)> get,
                              std::function<void(SceneObject&, float)> set, bool writesLocalPosition = false);
    static const AnimatedProperty* Find(std::string_view name);
    // "localPosition.y" -> (localPosition, 1); "active" -> (active, 0); none when unknown.
    static std::optional<AnimatedPropertyBinding> Resolve(std::string_view bindingName);
};

}  // namespace engine
