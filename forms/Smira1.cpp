// TSmiraForm: layout, start, the two timers, the smile, dragging, the links and closing.
#include "forms/Smira1.h"

#include "forms/Usmevy1.h"
#include "forms/Venovan1.h"

#include <chrono>
#include <random>

TSmiraForm* SmiraForm = nullptr;
TRect FrameRect;

TSmiraForm::TSmiraForm(TComponent* owner) : TForm(owner) {
    SetName("SmiraForm");
    SetBorderStyle(bsNone);
    SetClientSize(434, 306);
    SetPosition(poScreenCenter);
    SetColor(clSilver);
    Font().SetName("Arial CE");
    Font().SetHeight(-13);
    Font().SetColor(clWindowText);
    Font().SetCharset(DEFAULT_CHARSET);
    Scaled = false;
    OnCreate = Handler(&TSmiraForm::FormCreate);
    OnActivate = Handler(&TSmiraForm::FormActivate);
    OnPaint = Handler(&TSmiraForm::FormPaint);
    OnMouseDown = Handler(&TSmiraForm::FormMouseDown);
    OnMouseMove = Handler(&TSmiraForm::FormMouseMove);
    OnMouseUp = Handler(&TSmiraForm::FormMouseUp);

    // Components in creation order: of the graphic controls a later one paints over an earlier one.
    Image = AddControl<TImage>("Image", 1, 1, 197, 305);
    Image->Picture().LoadFromResourceName("PORTRAIT");
    Image->OnClick = Handler(&TSmiraForm::ImageClick);

    PaintBox1 = AddControl<TPaintBox>("PaintBox1", 38, 24, 100, 191);
    PaintBox1->OnClick = Handler(&TSmiraForm::ImageClick);
    PaintBox1->OnPaint = Handler(&TSmiraForm::PaintBox1Paint);

    Label3 = AddControl<TLabel>("Label3", 372, 288, 57, 14);
    Label3->SetCaption("O programu");
    Label3->Font().SetName("Arial CE");
    Label3->Font().SetHeight(-11);
    Label3->Font().SetColor(clGray);
    Label3->OnClick = Handler(&TSmiraForm::Label3Click);

    TImage** holders[] = {&Image1, &Image2, &Image3, &Image4, &Image5, &Image6};
    for (int frame = 1; frame <= 6; ++frame) {
        const std::string n = std::to_string(frame);
        TImage* holder = AddControl<TImage>(("Image" + n).c_str(), 432, -14, 100, 191);
        holder->SetVisible(false);
        holder->Picture().LoadFromResourceName("SMILE" + n);
        *holders[frame - 1] = holder;
    }

    Label1 = AddControl<TLabel>("Label1", 208, 288, 45, 14);
    Label1->SetAlignment(taRightJustify);
    Label1->SetCaption("O smíchu");
    Label1->Font().SetName("Arial CE");
    Label1->Font().SetHeight(-11);
    Label1->Font().SetColor(clGray);
    Label1->OnClick = Handler(&TSmiraForm::Label1Click);

    KelanButton1 = AddControl<TKelanButton>("KelanButton1", 228, 212, 177, 41);
    KelanButton1->SetCaption("Beru na vědomí");
    KelanButton1->Font().SetName("Arial CE");
    KelanButton1->Font().SetHeight(-17);
    KelanButton1->Font().SetStyle({fsBold});
    KelanButton1->Font().SetColor(clYellow);
    KelanButton1->SetTabOrder(0);
    KelanButton1->OnClick = Handler(&TSmiraForm::KelanButton1Click);

    Timer1 = AddComponent<TTimer>("Timer1");
    Timer1->SetEnabled(false);
    Timer1->SetInterval(40);
    Timer1->OnTimer = Handler(&TSmiraForm::Timer1Timer);

    Timer2 = AddComponent<TTimer>("Timer2");
    Timer2->SetEnabled(false);
    Timer2->SetInterval(16000);
    Timer2->OnTimer = Handler(&TSmiraForm::ImageClick);
}

TSmiraForm::~TSmiraForm() = default;

void TSmiraForm::FormCreate(TObject*) {
    FrameRect = {0, 0, 100, 200};

    FQuoteBitmap = std::make_unique<TBitmap>();
    TCanvas& panel = FQuoteBitmap->Canvas();
    panel.Brush().Color = clSilver;  // before the size, so the new pixels are silver
    panel.Pen().Style = psClear;
    FQuoteBitmap->SetHeight(131);
    FQuoteBitmap->SetWidth(215);
    panel.Font().SetName("ARIAL CE");
    panel.Font().SetSize(4);
    panel.Font().SetStyle({fsBold});

    // Aphorism 0 always opens the cycle; the others are mixed by 200 random exchanges.
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    std::mt19937 random(static_cast<std::uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(now).count()));
    std::uniform_int_distribution<int> position(0, 51);
    for (int p = 0; p < 53; ++p) FOrder[p] = static_cast<std::uint8_t>(p);
    for (int i = 0; i < 200; ++i) {
        const int a = position(random) + 1;
        const int b = position(random) + 1;
        std::swap(FOrder[a], FOrder[b]);
    }

    // Both cover their whole rectangle: the window's background is never erased under them.
    PaintBox1->ControlStyle().Include(csOpaque);
    Image->ControlStyle().Include(csOpaque);
    FSmiling = false;
    FGrowing = false;
}

void TSmiraForm::FormActivate(TObject*) {
    Timer1->SetEnabled(true);
    Timer2->SetEnabled(true);
    FFrame = 1;
    FQuotePos = 0;
    ImageClick(this);
}

void TSmiraForm::ImageClick(TObject*) {
    FSmiling = true;
    // Off and on again: the 16-second count starts afresh from now.
    Timer2->SetEnabled(false);
    Timer2->SetEnabled(true);
    ZmenaCitatu();
}

void TSmiraForm::Timer1Timer(TObject*) {
    if (FSmiling) SmileStep();
    if (FGrowing) CitatPaint(static_cast<float>(static_cast<double>(FFontSize) * 1.2));
}

void TSmiraForm::SmileStep() {
    PaintBox1Paint(nullptr);
    FFrame = FBackward ? FFrame - 1 : FFrame + 1;
    if (FFrame == 7) {  // the run has ended on the laugh
        FFrame = 6;
        FBackward = true;
        FSmiling = false;
    } else if (FFrame == 0) {  // the run has ended on the calm smile
        FFrame = 1;
        FBackward = false;
        FSmiling = false;
    }
}

TImage* TSmiraForm::FrameHolder(int frame) const {
    TImage* const holders[] = {Image1, Image2, Image3, Image4, Image5, Image6};
    return holders[frame - 1];
}

void TSmiraForm::PaintBox1Paint(TObject*) {
    if (FFrame < 1 || FFrame > 6) return;  // 0 before the window is first shown: the portrait itself shows
    TBitmap& frame = FrameHolder(FFrame)->Picture().Bitmap();
    PaintBox1->Canvas().CopyRect(FrameRect, frame.Canvas(), FrameRect);
}

void TSmiraForm::ZmenaCitatu() {
    // The aphorisms are not built in yet: the cursor moves on and the panel stays plain silver.
    FQuoteText.clear();
    FFontSize = 3.0f;
    if (++FQuotePos > 52) FQuotePos = 0;
    FGrowing = true;
}

void TSmiraForm::CitatPaint(float size) {
    // Without a text nothing can grow; the panel is drawn plain.
    if (size != 0) FGrowing = false;
    TCanvas& panel = FQuoteBitmap->Canvas();
    panel.Brush().Style = bsSolid;
    panel.Brush().Color = clSilver;
    panel.Rectangle(0, 0, 214, 130);
    Canvas().Draw(207, 47, *FQuoteBitmap);
}

void TSmiraForm::FormPaint(TObject*) { CitatPaint(0); }

void TSmiraForm::FormMouseDown(TObject*, TMouseButton, TShiftState, int X, int Y) {
    FDragX = X;
    FDragY = Y;
    FDragging = true;
}

void TSmiraForm::FormMouseMove(TObject*, TShiftState, int X, int Y) {
    if (!FDragging) return;
    SetLeft(Left() + X - FDragX);
    SetTop(Top() + Y - FDragY);
}

void TSmiraForm::FormMouseUp(TObject*, TMouseButton, TShiftState, int, int) { FDragging = false; }

void TSmiraForm::KelanButton1Click(TObject*) { Close(); }

void TSmiraForm::Label3Click(TObject*) { Venovani->ShowModal(); }

void TSmiraForm::Label1Click(TObject*) { Usmevy->ShowModal(); }
