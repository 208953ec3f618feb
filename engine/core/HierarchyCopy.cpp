/*
 * Duplicates an object tree in two passes that share one CopyContext. The first walks the source
 * depth first, creates the objects and components and records each original with its copy in
 * ctx.map. The second copies the registered fields using the finished map, because a field may
 * refer to something that comes later in the walk.
 */
#include "engine/core/HierarchyCopy.h"

#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/detail/ObjectAccess.h"

namespace engine {

namespace {

void CopyStructure(const SceneObject& source, std::shared_ptr<SceneObject>& out, CopyContext& ctx,
                   std::vector<std::pair<const Component*, Component*>>& components) {
    out = std::make_shared<SceneObject>(source.GetName());
    ctx.map[&source] = out.get();
    out->SetTag(source.GetTag());
    out->SetLayer(source.GetLayer());
    ObjectAccess::SetActiveFlag(*out, source.IsActiveSelf());
    Transform& t = out->GetTransform();
    const Transform& st = source.GetTransform();
    t.SetLocalPosition(st.GetLocalPosition());
    t.SetLocalRotation(st.GetLocalRotation());
    t.SetLocalScale(st.GetLocalScale());
    for (auto& c : source.GetAllComponents()) {
        const Component& original = *c;  // typeid of a call would warn
        const TypeInfo* info = TypeRegistry::Get().FindByType(typeid(original));
        if (!info || !info->createComponent) {
            // The component is left out of the copy, the map and the list of values to fill; the
            // rest of the hierarchy is still copied.
            Log::Error("cannot copy a component of an unregistered type on \"" + source.GetPath() + "\"");
            continue;
        }
        auto copy = info->createComponent();
        ObjectAccess::SetEnabledFlag(*copy, c->IsEnabled());
        ctx.map[c.get()] = copy.get();
        // The raw pointer is taken before the move below empties copy; the object then owns the
        // component, which keeps the pointer valid for the second pass.
        components.emplace_back(c.get(), copy.get());
        out->AddComponent(std::move(copy));  // detached: no calls yet
    }
    for (auto& child : source.GetChildren()) {
        std::shared_ptr<SceneObject> childCopy;
        CopyStructure(*child, childCopy, ctx, components);
        ObjectAccess::AdoptDetached(*out, std::move(childCopy));
    }
}

}  // namespace

std::shared_ptr<SceneObject> CopyHierarchy(const SceneObject& source) {
    CopyContext ctx;
    std::vector<std::pair<const Component*, Component*>> components;
    std::shared_ptr<SceneObject> root;
    CopyStructure(source, root, ctx, components);
    // Values second, once every original has its copy to be remapped to.
    for (auto& [from, to] : components) {
        // Found again without a null check: the list holds only components whose type the first
        // pass found.
        const TypeInfo* info = TypeRegistry::Get().FindByType(typeid(*from));
        Component* target = to;
        Component* original = const_cast<Component*>(from);
        info->ForEachField([&](const FieldInfo& f) { f.copy(f.owner->ObjectOf(original), f.owner->ObjectOf(target), ctx); });
    }
    return root;
}

}  // namespace engine
