// TUsmevy: the jokes dialog's layout.
#include "forms/Usmevy1.h"

TUsmevy* Usmevy = nullptr;

TUsmevy::TUsmevy(TComponent* owner) : TForm(owner) {
    SetName("Usmevy");
    SetBorderStyle(bsDialog);
    SetCaption(" S úsměvem jde skutečně všechno mnohem líp...");
    SetClientSize(502, 346);
    SetColor(clSilver);
    Font().SetName("Arial CE");
    Font().SetHeight(-13);
    SetIconResource("DIALOGICON");
    SetPosition(poScreenCenter);

    KelanButton1 = AddControl<TKelanButton>("KelanButton1", 380, 300, 117, 41);
    KelanButton1->SetCaption("Už dost !");
    KelanButton1->Font().SetName("Arial");
    KelanButton1->Font().SetHeight(-17);
    KelanButton1->Font().SetStyle({fsBold});
    KelanButton1->Font().SetColor(clYellow);
    KelanButton1->SetModalResult(mrOk);
    KelanButton1->SetTabOrder(0);
}
