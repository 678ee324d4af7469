// Components: named objects with an owner that destroys them.
#pragma once

#include "framework/Set.h"

#include <memory>
#include <string>
#include <vector>

// What a component is going through; csDesigning: a form designer is editing it, not the running program.
enum class TComponentStateFlag { csDesigning };
using enum TComponentStateFlag;
using TComponentState = TSet<TComponentStateFlag>;

class TComponent {
public:
    explicit TComponent(TComponent* owner);
    virtual ~TComponent();
    TComponent(const TComponent&) = delete;
    TComponent& operator=(const TComponent&) = delete;

    const std::string& Name() const { return FName; }
    virtual void SetName(const std::string& name) { FName = name; }
    TComponent* Owner() const { return FOwner; }
    int Tag = 0;

    int ComponentCount() const { return static_cast<int>(FComponents.size()); }
    TComponent* Component(int index) const { return FComponents[index].get(); }
    // While a form's layout is being built its components are loading: settings that depend on each
    // other (a label sized to its text and font) wait for Loaded.
    bool Loading() const { return FLoading; }
    void SetLoading(bool loading) { FLoading = loading; }
    virtual void Loaded() {}
    TComponentState ComponentState() const { return FComponentState; }
    void SetDesigning(bool designing) {
        if (designing) FComponentState.Include(csDesigning);
        else FComponentState.Exclude(csDesigning);
    }

    // Creates a component owned by this one; the owner destroys it, last created first.
    template <typename T, typename... Args>
    T* Make(Args&&... args) {
        auto owned = std::make_unique<T>(this, std::forward<Args>(args)...);
        T* raw = owned.get();
        FComponents.push_back(std::move(owned));
        return raw;
    }

protected:
    // Destroys the owned components now (last created first), for owners that must do so before their
    // own members go.
    void DestroyComponents();

private:
    TComponent* FOwner;
    std::string FName;
    bool FLoading = false;
    TComponentState FComponentState;
    std::vector<std::unique_ptr<TComponent>> FComponents;
};
