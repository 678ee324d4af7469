// TSmiraForm: the borderless portrait window, the program's main window.
#pragma once

#include "controls/KelanBtn.h"
#include "forms/QuoteShuffle.h"
#include "framework/ExtCtrls.h"
#include "framework/Forms.h"
#include "framework/StdCtrls.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class TSmiraForm : public TForm {
public:
    explicit TSmiraForm(TComponent* owner);
    ~TSmiraForm() override;

    // Components, in their order of declaration.
    TImage* Image = nullptr;       // the portrait
    TLabel* Label3 = nullptr;      // link "O programu"
    TTimer* Timer2 = nullptr;      // 16-second trigger
    TImage* Image1 = nullptr;      // Image1..Image6: invisible holders of the six smile frames
    TImage* Image2 = nullptr;
    TImage* Image3 = nullptr;
    TImage* Image4 = nullptr;
    TImage* Image5 = nullptr;
    TImage* Image6 = nullptr;
    TPaintBox* PaintBox1 = nullptr;  // face area in which the smile frames are drawn
    TKelanButton* KelanButton1 = nullptr;
    TLabel* Label1 = nullptr;      // link "O smíchu"
    TTimer* Timer1 = nullptr;      // 40-millisecond animation tick

    void Timer1Timer(TObject* Sender);
    void ImageClick(TObject* Sender);
    void FormCreate(TObject* Sender);
    void FormActivate(TObject* Sender);
    void ZmenaCitatu();
    void PaintBox1Paint(TObject* Sender);
    void KelanButton1Click(TObject* Sender);
    void Label3Click(TObject* Sender);
    void Label1Click(TObject* Sender);
    void CitatPaint(float size);
    void FormPaint(TObject* Sender);
    void FormMouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    void FormMouseUp(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    void FormMouseMove(TObject* Sender, TShiftState Shift, int X, int Y);

    // State, readable by tests.
    std::uint8_t Frame() const { return FFrame; }
    bool Backward() const { return FBackward; }
    bool Smiling() const { return FSmiling; }
    bool Growing() const { return FGrowing; }
    bool Dragging() const { return FDragging; }
    std::uint16_t QuotePos() const { return FQuotePos; }
    float FontSize() const { return FFontSize; }
    const std::string& QuoteText() const { return FQuoteText; }
    const TQuoteOrder& Order() const { return FOrder; }
    TBitmap& QuoteBitmap() { return *FQuoteBitmap; }
    // The portrait, the aphorism, the button and the two links, as a screen reader reads them.
    std::vector<TAccessibleObject*> AccessibleObjects() const override;

private:
    void SmileStep();
    // The holder of smile frame 1..6.
    TImage* FrameHolder(int frame) const;

    std::uint8_t FFrame = 0;        // smile frame on show (1..6); 0 until the window is first shown
    bool FBackward = false;         // the smile runs from frame 6 back towards frame 1
    std::unique_ptr<TBitmap> FQuoteBitmap;  // off-screen quote panel, 215 × 131
    TQuoteOrder FOrder{};           // FOrder[p]: row of Quotes shown at position p of the cycle
    std::uint16_t FQuotePos = 0;    // cursor into FOrder, 0..52
    float FFontSize = 0;            // last quote font size that fitted, in points (3.0 after a change)
    std::string FQuoteText;         // text of the current quote
    bool FSmiling = false;          // a smile run is in progress
    bool FGrowing = false;          // the current quote is still growing
    bool FDragging = false;         // a mouse drag of the window is in progress
    std::int32_t FDragX = 0;        // client X of the mouse where the drag began
    std::int32_t FDragY = 0;        // client Y of the mouse where the drag began
    TAccessibleArea FQuoteAccessible{*this};  // the aphorism panel as a screen reader sees it
};

// Source and destination of the smile frame copy: 9 rows taller than a frame, so the whole frame goes.
extern TRect FrameRect;

extern TSmiraForm* SmiraForm;

// A quote font size in whole points: the nearest, an exact half going to the even neighbour.
int QuoteFontPoints(float size);
