#pragma once

#include "engine/core/Component.h"

namespace PellCore {

// The common base of the core layer's components. Derived classes that override OnDestroy
// call this one.
class BaseBehaviour : public engine::Component {
public:
    void OnDestroy() override {}
};

}  // namespace PellCore
