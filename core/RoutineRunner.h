#pragma once

#include "core/MonoSingleton.h"
#include "engine/core/Routine.h"

namespace PellCore {

// Runs routines for code that is not itself a component, on the runner's own object, so they
// keep running whatever object asked for them.
class RoutineRunner : public MonoSingleton<RoutineRunner> {
public:
    engine::RoutineHandle Run(engine::Routine routine) { return StartRoutine(std::move(routine)); }
    void Stop(engine::RoutineHandle routine) { StopRoutine(routine); }

protected:
    void Init() override {}
};

}  // namespace PellCore
