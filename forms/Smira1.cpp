// TSmiraForm: layout, start, the two timers, the smile, dragging, the links and closing.
#include "forms/Smira1.h"

#include "controls/enhanced.h"
#include "forms/QuoteShuffle.h"
#include "forms/Smira1Quotes.h"
#include "forms/Usmevy1.h"
#include "forms/Venovan1.h"
#include "framework/Application.h"
#include "framework/DrawText.h"
#include "framework/Utf8Scan.h"
#include "framework/WinGdi.h"

#include <cmath>
#include <random>

TSmiraForm* SmiraForm = nullptr;
TRect FrameRect;

namespace {

// The quote panel's text area: what fits is drawn, the first size that does not ends the growth.
constexpr int PanelTextWidth = 214;
constexpr int PanelTextHeight = 128;
constexpr TPoint PanelPlace{207, 47};  // the panel's top-left corner on the window
constexpr float GrowthStart = 3.0f;
constexpr double GrowthFactor = 1.2;
// What a screen reader says of the portrait at rest after a calming and after a laugh.
constexpr const char* PortraitCalm = "Žena na portrétu se klidně usmívá";
constexpr const char* PortraitLaughing = "Žena na portrétu se směje";

}  // namespace

int QuoteFontPoints(float size) {
    // Half to even, whatever rounding mode someone may have left set.
    const double whole = std::floor(static_cast<double>(size));
    const double fraction = static_cast<double>(size) - whole;
    double rounded = whole;
    if (fraction > 0.5 || (fraction == 0.5 && std::fmod(whole, 2.0) != 0.0)) rounded = whole + 1;
    return static_cast<int>(rounded);
}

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
    Image->AccessibleRole = arImage;
    Image->AccessibleName = "Portrét";
    Image->SetAccessibleDescription(PortraitCalm);

    PaintBox1 = AddControl<TPaintBox>("PaintBox1", 38, 24, 100, 191);
    PaintBox1->OnClick = Handler(&TSmiraForm::ImageClick);
    PaintBox1->OnPaint = Handler(&TSmiraForm::PaintBox1Paint);

    Label3 = AddControl<TLabel>("Label3", 372, 288, 57, 14);
    Label3->SetCaption("O programu");
    Label3->Font().SetName("Arial CE");
    Label3->Font().SetHeight(-11);
    Label3->Font().SetColor(clGray);
    Label3->OnClick = Handler(&TSmiraForm::Label3Click);
    Label3->AccessibleRole = arLink;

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
    Label1->AccessibleRole = arLink;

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

    FQuoteAccessible.Facts.Role = arStaticText;
    // Each new aphorism is read out as it appears, like a status line, while the focus stays put.
    FQuoteAccessible.Facts.States.Include(asLive);
    FQuoteAccessible.Facts.Bounds = ::Bounds(PanelPlace.X, PanelPlace.Y, PanelTextWidth, PanelTextHeight);
}

std::vector<TAccessibleObject*> TSmiraForm::AccessibleObjects() const {
    // The panel is part of this form as the controls are, and as open to a reader's action.
    auto* quote = const_cast<TAccessibleArea*>(&FQuoteAccessible);
    return {Image, quote, KelanButton1, Label1, Label3};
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

    // Seeded once per window from the host's source.
    std::mt19937 engine(Application->NewSeed());
    ShuffleQuoteOrder(FOrder, [&engine](int range) { return std::uniform_int_distribution<int>(0, range - 1)(engine); });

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
    Timer1->Wake();  // on its old 40 ms grid
}

void TSmiraForm::Timer1Timer(TObject*) {
    if (FSmiling) SmileStep();
    if (FGrowing) CitatPaint(static_cast<float>(static_cast<double>(FFontSize) * GrowthFactor));
    // At rest the tick has nothing to do until the next trigger wakes it.
    if (!FSmiling && !FGrowing) Timer1->Park();
}

void TSmiraForm::SmileStep() {
    PaintBox1Paint(nullptr);
    FFrame = FBackward ? FFrame - 1 : FFrame + 1;
    if (FFrame == 7) {  // the run has ended on the laugh
        FFrame = 6;
        FBackward = true;
        FSmiling = false;
        Image->SetAccessibleDescription(PortraitLaughing);
    } else if (FFrame == 0) {  // the run has ended on the calm smile
        FFrame = 1;
        FBackward = false;
        FSmiling = false;
        Image->SetAccessibleDescription(PortraitCalm);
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
    FQuoteText = Quotes[FOrder[FQuotePos]];
    FFontSize = GrowthStart;
    if (++FQuotePos > 52) FQuotePos = 0;
    FGrowing = true;
    // Told once per aphorism, not at every step of its growth: a reader reads it out as it appears.
    FQuoteAccessible.Facts.Name = AccessibleText(FQuoteText, false);
    FQuoteAccessible.AccessibleChanged(aeNameChanged);
    FQuoteAccessible.AccessibleChanged(aeAnnounce);
}

void TSmiraForm::CitatPaint(float size) {
    // Drawn at the window's own pixels, so that the letters are as fine as the screen.
    FQuoteBitmap->SetScale(DeviceScale());
    TCanvas& panel = FQuoteBitmap->Canvas();
    if (size != 0) panel.Font().SetSize(QuoteFontPoints(size));
    const TSize extent = MultiLineTextExtent(panel, FQuoteText);
    if (size != 0) {
        if (extent.cx > PanelTextWidth || extent.cy > PanelTextHeight) {
            // The last size that fitted stays on screen, and repaints draw at it.
            FGrowing = false;
            panel.Font().SetSize(QuoteFontPoints(FFontSize));
            return;
        }
        FFontSize = size;
    }

    // With the clear pen the rectangle fills one pixel short of its corners: the panel's two right
    // columns and two bottom rows keep the silver they were made with.
    panel.Brush().Style = bsSolid;
    panel.Brush().Color = clSilver;
    panel.Rectangle(0, 0, 214, 130);
    panel.Brush().Style = bsClear;

    // Lines run down from the top (the vertical centring acts on single lines only); for text taller
    // than the panel the top lies above it, and what falls outside is cut off.
    const int top = (PanelTextHeight - extent.cy) / 2;
    const int length = static_cast<int>(utf8::CodePointCount(FQuoteText));
    constexpr unsigned format = DT_CENTER | DT_VCENTER | DT_NOPREFIX;
    // A white copy one pixel up and left of the black text gives the embossed look.
    panel.Font().SetColor(clWhite);
    TRect light{0, top, 212, 128};
    DrawTextA(panel.Handle(), FQuoteText, length, light, format);
    panel.Font().SetColor(clBlack);
    TRect dark{1, top + 1, 213, 129};
    DrawTextA(panel.Handle(), FQuoteText, length, dark, format);

    // Straight onto the window in one copy: no erase, no repaint, no flicker.
    Canvas().Draw(PanelPlace.X, PanelPlace.Y, *FQuoteBitmap);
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
