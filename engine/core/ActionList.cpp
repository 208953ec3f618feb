/*
 * Runs configured actions and converts them to and from JSON. Reading resolves an action's target
 * first, because the target's components tell which parameter type the operation takes, and then
 * checks the argument against that type. The kind stored with the argument later decides which of
 * its values Write puts out. Reading is all or nothing: the first error is returned with the index
 * of its action, and the list passed in stays as it was.
 */
#include "engine/core/ActionList.h"

#include <limits>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/detail/FieldTraits.h"

namespace engine {

void ActionList::Invoke() const {
    // An action may change this list (a screen replacing itself); walk a copy.
    auto actions = m_actions;
    for (auto& a : actions) {
        // Looked up just before the call, since an earlier action may have destroyed this target.
        SceneObject* target = a.target.Get();
        if (!target) continue;
        InvokeOperation(*target, a.componentType, a.operation, a.argument);
    }
}

namespace {

// The operations an action will call, as far as the file shows them: those of the target's
// components (of the named type, when given), or of the named type when there is no target.
std::vector<std::pair<std::string, const OperationInfo*>> OperationsOf(SceneObject* target, const Action& a) {
    std::vector<std::pair<std::string, const OperationInfo*>> found;
    auto& registry = TypeRegistry::Get();
    // An empty name and an unknown one both give null, which means no filter by type. Read refuses
    // unknown names before it gets here.
    const TypeInfo* named = a.componentType.empty() ? nullptr : registry.Find(a.componentType);
    // Without an object there are no components to search, so only the named type can tell the
    // parameter.
    if (!target) {
        if (named)
            if (const OperationInfo* op = named->FindOperation(a.operation)) found.emplace_back(named->name, op);
        return found;
    }
    for (auto& c : target->GetAllComponents()) {
        const Component& component = *c;
        const TypeInfo* info = registry.FindByType(typeid(component));
        // Components of a type derived from the named one pass too. An unregistered component has
        // no known operations and is skipped.
        if (!info || (named && !info->IsA(*named))) continue;
        if (const OperationInfo* op = info->FindOperation(a.operation)) found.emplace_back(info->name, op);
    }
    return found;
}

const char* Expected(ActionArgument::Kind kind) {
    switch (kind) {
        case ActionArgument::Kind::NONE: return "expected no argument";
        case ActionArgument::Kind::INT: return "expected a whole number";
        case ActionArgument::Kind::FLOAT: return "expected a number";
        case ActionArgument::Kind::BOOL: return "expected true or false";
        case ActionArgument::Kind::STRING: return "expected a string";
        case ActionArgument::Kind::OBJECT: return "expected the path of an object";
    }
    return "";
}

// Reads the argument as the operation's parameter type.
std::string ReadArgumentAs(ActionArgument::Kind kind, const Json* arg, ActionArgument& out, LoadContext& ctx) {
    // A null arg means the key is absent, which suits only an operation without a parameter. An
    // empty text means success here and in the other readers.
    if (!arg) return kind == ActionArgument::Kind::NONE ? std::string() : std::string(Expected(kind)) + ", found none";
    std::string error;
    switch (kind) {
        // An operation without a parameter refuses any argument, even a JSON null.
        case ActionArgument::Kind::NONE: return std::string(Expected(kind)) + ", found " + detail::JsonTypeName(*arg);
        case ActionArgument::Kind::INT: {
            std::int64_t n = 0;
            // The bounds are those of int, so the cast below loses nothing; 3000000000 is refused,
            // for example.
            error = detail::ReadSigned(*arg, std::numeric_limits<int>::min(), std::numeric_limits<int>::max(), n);
            if (error.empty()) out.intValue = static_cast<int>(n);
            break;
        }
        case ActionArgument::Kind::FLOAT: {
            double d = 0.0;
            error = detail::ReadFloating(*arg, std::numeric_limits<float>::max(), d);
            if (error.empty()) out.floatValue = static_cast<float>(d);
            break;
        }
        case ActionArgument::Kind::BOOL:
            if (!arg->is_boolean()) return std::string(Expected(kind)) + ", found " + detail::JsonTypeName(*arg);
            out.boolValue = arg->get<bool>();
            break;
        case ActionArgument::Kind::STRING:
            if (!arg->is_string()) return std::string(Expected(kind)) + ", found " + detail::JsonTypeName(*arg);
            out.stringValue = arg->get<std::string>();
            break;
        case ActionArgument::Kind::OBJECT: {
            SceneObject* o = nullptr;
            error = detail::ReadObjectRef(*arg, ctx, o);
            // A reference may be read without error and still name no object; the argument then
            // holds an empty reference.
            if (error.empty()) out.objectValue = o ? o->GetRef() : Ref<SceneObject>();
            break;
        }
    }
    return error;
}

// Without a known operation the argument keeps the kind the file gives it.
std::string ReadArgumentAsWritten(const Json& arg, ActionArgument& out) {
    if (arg.is_boolean()) {
        out.kind = ActionArgument::Kind::BOOL;
        out.boolValue = arg.get<bool>();
    } else if (arg.is_number_integer()) {
        std::int64_t n = 0;
        std::string error = detail::ReadSigned(arg, std::numeric_limits<int>::min(), std::numeric_limits<int>::max(), n);
        if (!error.empty()) return error;
        out.kind = ActionArgument::Kind::INT;
        out.intValue = static_cast<int>(n);
        // The number is kept in both forms, as the operation's type is unknown here: a 3 in the
        // file gives intValue 3 and floatValue 3.0.
        out.floatValue = static_cast<float>(n);
    } else if (arg.is_number()) {
        double d = 0.0;
        std::string error = detail::ReadFloating(arg, std::numeric_limits<float>::max(), d);
        if (!error.empty()) return error;
        out.kind = ActionArgument::Kind::FLOAT;
        out.floatValue = static_cast<float>(d);
    } else if (arg.is_string()) {
        out.kind = ActionArgument::Kind::STRING;
        out.stringValue = arg.get<std::string>();
    } else {
        // Null, lists and objects end here. An object's path cannot be told from other text, so it
        // was taken as a string above.
        return "expected a number, text or true/false, found " + detail::JsonTypeName(arg);
    }
    return {};
}

// Fills a.argument and returns an error text, or an empty one. SetActive without a component type
// is handled apart, as an operation of the object itself that is not looked up among its
// components; its argument may be left out.
std::string ReadArgument(SceneObject* target, const Json* arg, Action& a, LoadContext& ctx) {
    if (a.componentType.empty() && a.operation == "SetActive") {
        if (!arg) return {};
        if (!arg->is_boolean()) return "SetActive: expected true or false, found " + detail::JsonTypeName(*arg);
        a.argument.kind = ActionArgument::Kind::BOOL;
        a.argument.boolValue = arg->get<bool>();
        return {};
    }
    auto operations = OperationsOf(target, a);
    if (operations.empty()) {
        // Nothing to check against here; calling it logs the missing operation.
        return arg ? ReadArgumentAsWritten(*arg, a.argument) : std::string();
    }
    // One action may reach several components, so the argument has to suit the operation of each
    // of them. The first that refuses it is named in the error.
    for (auto& [typeName, op] : operations) {
        std::string error = ReadArgumentAs(op->argument, arg, a.argument, ctx);
        if (!error.empty()) return typeName + "." + a.operation + ": " + error;
    }
    // ReadArgumentAs stores the value but not its kind, so the kind is set here once every
    // operation has accepted the argument.
    a.argument.kind = operations.front().second->argument;
    return {};
}

}  // namespace

// Null empties the list. Otherwise the actions are gathered in a separate list that replaces v
// only after the last one has been read.
std::string FieldTraits<ActionList>::Read(const Json& j, ActionList& v, LoadContext& ctx) {
    if (j.is_null()) {
        v.Clear();
        return {};
    }
    if (!j.is_array()) return "expected a list of actions, found " + detail::JsonTypeName(j);
    ActionList out;
    for (std::size_t i = 0; i < j.size(); ++i) {
        const Json& e = j[i];
        std::string at = "[" + std::to_string(i) + "]: ";
        if (!e.is_object()) return at + "expected an object with \"target\" and \"operation\"";
        // Refusing unknown keys makes a misspelt "argument" an error instead of an action that
        // silently lacks one.
        for (auto it = e.begin(); it != e.end(); ++it)
            if (it.key() != "target" && it.key() != "type" && it.key() != "operation" && it.key() != "argument")
                return at + it.key() + ": unknown key";
        Action a;
        SceneObject* target = nullptr;
        // The key is required, but its value may resolve to no object; the action then keeps an
        // empty target. The presence check also has to precede e["target"], as a const Json must
        // not be indexed with a missing key.
        if (!e.contains("target")) return at + "target: missing";
        std::string error = detail::ReadObjectRef(e["target"], ctx, target);
        if (!error.empty()) return at + "target: " + error;
        if (target) a.target = target->GetRef();
        if (!e.contains("operation") || !e["operation"].is_string()) return at + "operation: expected a name";
        a.operation = e["operation"].get<std::string>();
        // Read before the argument, because the type narrows down which operations the argument is
        // checked against.
        if (e.contains("type")) {
            if (!e["type"].is_string()) return at + "type: expected a component type name";
            a.componentType = e["type"].get<std::string>();
            if (!TypeRegistry::Get().Find(a.componentType))
                return at + "type: unknown component type " + detail::JsonTypeName(e["type"]);
        }
        error = ReadArgument(target, e.contains("argument") ? &e["argument"] : nullptr, a, ctx);
        if (!error.empty()) return at + "argument: " + error;
        out.Add(std::move(a));
    }
    v = std::move(out);
    return {};
}

void FieldTraits<ActionList>::Write(const ActionList& v, Json& out) {
    out = Json::array();
    for (const Action& a : v.GetActions()) {
        Json& e = out.emplace_back(Json::object());
        detail::WriteObjectRef(e["target"], a.target.Get());
        // Optional keys are left out when unset, so reading the result gives an empty type again,
        // and likewise no argument for NONE.
        if (!a.componentType.empty()) e["type"] = a.componentType;
        e["operation"] = a.operation;
        const ActionArgument& arg = a.argument;
        switch (arg.kind) {
            case ActionArgument::Kind::NONE: break;
            case ActionArgument::Kind::INT: e["argument"] = arg.intValue; break;
            case ActionArgument::Kind::FLOAT: detail::WriteFloating(e["argument"], arg.floatValue, true); break;
            case ActionArgument::Kind::BOOL: e["argument"] = arg.boolValue; break;
            case ActionArgument::Kind::STRING: e["argument"] = arg.stringValue; break;
            case ActionArgument::Kind::OBJECT: detail::WriteObjectRef(e["argument"], arg.objectValue.Get()); break;
        }
    }
}

// Copies the list whole, then passes each object it refers to through ctx.Remap, so that
// references can follow a copied hierarchy. Both the target and an object argument need this;
// empty references stay empty.
void FieldTraits<ActionList>::Copy(const ActionList& s, ActionList& d, CopyContext& ctx) {
    d = s;
    for (auto& a : d.GetActions()) {
        SceneObject* t = a.target.Get();
        if (t) a.target = ctx.Remap(t)->GetRef();
        if (SceneObject* o = a.argument.objectValue.Get()) a.argument.objectValue = ctx.Remap(o)->GetRef();
    }
}

}  // namespace engine
