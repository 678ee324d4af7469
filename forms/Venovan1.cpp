// TVenovani: the dedication dialog's layout; it has no code of its own.
#include "forms/Venovan1.h"

TVenovani* Venovani = nullptr;

TVenovani::TVenovani(TComponent* owner) : TForm(owner) {
    SetName("Venovani");
    SetBorderStyle(bsDialog);
    SetCaption(" O tomto programu ...");
    SetClientSize(411, 242);
    SetColor(clSilver);
    Font().SetName("Arial CE");
    Font().SetHeight(-13);
    SetIconResource("DIALOGICON");
    SetPosition(poScreenCenter);

    KelanButton1 = AddControl<TKelanButton>("KelanButton1", 148, 144, 133, 41);
    KelanButton1->SetCaption("Tož to ja");
    KelanButton1->Font().SetName("Arial");
    KelanButton1->Font().SetHeight(-17);
    KelanButton1->Font().SetStyle({fsBold});
    KelanButton1->Font().SetColor(clYellow);
    KelanButton1->SetModalResult(mrOk);
    KelanButton1->SetTabOrder(0);
}
