// TUsmevy: the jokes dialog's layout and the dog that runs across it from right to left.
#include "forms/Usmevy1.h"

#include "framework/Application.h"
#include "framework/Resources.h"

#include <string_view>

TUsmevy* Usmevy = nullptr;
bool Image1Next = false;

TUsmevy::TUsmevy(TComponent* owner) : TForm(owner) {
    SetName("Usmevy");
    SetBorderStyle(bsDialog);
    SetCaption(" S úsměvem jde skutečně všechno mnohem líp...");
    SetClientSize(502, 346);
    SetColor(clSilver);
    Font().SetName("Arial CE");
    Font().SetHeight(-13);
    Font().SetColor(clWindowText);
    SetIconResource("TITLEICON");
    SetPosition(poScreenCenter);
    Scaled = false;
    OnActivate = Handler(&TUsmevy::FormActivate);
    OnDeactivate = Handler(&TUsmevy::FormDeactivate);

    // Components in creation order. The dog starts with only its leftmost 10 columns inside the dialog;
    // its frame number lies far past the six frames until the first paint with a sheet brings it back.
    AnimatedBitmap1 = AddControl<TAnimatedBitmap>("AnimatedBitmap1", 492, 24, 65, 57);
    AnimatedBitmap1->SetActivePicture(24094);
    AnimatedBitmap1->SetColumns(6);
    AnimatedBitmap1->SetInterval(100);
    AnimatedBitmap1->SetReversePlay(false);
    AnimatedBitmap1->SetRows(1);

    Image1 = AddControl<TImage>("Image1", 88, 8, 105, 41);
    Image1->SetVisible(false);
    Image1->Picture().LoadFromResourceName("DOGHEADLESS");

    Image2 = AddControl<TImage>("Image2", 88, 48, 105, 41);
    Image2->SetVisible(false);
    Image2->Picture().LoadFromResourceName("DOG");

    KelanButton1 = AddControl<TKelanButton>("KelanButton1", 380, 300, 117, 41);
    KelanButton1->SetCaption("Už dost !");
    KelanButton1->Font().SetName("Arial");
    KelanButton1->Font().SetHeight(-17);
    KelanButton1->Font().SetStyle({fsBold});
    KelanButton1->Font().SetColor(clYellow);
    KelanButton1->SetModalResult(mrOk);
    KelanButton1->SetTabOrder(0);

    Memo1 = AddControl<TMemo>("Memo1", 16, 88, 473, 201);
    Memo1->SetColor(clWhite);
    Memo1->Font().SetName("Arial CE");
    Memo1->Font().SetHeight(-13);
    Memo1->Font().SetStyle({});
    Memo1->Font().SetColor(clBlack);
    Memo1->SetReadOnly(true);
    Memo1->SetScrollBars(ssVertical);
    Memo1->SetWordWrap(false);
    Memo1->SetTabOrder(1);
    Memo1->AccessibleName = "Vtipy";
    const std::span<const std::uint8_t> jokes = Application->Resources().Load("TEXT", "JOKES");
    Memo1->SetLines(TMemo::SplitLines(std::string_view(reinterpret_cast<const char*>(jokes.data()), jokes.size())));

    Timer1 = AddComponent<TTimer>("Timer1");
    Timer1->SetEnabled(false);
    Timer1->SetInterval(100);
    Timer1->OnTimer = Handler(&TUsmevy::Timer1Timer);
}

void TUsmevy::FormActivate(TObject*) {
    Timer1->SetEnabled(true);
    // Every opening starts with the whole dog, wherever the last one left it.
    AnimatedBitmap1->SetBitmap(Image2->Picture().Bitmap());
    Image1Next = true;
}

void TUsmevy::FormDeactivate(TObject*) { Timer1->SetEnabled(false); }

void TUsmevy::Timer1Timer(TObject*) {
    AnimatedBitmap1->SetLeft(AnimatedBitmap1->Left() - 15);
    if (AnimatedBitmap1->Left() >= -AnimatedBitmap1->Width()) return;
    // Wholly past the left edge: back in beyond the right edge, which is the outer width (borders
    // included), so the dog comes in a few pixels later than the client area alone would have it.
    AnimatedBitmap1->SetLeft(Width());
    AnimatedBitmap1->SetBitmap(Image1Next ? Image1->Picture().Bitmap() : Image2->Picture().Bitmap());
    Image1Next = !Image1Next;
}
