// Components and ownership.
#include "framework/Component.h"

TComponent::TComponent(TComponent* owner) : FOwner(owner) {}

TComponent::~TComponent() { DestroyComponents(); }

void TComponent::DestroyComponents() {
    while (!FComponents.empty()) FComponents.pop_back();
}

TComponent* TComponent::FindComponent(const std::string& name) const {
    for (const auto& c : FComponents)
        if (c->Name() == name) return c.get();
    return nullptr;
}
