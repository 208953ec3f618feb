/*
 * Collects faults in authored values and turns them into messages that say where each one lies.
 * The report carries a context of file, object and type; the Validate functions set object and
 * type before running a check, and Fault copies the context into the message. ValidateHierarchy
 * walks the objects, ValidateObject checks one object and its components, and the types do their
 * own checks in ReportFaults.
 */
#include "engine/core/Validation.h"

#include <cmath>
#include <cstdio>
#include <utility>

#include "engine/core/AssetDatabase.h"
#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"

namespace engine {

std::string ValidationMessage::ToString() const {
    std::string out;
    // Empty parts are left out together with their separator, so a fault with neither file nor
    // object starts at its field.
    if (!file.empty()) out += file + ": ";
    if (!objectPath.empty()) out += objectPath + ": ";
    if (!field.empty()) out += field + ": ";
    return out + text;
}

void ValidationReport::Fault(std::string_view field, std::string text) {
    // Type "Cannon" with field "m_mass" gives "Cannon.m_mass"; without a type the field stands
    // alone, as "scale" does, and without a field the type does.
    std::string where = m_typeName;
    if (!field.empty()) where += (where.empty() ? "" : ".") + std::string(field);
    m_messages.push_back({m_file, m_objectPath, std::move(where), std::move(text)});
}

void ValidationReport::LogErrors() const {
    for (const ValidationMessage& m : m_messages) Log::Error(m.ToString());
}

std::string ShortNumber(double value) {
    char buffer[32];
    // %g keeps six significant digits, so the float nearest 1e38 prints as "1e+38" and not as its
    // full decimal expansion. The longest results fit well within the buffer.
    std::snprintf(buffer, sizeof buffer, "%g", value);
    return buffer;
}

namespace {

void CheckScale(const SceneObject& object, ValidationReport& report) {
    const Vec3 s = object.GetTransform().GetLocalScale();
    // NaN compares unequal to 0, so the zero tests alone would let it pass; isfinite catches it
    // along with infinities.
    if (s.x != 0.f && s.y != 0.f && s.z != 0.f && std::isfinite(s.x) && std::isfinite(s.y) && std::isfinite(s.z))
        return;
    report.Fault("scale", "[" + ShortNumber(s.x) + ", " + ShortNumber(s.y) + ", " + ShortNumber(s.z) +
                              "] has a zero or endless axis: the object and everything below it are not drawn and "
                              "their colliders have no size");
}

}  // namespace

void ValidateObjectValues(const SceneObject& object, const std::string& path, ValidationReport& report) {
    report.SetObject(path);
    // Clears the type a previous check may have left, or the scale fault would be filed under that
    // component's name.
    report.SetType({});
    CheckScale(object, report);
}

void ValidateObject(const SceneObject& object, const std::string& path, ValidationReport& report) {
    ValidateObjectValues(object, path, report);
    for (const auto& c : object.GetAllComponents()) ValidateComponent(*c, path, report);
}

void ValidateComponent(const Component& component, const std::string& objectPath, ValidationReport& report) {
    report.SetObject(objectPath);
    report.SetType(component.GetTypeName());
    component.ReportFaults(report);
    report.SetType({});
}

void ValidateHierarchy(const SceneObject& root, ValidationReport& report) {
    // Depth first in authored order, without recursion: a hierarchy built in code has no depth bound.
    std::vector<std::pair<const SceneObject*, std::string>> pending{{&root, root.GetPath()}};
    while (!pending.empty()) {
        // The entry is moved out before pop_back destroys it and before the pushes below can
        // reallocate the vector.
        auto [object, path] = std::move(pending.back());
        pending.pop_back();
        ValidateObject(*object, path, report);
        const auto& children = object->GetChildren();
        // Children are pushed in reverse because the last entry is popped first: for children A
        // and B, A and everything below it is reported before B.
        for (auto it = children.rbegin(); it != children.rend(); ++it)
            pending.emplace_back(it->get(), path + "/" + (*it)->GetName());
    }
}

void ValidateAsset(const DataAsset& asset, ValidationReport& report) {
    // The dynamic type of the asset selects the entry; an unregistered type is reported as
    // "asset".
    const TypeInfo* info = TypeRegistry::Get().FindByType(typeid(asset));
    report.SetObject({});
    report.SetType(info ? info->name : "asset");
    asset.ReportFaults(report);
    report.SetType({});
}

}  // namespace engine
