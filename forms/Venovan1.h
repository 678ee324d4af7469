// TVenovani: the dedication dialog, the program's about box.
#pragma once

#include "controls/KelanBtn.h"
#include "framework/ExtCtrls.h"
#include "framework/Forms.h"
#include "framework/StdCtrls.h"

// Everything it shows and does comes from its layout and its button: it has no code of its own but
// the order in which a screen reader reads it.
class TVenovani : public TForm {
public:
    explicit TVenovani(TComponent* owner);
    // The dedication, the button, then the notice below: top to bottom, as on screen.
    std::vector<TAccessibleObject*> AccessibleObjects() const override { return {Label1, KelanButton1, Label2}; }

    // Components, in their order of declaration.
    TKelanButton* KelanButton1 = nullptr;
    TImage* Image1 = nullptr;   // the framed portrait miniature
    TBevel* Bevel1 = nullptr;   // line above the notice
    TLabel* Label2 = nullptr;   // the notice of authorship
    TBevel* Bevel2 = nullptr;   // line under the picture and the dedication
    TLabel* Label1 = nullptr;   // the dedication
};

extern TVenovani* Venovani;
