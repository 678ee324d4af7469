// TVenovani: the dedication dialog, the program's about box.
#pragma once

#include "controls/KelanBtn.h"
#include "framework/Forms.h"

class TVenovani : public TForm {
public:
    explicit TVenovani(TComponent* owner);
    TKelanButton* KelanButton1 = nullptr;
};

extern TVenovani* Venovani;
