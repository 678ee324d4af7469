// TUsmevy: the jokes dialog.
#pragma once

#include "controls/KelanBtn.h"
#include "framework/Forms.h"

class TUsmevy : public TForm {
public:
    explicit TUsmevy(TComponent* owner);
    TKelanButton* KelanButton1 = nullptr;
};

extern TUsmevy* Usmevy;
