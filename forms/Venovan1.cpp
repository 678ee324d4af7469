// TVenovani: the dedication dialog's layout.
#include "forms/Venovan1.h"

// Builds a small modal-style dialog entirely in its constructor: a picture, two texts, two
// dividing lines and one button. No event handler is attached, so the button's modal result is its
// only answer. The constructor leaves this global pointer alone; whoever creates the form must set
// it.
TVenovani* Venovani = nullptr;

namespace {

void SetTextFont(TLabel* label, TColor colour) {
    label->Font().SetName("Arial CE");
    label->Font().SetHeight(-13);
    label->Font().SetColor(colour);
}

}  // namespace

// AccessibleObjects lists Label1, KelanButton1 and Label2 with no null check, so all three must
// exist before a screen reader can ask about the window.
TVenovani::TVenovani(TComponent* owner) : TForm(owner) {
    SetName("Venovani");
    SetBorderStyle(bsDialog);
    SetCaption(" O tomto programu ...");
    SetClientSize(411, 242);
    SetColor(clSilver);
    Font().SetName("Arial CE");
    Font().SetHeight(-13);
    Font().SetColor(clWindowText);
    SetIconResource("TITLEICON");
    SetPosition(poScreenCenter);
    Scaled = false;

    // Components in creation order.
    Image1 = AddControl<TImage>("Image1", 16, 8, 89, 89);
    // Fits the picture to the 89 by 89 box, whatever size the resource has.
    Image1->Stretch = true;
    Image1->Picture().LoadFromResourceName("DEDICATION");

    // The box reaches down to 225 and overlaps Label2, which starts at 216; only its top edge, at
    // 212, is drawn.
    Bevel1 = AddControl<TBevel>("Bevel1", 16, 212, 377, 13);
    Bevel1->SetShape(bsTopLine);

    Label2 = AddControl<TLabel>("Label2", 8, 216, 385, 21);
    Label2->SetAutoSize(false);
    Label2->SetWordWrap(false);
    Label2->SetAlignment(taCenter);
    SetTextFont(Label2, clGray);
    Label2->SetCaption("Napsali autoři Smiralumu léta Páně dva tisíce dvacet šest");

    Bevel2 = AddControl<TBevel>("Bevel2", 16, 112, 377, 13);
    Bevel2->SetShape(bsTopLine);

    Label1 = AddControl<TLabel>("Label1", 128, 16, 265, 73);
    // The fixed 265 by 73 box makes the long caption, which has no line breaks of its own, wrap
    // beside the picture.
    Label1->SetAutoSize(false);
    Label1->SetWordWrap(true);
    Label1->SetAlignment(taCenter);
    SetTextFont(Label1, clBlack);
    Label1->SetCaption(
        "Tento programátorský hřích je věnován Jarunce, neboť vydržela být mou manželkou celých 30 let, "
        "což je při jejích necelých sedmnácti letech vcelku úctyhodný výkon.");

    KelanButton1 = AddControl<TKelanButton>("KelanButton1", 148, 144, 133, 41);
    KelanButton1->SetCaption("Tož to ja");
    KelanButton1->Font().SetName("Arial");
    KelanButton1->Font().SetHeight(-17);
    KelanButton1->Font().SetStyle({fsBold});
    KelanButton1->Font().SetColor(clYellow);
    KelanButton1->SetModalResult(mrOk);
    KelanButton1->SetTabOrder(0);
}
