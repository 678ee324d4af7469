// Controls inside windowed controls, and windowed controls with native child windows, on the screenless backend.
#include "controls/KelanBtn.h"
#include "framework/ExtCtrls.h"
#include "framework/Forms.h"
#include "framework/Memo.h"
#include "framework/StdCtrls.h"
#include "platform/null/NullPlatform.h"
#include "tests/support/NullApplication.h"
#include "tests/support/TestResources.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The fills differ from each other, from the white form and from the red box, so a pixel's colour
// tells which control painted it.
constexpr TColor clBlue = RGB(0, 0, 255);
constexpr TColor clGreen = RGB(0, 128, 0);

// App and Platform in the tests are members inherited from TNullApplication. The test framework
// builds a new fixture for each test, so forms and windows do not carry over between them.
struct TChildWindowsTest : testing::Test, TNullApplication {
    TChildWindowsTest() : TNullApplication("/opt/bin/smiralum") {}
};

// A coloured windowed control; its own children draw inside it.
class TPanelProbe : public TCustomControl {
public:
    // Being a tab stop is the default here; probes that serve only as containers switch it off
    // again.
    explicit TPanelProbe(TComponent* owner) : TCustomControl(owner) { TabStop = true; }
};

// A form with a windowed panel that holds a graphic box (partly outside the panel, partly under an
// inner windowed control) and two focusable controls of its own, between two focusable ones on the form.
class TNestedForm : public TForm {
public:
    // In form coordinates the panel covers x 20 to 119 and y 20 to 79. The box starts at (80, 50)
    // and would reach (139, 109) without clipping, Inner covers (90, 55) to (109, 64), and Second
    // starts at (25, 25). The pixel and hit tables in the test rest on these numbers.
    explicit TNestedForm(TComponent* owner) : TForm(owner) {
        SetBorderStyle(bsNone);
        SetClientSize(200, 120);
        SetColor(clWhite);
        First = AddControl<TPanelProbe>("First", 0, 0, 10, 10);
        Panel = AddControl<TPanelProbe>("Panel", 20, 20, 100, 60);
        Panel->SetColor(clBlue);
        Panel->TabStop = false;
        Last = AddControl<TPanelProbe>("Last", 180, 0, 10, 10);
        Box = Nest<TPaintBox>("Box", 60, 30, 60, 60);
        Box->OnPaint = [this](TObject*) {
            Box->Canvas().Brush().Color = clRed;
            Box->Canvas().FillRect(Box->ClientRect());
        };
        Box->OnClick = [this](TObject*) { Log.push_back("box click"); };
        Inner = Nest<TPanelProbe>("Inner", 70, 35, 20, 10);
        Inner->SetColor(clGreen);
        Second = Nest<TPanelProbe>("Second", 5, 5, 10, 10);
        Second->SetTabOrder(0);  // first inside the panel, though created last
    }
    template <typename T>
    T* Nest(const char* name, int left, int top, int width, int height) {
        // The control is added to the form first and then moved into the panel, after which the
        // same left and top count from the panel's corner. Panel must therefore exist before the
        // first call.
        T* c = AddControl<T>(name, left, top, width, height);
        c->SetParent(Panel);
        return c;
    }
    TPanelProbe* First;
    TPanelProbe* Panel;
    TPanelProbe* Last;
    TPaintBox* Box;
    TPanelProbe* Inner;
    TPanelProbe* Second;
    std::vector<std::string> Log;
};

TEST_F(TChildWindowsTest, ControlsInsideAWindowedControlPaintHitTestAndTabInOrder) {
    TNestedForm* form;
    App.CreateForm(form);
    form->Show();
    Platform.FlushPaints();
    // A reference, so the drawing done later in the test shows through it without fetching the
    // surface again.
    const TSurface& s = form->Backing();

    // Painting: the box is clipped to the panel and stays out of the inner windowed control.
    struct Pixel {
        int X, Y;
        TColor Expected;
        const char* What;
    };
    // Points are form coordinates, chosen at edges: (119, 79) is the last pixel of the panel and
    // (120, 79) the first one to its right, although the box's own rectangle covers both.
    const Pixel pixels[] = {
        {19, 19, clWhite, "form outside the panel"},
        {20, 20, clBlue, "panel's own surface"},
        {80, 50, clRed, "box inside the panel"},
        {119, 79, clRed, "box at the panel's last pixel"},
        {120, 79, clWhite, "box beyond the panel's right edge"},
        {130, 90, clWhite, "box below and right of the panel"},
        {95, 60, clGreen, "inner windowed control above the box"},
        {90, 55, clGreen, "inner control's top-left pixel"},
        {110, 55, clRed, "box right of the inner control"},
    };
    for (const Pixel& p : pixels) EXPECT_EQ(ColorOf(s.At(p.X, p.Y)), p.Expected) << p.What;

    // Drawing from outside a repaint follows the same clip.
    form->Box->Canvas().Brush().Color = clBlack;
    // Far larger than the box on all sides, so only clipping keeps the black off the panel, Inner
    // and the form.
    form->Box->Canvas().FillRect({-100, -100, 200, 200});
    EXPECT_EQ(ColorOf(s.At(80, 50)), clBlack);
    EXPECT_EQ(ColorOf(s.At(95, 60)), clGreen);
    EXPECT_EQ(ColorOf(s.At(120, 79)), clWhite);
    EXPECT_EQ(ColorOf(s.At(79, 49)), clBlue) << "the box's canvas starts at its own top-left";

    // Hit testing finds the innermost control.
    struct Hit {
        TPoint Pos;
        TControl* Expected;
    };
    // (125, 85) lies within the box's rectangle but outside the panel, so the form itself is hit.
    const Hit hits[] = {
        {{21, 21}, form->Panel}, {{80, 50}, form->Box},   {{95, 60}, form->Inner},
        {{26, 26}, form->Second}, {{125, 85}, form},       {{5, 5}, form->First},
    };
    for (const Hit& h : hits)
        EXPECT_EQ(form->ControlAtPos(h.Pos), h.Expected) << h.Pos.X << "," << h.Pos.Y;
    form->Inner->SetEnabled(false);
    // The result is neither the box beneath nor the panel around it: a disabled windowed control
    // still covers what lies under it.
    EXPECT_EQ(form->ControlAtPos({95, 60}), nullptr) << "a disabled window swallows the mouse";
    form->Inner->SetEnabled(true);
    // Press and release are given in form coordinates, both within the visible part of the box and
    // below Inner, which ends at y 64. Together they must make exactly one click.
    form->Input().PeerMouseDown(TMouseButton::mbLeft, ssLeft, {100, 70}, false);
    form->Input().PeerMouseUp(TMouseButton::mbLeft, 0, {101, 71});
    EXPECT_EQ(form->Log, (std::vector<std::string>{"box click"})) << "mouse positions are local to the box";

    // Tab order runs through the panel's own controls in their tab order.
    EXPECT_EQ(form->ActiveControl(), form->First);
    std::vector<std::string> order;
    // Four steps go once round. Panel is passed over because it is no tab stop, yet its children
    // take its place between First and Last.
    for (int i = 0; i < 4; ++i) {
        form->Input().PeerKeyDown(VK_TAB, 0);
        order.push_back(form->ActiveControl()->Name());
    }
    EXPECT_EQ(order, (std::vector<std::string>{"Second", "Inner", "Last", "First"}));
    // Going backwards from First wraps round to Last.
    form->Input().PeerKeyDown(VK_TAB, ssShift);
    EXPECT_EQ(form->ActiveControl(), form->Last);
    // With the panel hidden only First and Last remain, so two presses lead from Last to First and
    // back to Last.
    form->Panel->SetVisible(false);
    form->Input().PeerKeyDown(VK_TAB, 0);
    form->Input().PeerKeyDown(VK_TAB, 0);
    EXPECT_EQ(form->ActiveControl(), form->Last) << "controls inside a hidden panel take no focus";
}

// The jokes dialog's pair: a button first in the tab order, and a memo with a native text view.
class TMemoForm : public TForm {
public:
    // The memo sits inside Holder instead of directly on the form, so its native view's position
    // has to add up two offsets: 10 + 6 = 16 across and 20 + 8 = 28 down.
    explicit TMemoForm(TComponent* owner) : TForm(owner) {
        SetBorderStyle(bsDialog);
        SetClientSize(300, 200);
        Button = AddControl<TKelanButton>("Button", 180, 150, 117, 41);
        Button->SetModalResult(mrOk);
        Button->SetTabOrder(0);
        Holder = AddControl<TPanelProbe>("Holder", 10, 20, 200, 120);
        Holder->TabStop = false;
        Memo = AddControl<TMemo>("Memo", 6, 8, 150, 100);
        Memo->SetParent(Holder);
        Memo->Font().SetName("Arial CE");
        // The height is set as a negative number, while the native view is expected to receive it
        // as 13.
        Memo->Font().SetHeight(-13);
        Memo->SetReadOnly(true);
        Memo->SetScrollBars(ssVertical);
        Memo->SetWordWrap(false);
        // An empty line and accented letters are included so that the handover to the view is
        // tested with both.
        Memo->SetLines({"První řádek", "", "Třetí"});
    }
    TKelanButton* Button;
    TPanelProbe* Holder;
    TMemo* Memo;
};

// Works only for a form shown on the null platform, with its memo in place: the cast relies on the
// peer's type, and any number of native children other than one throws. Tests call it again after
// each step or keep the reference only while the view exists.
TNullTextView& ViewOf(TForm& form) {
    auto& window = *static_cast<TNullWindowPeer*>(form.Peer());
    if (window.Children().size() != 1) throw std::logic_error("expected one native child");
    return *window.Children().front();
}

TEST_F(TChildWindowsTest, AMemoGetsOneNativeViewThatFollowsItsControl) {
    TMemoForm* form;
    App.CreateForm(form);
    // Font, lines and flags were all set in the constructor, before any view existed, so the
    // checks after Show prove that the control keeps them and passes them on when the view is
    // created.
    EXPECT_EQ(form->Memo->NativePeer(), nullptr) << "no native view before the form has a window";
    form->Show();
    auto& window = *static_cast<TNullWindowPeer*>(form->Peer());
    ASSERT_EQ(window.Children().size(), 1u) << "the button draws itself and gets no native window";
    TNullTextView& view = *window.Children().front();
    EXPECT_EQ(view.Bounds, (TRect{16, 28, 166, 128})) << "in the window's client coordinates";
    EXPECT_TRUE(view.Visible);
    EXPECT_TRUE(view.Enabled);
    EXPECT_EQ(view.Font, (TFontSpec{"Arial CE", 13, false, false}));
    EXPECT_EQ(view.TextColor, clBlack);
    EXPECT_EQ(view.Color, clWhite);
    EXPECT_TRUE(view.ReadOnly);
    EXPECT_EQ(view.ScrollBars, ssVertical);
    EXPECT_FALSE(view.WordWrap);
    EXPECT_EQ(view.Lines, (std::vector<std::string>{"První řádek", "", "Třetí"}));
    // Counts how often the text was sent, which comparing the lines alone would not reveal.
    EXPECT_EQ(view.LineHandovers, 1) << "the text is handed over once";

    // Only Holder moves, by 20, so the view's left goes from 16 to 36 and its right from 166 to
    // 186, while the vertical bounds stay.
    form->Holder->SetLeft(30);
    EXPECT_EQ(view.Bounds, (TRect{36, 28, 186, 128})) << "moving the control around it moves the view";
    // The memo's own visibility is untouched; the view has to follow that of the control around
    // it. Disabling, tested next, must leave the view visible.
    form->Holder->SetVisible(false);
    EXPECT_FALSE(view.Visible);
    form->Holder->SetVisible(true);
    form->Memo->SetEnabled(false);
    EXPECT_TRUE(view.Visible);
    EXPECT_FALSE(view.Enabled);
    form->Memo->SetEnabled(true);
    form->Memo->SetColor(clSilver);
    form->Memo->Font().SetColor(clRed);
    EXPECT_EQ(view.Color, clSilver);
    EXPECT_EQ(view.TextColor, clRed);

    // Hiding and showing the form keeps the same view; a memo leaving the form loses it.
    form->Hide();
    form->Show();
    // Comparing addresses shows that it is the same object and not an equal replacement, and the
    // unchanged count shows that the text was not sent again.
    EXPECT_EQ(&ViewOf(*form), &view);
    EXPECT_EQ(view.LineHandovers, 1);
    // The window drops the view here, so the reference held in view is not used from this point
    // on.
    form->Memo->SetParent(nullptr);
    EXPECT_TRUE(window.Children().empty());
    // Back on the form, without Holder this time, the memo gets a view again with all three lines,
    // so the text lives in the control and not in the view.
    form->Memo->SetParent(form);
    ASSERT_EQ(window.Children().size(), 1u);
    EXPECT_EQ(window.Children().front()->Lines.size(), 3u);
}

TEST_F(TChildWindowsTest, TabMovesBetweenTheButtonAndTheMemoAndEnterOnTheButtonCloses) {
    TMemoForm* form;
    App.CreateForm(form);
    std::vector<std::string> steps;
    // Records the framework's active control together with the native view's focus, because the
    // two have to change in step.
    auto note = [&] {
        const TNullTextView& view = ViewOf(*form);
        steps.push_back(form->ActiveControl()->Name() + (view.Focused() ? " view focused" : ""));
    };
    // Must be posted before ShowModal, which returns only once the dialog closes. The steps then
    // run inside the modal loop, and the final Enter on the button ends it with mrOk.
    Platform.Post([&] {
        note();
        form->Input().PeerKeyDown(VK_TAB, 0);  // pressed in the window itself: the button has the focus
        note();
        ViewOf(*form).PressKey(VK_TAB, ssShift);  // pressed in the native view
        note();
        // A click in the native view must make the memo the form's active control, just as Tab
        // does.
        ViewOf(*form).ClickInto();
        note();
        ViewOf(*form).PressKey(VK_RETURN);  // the memo keeps Enter: nothing closes
        note();
        ViewOf(*form).PressKey(VK_TAB);
        note();
        form->Input().PeerKeyDown(VK_RETURN, 0);
    });
    EXPECT_EQ(form->ShowModal(), mrOk);
    EXPECT_EQ(steps, (std::vector<std::string>{"Button", "Memo view focused", "Button", "Memo view focused",
                                               "Memo view focused", "Button"}));
    EXPECT_TRUE(form->Button->HasFocusMark());
}

// Keys pressed in the native view arrive through the memo. With WantReturns off, Enter goes to the
// default button and Escape to the cancel button; with it on, the memo keeps both, so ModalResult
// stays mrNone.
TEST_F(TChildWindowsTest, EnterAndEscapeFromTheNativeViewReachTheFormsButtonsUnlessTheMemoWantsThem) {
    struct Case {
        bool WantReturns;
        std::uint16_t Key;
        TModalResult Expected;
    };
    const Case cases[] = {
        {false, VK_RETURN, mrOk},  {false, VK_ESCAPE, mrCancel},
        {true, VK_RETURN, mrNone}, {true, VK_ESCAPE, mrNone},
    };
    for (const Case& c : cases) {
        // A new form for each case, so a modal result or focus from the case before cannot
        // influence it.
        TMemoForm* form;
        App.CreateForm(form);
        form->Button->SetDefault(true);
        auto* cancel = form->AddControl<TKelanButton>("Cancel", 10, 150, 117, 41);
        cancel->SetCancel(true);
        cancel->SetModalResult(mrCancel);
        form->Memo->WantReturns = c.WantReturns;
        // Show and not ShowModal: the test goes on running and can read ModalResult straight after
        // the key.
        form->Show();
        // Focus is set only after Show, since the native view does not exist earlier.
        form->Memo->SetFocus();
        ASSERT_TRUE(ViewOf(*form).Focused());
        ViewOf(*form).PressKey(c.Key);
        EXPECT_EQ(form->ModalResult(), c.Expected) << "WantReturns " << c.WantReturns << ", key " << c.Key;
        // The key may trigger a button, but it must not move the focus there.
        EXPECT_EQ(form->ActiveControl(), form->Memo);
        form->Hide();
    }
}

// The button is first in the tab order and so starts as the active control; it must still be
// active after each click that the view should ignore.
TEST_F(TChildWindowsTest, ADisabledOrHiddenViewHandsNothingBack) {
    TMemoForm* form;
    App.CreateForm(form);
    form->Show();
    TNullTextView& view = ViewOf(*form);
    form->Memo->SetEnabled(false);
    view.ClickInto();
    EXPECT_EQ(form->ActiveControl(), form->Button);
    // The memo is enabled again first, so the second click is refused because of the form's state
    // alone.
    form->Memo->SetEnabled(true);
    form->SetInputEnabled(false);  // behind a modal dialog
    view.ClickInto();
    EXPECT_EQ(form->ActiveControl(), form->Button);
}

TEST(MemoLines, SplitAtEveryKindOfLineBreak) {
    struct Case {
        const char* Text;
        std::vector<std::string> Lines;
    };
    // A break ends a line and does not open another, so a trailing one adds nothing: "\r\n" is one
    // empty line and "" is none. A "\r\n" pair counts once: "a\n\r\nb" gives a, one empty line and
    // b, where counting its characters separately would give two empty lines.
    const Case cases[] = {
        {"", {}},
        {"one", {"one"}},
        {"one\r\ntwo\r\n", {"one", "two"}},
        {"a\rb\nc", {"a", "b", "c"}},
        {"a\n\n\nb", {"a", "", "", "b"}},
        {"\r\n", {""}},
        {"a\n\r\nb", {"a", "", "b"}},
    };
    for (const Case& c : cases) EXPECT_EQ(TMemo::SplitLines(c.Text), c.Lines) << testing::PrintToString(c.Text);
}

}  // namespace
