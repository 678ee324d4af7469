// A window's accessible objects as a test lays them out, and the actions asked of it.
#pragma once

#include "framework/AccessibleFacts.h"

#include <cstddef>
#include <vector>

// One object's facts as a test writes them.
inline TAccessibleFacts AccessibleObject(TAccessibleRole role, const char* name, TRect bounds, const char* action = "",
                                         TAccessibleStates states = {}) {
    TAccessibleFacts f;
    f.Role = role;
    f.Name = name;
    f.Bounds = bounds;
    f.Action = action;
    f.States = states;
    return f;
}

class TTestAccessibleSource final : public IAccessibleSource {
public:
    TAccessibleFacts Window;
    std::vector<TAccessibleFacts> Children;
    int Focus = -1;
    std::vector<int> Actions;

    TAccessibleFacts AccessibleWindow() const override { return Window; }
    int AccessibleCount() const override { return static_cast<int>(Children.size()); }
    TAccessibleFacts AccessibleChild(int index) const override { return Children.at(static_cast<std::size_t>(index)); }
    int AccessibleFocus() const override { return Focus; }
    void AccessibleAction(int index) override { Actions.push_back(index); }
};
