// TUsmevy: the jokes dialog, with a little dog running across it.
#pragma once

#include "controls/AnimBmp.h"
#include "controls/KelanBtn.h"
#include "framework/ExtCtrls.h"
#include "framework/Forms.h"
#include "framework/Memo.h"
#include "framework/StdCtrls.h"

class TUsmevy : public TForm {
public:
    explicit TUsmevy(TComponent* owner);

    // Components, in their order of declaration.
    TKelanButton* KelanButton1 = nullptr;
    TAnimatedBitmap* AnimatedBitmap1 = nullptr;  // the running dog
    TTimer* Timer1 = nullptr;                    // moves the dog every 100 ms while the dialog is open
    TImage* Image1 = nullptr;                    // invisible holder of the headless sheet
    TImage* Image2 = nullptr;                    // invisible holder of the dog sheet
    TMemo* Memo1 = nullptr;                      // the jokes, read-only

    void Timer1Timer(TObject* Sender);
    void FormActivate(TObject* Sender);
    void FormDeactivate(TObject* Sender);
};

// True when the dog's next wrap loads the headless sheet (Image1), false for the whole dog (Image2).
extern bool Image1Next;

extern TUsmevy* Usmevy;
