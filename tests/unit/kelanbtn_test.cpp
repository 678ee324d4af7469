// The bitmap push button: its look at several widths, the mouse state machine, dialog keys and accelerators.
#include "controls/KelanBtn.h"
#include "framework/Resources.h"
#include "platform/null/NullPlatform.h"
#include "tests/support/NullApplication.h"
#include "tests/support/TestResources.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <vector>

namespace {

// Drives a TKelanButton on a small dialog through the null platform and compares the pixels of the
// form's backing surface with the button bitmaps in the test resources. The fixture creates the
// form in SetUp but leaves showing it to the tests, so that a caption, TabStop or height can be
// set before the first paint. Mouse and key events enter through the form's input sink, and
// invalidated controls are repainted when the platform's paints are flushed. The form's click
// handler keeps a count and the modal result it saw, which the tests read afterwards.
class TButtonForm : public TForm {
public:
    explicit TButtonForm(TComponent* owner) : TForm(owner) {
        SetBorderStyle(bsDialog);
        SetClientSize(300, 100);
        // The place and size recur as plain numbers in the tests: the button covers x 20 to 196
        // and y 30 to 70 of the form.
        Button = AddControl<TKelanButton>("KelanButton1", 20, 30, 177, 41);
        Button->OnClick = [this](TObject*) {
            ++Clicks;
            // Read inside the handler, so it shows whether the button had set the result before
            // calling OnClick.
            ResultDuringClick = ModalResult();
        };
    }
    TKelanButton* Button;
    int Clicks = 0;
    // Starts at a value other than mrNone, so a handler that never ran cannot pass for one that
    // saw no result.
    TModalResult ResultDuringClick = -1;
};

struct TButtonTest : testing::Test, TNullApplication {
    TButtonTest() : TNullApplication("smiralum") {}
    TButtonForm* Form = nullptr;
    TKelanButton* Button = nullptr;
    void SetUp() override {
        App.CreateForm(Form);
        Button = Form->Button;
    }
    // Flushes as well, so the backing surface holds the finished picture before a test reads
    // pixels from it.
    void Show() {
        Form->Show();
        Platform.FlushPaints();
    }
    // The sink takes form coordinates. The helpers below add the button's corner, so Press(10, 10)
    // arrives at 30,40; tests that call the sink directly must add it themselves.
    IWindowSink& In() { return Form->Input(); }
    // Mouse positions in button coordinates.
    void Press(int x, int y, bool dbl = false) { In().PeerMouseDown(TMouseButton::mbLeft, ssLeft, {20 + x, 30 + y}, dbl); }
    // Reports the left button as held, as during a drag; Release passes no shift state because the
    // button is up by then.
    void Move(int x, int y) { In().PeerMouseMove(ssLeft, {20 + x, 30 + y}); }
    void Release(int x, int y) { In().PeerMouseUp(TMouseButton::mbLeft, 0, {20 + x, 30 + y}); }
};

TSurface ButtonBitmap(const char* name) { return TestResources().Bitmap(name); }

// A button as it comes: its name is its caption, in the program's yellow on the grey released face; Tab
// reaches it; it is neither the default nor the cancel button, so only Enter while it has the focus clicks it.
TEST_F(TButtonTest, AFreshButtonShowsItsNameOnTheGreyFaceAndTakesOnlyItsOwnEnter) {
    // Takes x 200 to 290, clear of the first button, which ends at 196.
    TKelanButton* fresh = Form->AddControl<TKelanButton>("Fresh", 200, 30, 91, 41);
    int clicks = 0;
    fresh->OnClick = [&](TObject*) { ++clicks; };
    Show();
    const TSurface released = ButtonBitmap("BUTTON2A");
    EXPECT_EQ(Form->Backing().At(200 + 2, 30 + 2), released.At(2, 2)) << "the grey released face";
    int yellow = 0;
    for (int y = 30; y < 71; ++y)
        for (int x = 200; x < 291; ++x) yellow += Form->Backing().At(x, y) == PixelOf(clYellow);
    EXPECT_GT(yellow, 40) << "the caption \"Fresh\" in yellow";

    // The first button has the focus here, so the Enter below goes to it and must leave the fresh
    // button's own counter at 0.
    ASSERT_EQ(Form->ActiveControl(), Button);
    In().PeerKeyDown(VK_RETURN, 0);
    In().PeerKeyDown(VK_ESCAPE, 0);
    EXPECT_EQ(clicks, 0) << "not the default or the cancel button";
    In().PeerKeyDown(VK_TAB, 0);
    EXPECT_EQ(Form->ActiveControl(), fresh);
    In().PeerKeyDown(VK_RETURN, 0);
    EXPECT_EQ(clicks, 1);
}

// Records what lies under the button when its painting starts.
class TProbeButton : public TKelanButton {
public:
    using TKelanButton::TKelanButton;
    // Row by row from the button's top left corner, and refilled at each paint, so it holds the
    // ground of the latest one only.
    std::vector<TPixel> Before;

protected:
    void Paint() override {
        const TSurface& s = Form()->Backing();
        Before.clear();
        for (int y = Top(); y < Top() + Height(); ++y)
            for (int x = Left(); x < Left() + Width(); ++x) Before.push_back(s.At(x, y));
        // Must come after the loop: once the base class has painted, the earlier pixels are gone.
        TKelanButton::Paint();
    }
};

TEST_F(TButtonTest, ARepaintDrawsEveryPixelOfTheButtonOverWhatWasThereWithoutErasingFirst) {
    auto* probe = Form->AddControl<TProbeButton>("Probe", 205, 30, 91, 41);
    Show();
    const TPixel mark = PixelOf(RGB(1, 2, 3));  // a colour the button never draws
    // A reference, so the marks go straight into the form's backing. They are set after Show,
    // because the first paint would cover them.
    TSurface& s = Form->Backing();
    for (TControl* c : {static_cast<TControl*>(Button), static_cast<TControl*>(probe)}) {
        for (int y = c->Top(); y < c->Top() + c->Height(); ++y)
            for (int x = c->Left(); x < c->Left() + c->Width(); ++x) s.At(x, y) = mark;
    }
    Button->Invalidate();
    probe->Invalidate();
    Platform.FlushPaints();
    // All 3731 pixels must still be marked when Paint starts; an erased background would lower the
    // count.
    EXPECT_EQ(std::count(probe->Before.begin(), probe->Before.end(), mark), 91 * 41)
        << "the button's area is not erased before it paints";
    // Counts over the whole form. Marks were put only under the two buttons, so one that remains
    // is a pixel a button failed to paint.
    int left = 0;
    for (int y = 0; y < s.Height(); ++y)
        for (int x = 0; x < s.Width(); ++x) left += s.At(x, y) == mark;
    EXPECT_EQ(left, 0) << "the button paints its whole area";
}

TEST_F(TButtonTest, FaceIsTheLeftCapAStretchedMiddleColumnAndTheRightCap) {
    Button->TabStop = false;  // no focus mark in the way
    Button->SetCaption("");
    Show();
    const TSurface released = ButtonBitmap("BUTTON2A");
    // 91 stretches the middle, 37 shows it once, 36 leaves it out, and 20 is too narrow for both
    // caps.
    for (int width : {91, 37, 36, 20}) {
        Button->SetWidth(width);
        Form->PaintRegion({0, 0, 300, 100});
        // The caps take 16 and 20 columns, 36 together, and the band fills what is left, never
        // less than nothing.
        const int band = std::max(0, width - 36);
        for (int x = 0; x < width; ++x) {
            // At width 91 the band is 55: x 0 to 15 map to themselves, 16 to 70 all show column
            // 16, and 71 to 90 show columns 17 to 36. At width 20 there is no band, so x 16 to 19
            // show columns 17 to 20 and the right cap is cut short.
            const int column = x < 16 ? x : x < 16 + band ? 16 : 17 + (x - 16 - band);
            for (int y = 0; y < 41; ++y)
                ASSERT_EQ(Form->Backing().At(20 + x, 30 + y), released.At(column, y))
                    << "width " << width << " at " << x << "," << y;
        }
    }
}

TEST_F(TButtonTest, HeightReturnsTo41AtTheNextPaintAndStyleAndStatusPickTheBitmap) {
    Button->SetCaption("");
    Button->TabStop = false;
    Button->SetHeight(60);
    Show();
    // The 60 set above lasts only until Show flushes the first paint, which puts the height back.
    EXPECT_EQ(Button->Height(), 41);
    const std::pair<TButtonState, TButtonStyle> looks[] = {
        {bsOff, bsOnGray}, {bsOn, bsOnGray}, {bsOff, bsOnWhite}, {bsOn, bsOnWhite}};
    // Same order as the looks above, since both arrays are read with one index.
    const char* names[] = {"BUTTON2A", "BUTTON2B", "BUTTON1A", "BUTTON1B"};
    for (int i = 0; i < 4; ++i) {
        Button->SetStatus(looks[i].first);
        Button->SetStyle(looks[i].second);
        Platform.FlushPaints();
        // Column 10 lies in the left cap, which is drawn unstretched, so the bitmap's own
        // coordinates apply.
        EXPECT_EQ(Form->Backing().At(20 + 10, 30 + 20), ButtonBitmap(names[i]).At(10, 20)) << names[i];
    }
}

TEST_F(TButtonTest, FocusMarkAndCaptionMoveFivePixelsWhenPressed) {
    Button->SetCaption("OK");
    Show();
    ASSERT_TRUE(Button->HasFocusMark());
    // The smallest rectangle around the pure yellow pixels, with right and bottom exclusive: a
    // single pixel at x,y gives x,y,x+1,y+1.
    auto yellowBounds = [&] {
        TRect r;
        for (int y = 30; y < 71; ++y)
            for (int x = 20; x < 197; ++x)
                if (ColorOf(Form->Backing().At(x, y)) == clYellow) r = r.Union({x, y, x + 1, y + 1});
        return r;
    };
    const int w = 177;
    const TRect up = yellowBounds();
    // Sample points of the focus mark, in button coordinates plus the 20,30 corner. The pressed
    // checks below use the same points moved by 5: w - 16 becomes w - 11, row 4 becomes 9, and 41
    // - 17 becomes 41 - 12.
    EXPECT_EQ(ColorOf(Form->Backing().At(20 + w - 16, 30 + 4)), clGray);
    EXPECT_EQ(ColorOf(Form->Backing().At(20 + 8, 30 + 4)), clGray);
    EXPECT_EQ(ColorOf(Form->Backing().At(20 + 7, 30 + 41 - 17)), clGray);
    EXPECT_NE(ColorOf(Form->Backing().At(20 + 7, 30 + 41 - 16)), clGray) << "the line's end point is not drawn";

    // No release follows, so the flush paints the pressed look.
    Press(50, 20);
    Platform.FlushPaints();
    const TRect down = yellowBounds();
    EXPECT_EQ(down, up.Offset(5, 5));
    EXPECT_EQ(ColorOf(Form->Backing().At(20 + w - 11, 30 + 9)), clGray);
    EXPECT_EQ(ColorOf(Form->Backing().At(20 + 12, 30 + 41 - 12)), clGray);
}

TEST_F(TButtonTest, MouseStateMachine) {
    Show();
    struct Step {
        // The enumerators share their names with the fixture's helpers; Step:: picks the
        // enumerator and the bare name calls the helper.
        enum { Press, Move, Release } Kind;
        int X, Y;
        TButtonState Look;
        bool Tracking;
        int Clicks;
    };
    // One running sequence: each row starts from the state the row before left, and Clicks is the
    // total so far. While the press lasts, the look follows the pointer in and out but tracking
    // stays on; only the release ends it.
    const Step steps[] = {
        {Step::Press, 10, 10, bsOn, true, 0},
        {Step::Move, 178, 10, bsOff, true, 0},   // one beyond Width: outside
        {Step::Move, 177, 41, bsOn, true, 0},    // X = Width, Y = Height: still inside
        {Step::Move, -1, 10, bsOff, true, 0},
        {Step::Move, 0, 0, bsOn, true, 0},
        {Step::Release, 177, 41, bsOff, false, 1},  // released at the inclusive edge: a click
        {Step::Press, 10, 10, bsOn, true, 1},
        {Step::Release, -1, 10, bsOff, false, 1},   // released outside: no click
        {Step::Press, 10, 10, bsOn, true, 1},
        {Step::Release, 10, 42, bsOff, false, 1},   // Y = Height + 1: outside
    };
    for (const Step& s : steps) {
        if (s.Kind == Step::Press) Press(s.X, s.Y);
        else if (s.Kind == Step::Move) Move(s.X, s.Y);
        else Release(s.X, s.Y);
        EXPECT_EQ(Button->Status(), s.Look) << s.X << "," << s.Y;
        EXPECT_EQ(Button->Tracking(), s.Tracking) << s.X << "," << s.Y;
        EXPECT_EQ(Form->Clicks, s.Clicks) << s.X << "," << s.Y;
    }
}

TEST_F(TButtonTest, DoubleClickClicksTwiceAndSetStatusEndsTracking) {
    Show();
    Press(10, 10);
    Release(10, 10);
    // The press flagged as a double click starts a press like any other, so its release clicks
    // again.
    Press(10, 10, true);
    Release(10, 10);
    EXPECT_EQ(Form->Clicks, 2);

    Press(10, 10);
    // Setting the status from code in the middle of a press drops the press, so the release below
    // neither clicks nor restores bsOff.
    Button->SetStatus(bsOn);
    EXPECT_FALSE(Button->Tracking());
    Release(10, 10);
    EXPECT_EQ(Form->Clicks, 2);
    EXPECT_EQ(Button->Status(), bsOn) << "a release after tracking ended changes nothing";
}

TEST_F(TButtonTest, MouseTakenAwayMidPressDropsThePressWithoutAClick) {
    Show();
    Press(10, 10);
    // Stands for the system taking the mouse away while the button is down.
    In().PeerCaptureLost();
    EXPECT_EQ(Button->Status(), bsOff);
    EXPECT_FALSE(Button->Tracking());
    Release(10, 10);
    EXPECT_EQ(Form->Clicks, 0) << "the release after the loss belongs to no press";
    Press(10, 10);
    Release(10, 10);
    EXPECT_EQ(Form->Clicks, 1) << "the next press and release click as usual";
}

TEST_F(TButtonTest, RightPressFocusesWithoutPressing) {
    // Keeps the focus off the button when the form is shown, so the focus seen later can only come
    // from the right press.
    Button->TabStop = false;
    Show();
    ASSERT_FALSE(Button->HasFocusMark());
    // Sent directly, because Press only sends the left button; 30,40 is 10,10 inside the button.
    In().PeerMouseDown(TMouseButton::mbRight, ssRight, {30, 40}, false);
    EXPECT_TRUE(Button->Focused());
    EXPECT_TRUE(Button->HasFocusMark());
    EXPECT_EQ(Button->Status(), bsOff);
    In().PeerMouseUp(TMouseButton::mbRight, 0, {30, 40});
    EXPECT_EQ(Form->Clicks, 0);
}

TEST_F(TButtonTest, ClickSetsTheFormsModalResultBeforeOnClick) {
    Show();
    // A value other than mrNone, so reading mrNone in the handler proves that the click overwrote
    // it.
    Form->SetModalResult(7);
    Press(5, 5);
    Release(5, 5);
    EXPECT_EQ(Form->ResultDuringClick, mrNone) << "a button without a modal result sets 0";
    Button->SetModalResult(mrOk);
    // Clicks without the mouse, through the command notification, which carries its code in the
    // high word of the first parameter.
    Button->Perform(CN_COMMAND, BN_CLICKED << 16, 0);
    EXPECT_EQ(Form->ResultDuringClick, mrOk);
    EXPECT_EQ(Form->Clicks, 2);
}

TEST(TButtonKeys, DialogKeys) {
    struct Case {
        const char* What;
        bool Focused, Default, Cancel, Enabled;
        std::uint16_t Key;
        TShiftState Shift;
        bool Clicks;
    };
    const Case cases[] = {
        {"Enter on the focused button", true, false, false, true, VK_RETURN, 0, true},
        {"Enter with Shift", true, false, false, true, VK_RETURN, ssShift, false},
        {"Enter with Ctrl", true, false, false, true, VK_RETURN, ssCtrl, false},
        {"Enter with Alt", true, false, false, true, VK_RETURN, ssAlt, false},
        {"Enter on an unfocused default button", false, true, false, true, VK_RETURN, 0, true},
        {"Enter on an unfocused plain button", false, false, false, true, VK_RETURN, 0, false},
        {"Escape without Cancel", true, false, false, true, VK_ESCAPE, 0, false},
        {"Escape with Cancel", false, false, true, true, VK_ESCAPE, 0, true},
        {"Enter on a disabled button", true, true, false, false, VK_RETURN, 0, false},
        {"Space", true, false, false, true, VK_SPACE, 0, false},
    };
    for (const Case& c : cases) {
        // A new application for each row, so focus, flags and click counts do not carry over to
        // the next.
        TNullApplication program("smiralum");
        TApplication& app = program.App;
        TButtonForm* form;
        app.CreateForm(form);
        TKelanButton* b = form->Button;
        // Stands in for focusing: the form's only control receives the focus on Show if it is a
        // tab stop, so this must be set first.
        b->TabStop = c.Focused;
        b->SetDefault(c.Default);
        b->SetCancel(c.Cancel);
        form->Show();
        // Disabled only after Show, so that the button could take the focus while it was still
        // enabled.
        b->SetEnabled(c.Enabled);
        form->Input().PeerKeyDown(c.Key, c.Shift);
        EXPECT_EQ(form->Clicks, c.Clicks ? 1 : 0) << c.What;
    }
}

TEST_F(TButtonTest, AcceleratorClicksWithAltOrPlainly) {
    Button->SetCaption("&Beru");
    Show();
    // The second argument is Alt and the third marks a repeat. Both cases of the letter click,
    // with or without Alt, while e does nothing because only the character after the ampersand
    // counts; hence 2.
    In().PeerChar(U'b', false, false);
    In().PeerChar(U'B', true, false);
    In().PeerChar(U'e', true, false);
    EXPECT_EQ(Form->Clicks, 2);
    In().PeerChar(U'b', true, true);
    In().PeerChar(U'b', false, true);
    EXPECT_EQ(Form->Clicks, 2) << "a held accelerator presses its button once";
    In().PeerChar(0x02, false, false);
    EXPECT_EQ(Form->Clicks, 2) << "Ctrl+B's control character is no accelerator";
    Button->SetEnabled(false);
    In().PeerChar(U'b', true, false);
    EXPECT_EQ(Form->Clicks, 2) << "a disabled button cannot take the focus, so its accelerator is dead";
}

// The caption's yellow pixels, by row, as the columns they take.
std::map<int, std::set<int>> CaptionInk(const TSurface& s) {
    // Rows without yellow get no entry, so the map's size is the number of inked rows and its
    // first and last entries are the top and bottom ones.
    std::map<int, std::set<int>> ink;
    for (int y = 30; y < 71; ++y)
        for (int x = 20; x < 197; ++x)
            if (ColorOf(s.At(x, y)) == clYellow) ink[y].insert(x);
    return ink;
}

TEST_F(TButtonTest, AnAmpersandIsNotDrawnButUnderlinesTheNextCharacterAndTwoDrawOne) {
    // Box font at 17 pixels, bold: each character advances 9 pixels.
    Button->SetCaption("Beru");
    Show();
    const auto plain = CaptionInk(Form->Backing());
    ASSERT_FALSE(plain.empty());
    const int left = *plain.begin()->second.begin();
    // From first to last ink is 35 columns, one less than four advances, because the last column
    // of the final advance stays blank.
    EXPECT_EQ(*plain.begin()->second.rbegin() - left + 1, 4 * 9 - 1);

    Button->SetCaption("&Beru");
    Platform.FlushPaints();
    auto prefixed = CaptionInk(Form->Backing());
    ASSERT_EQ(prefixed.size(), plain.size() + 1) << "one more row: the underline";
    // A copy, since the row is erased from the map below.
    const auto underline = *prefixed.rbegin();
    EXPECT_GT(underline.first, plain.rbegin()->first);
    // Nine columns, the full advance of one character, including the blank column after the
    // letter.
    EXPECT_EQ(underline.second, (std::set<int>{left, left + 1, left + 2, left + 3, left + 4, left + 5, left + 6,
                                               left + 7, left + 8}))
        << "under the B alone";
    prefixed.erase(underline.first);
    EXPECT_EQ(prefixed, plain) << "the letters stand where they stand without the ampersand";

    Button->SetCaption("&&Beru");
    Platform.FlushPaints();
    const auto doubled = CaptionInk(Form->Backing());
    EXPECT_EQ(doubled.size(), plain.size()) << "no underline";
    const std::set<int>& row = doubled.begin()->second;
    // Measured from the row's own first ink, as the longer caption need not start at the same
    // column: five advances less the blank last column make 44.
    EXPECT_EQ(*row.rbegin() - *row.begin() + 1, 5 * 9 - 1) << "one ampersand and four letters";
}

TEST_F(TButtonTest, DisabledButtonDrawsItsCaptionInSilver) {
    Button->SetCaption("OK");
    Show();
    // Disabled after the first paint, so the flush must replace a caption already drawn in yellow.
    Button->SetEnabled(false);
    Platform.FlushPaints();
    int silver = 0, yellow = 0;
    for (int y = 30; y < 71; ++y)
        for (int x = 20; x < 197; ++x) {
            silver += ColorOf(Form->Backing().At(x, y)) == clSilver;
            yellow += ColorOf(Form->Backing().At(x, y)) == clYellow;
        }
    EXPECT_GT(silver, 0);
    EXPECT_EQ(yellow, 0);
}

}  // namespace
