// Components and ownership.
#include "framework/Component.h"

TComponent::TComponent(TComponent* owner) : FOwner(owner) {}

// Emptying the list by hand fixes the order; a vector's own destructor promises none.
TComponent::~TComponent() { DestroyComponents(); }

void TComponent::DestroyComponents() {
    while (!FComponents.empty()) FComponents.pop_back();
}
