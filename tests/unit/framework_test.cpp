// The component framework on the screenless backend: timers, painting, mouse, keys, focus, modal forms.
#include "framework/ExtCtrls.h"
#include "framework/Forms.h"
#include "framework/Resources.h"
#include "framework/StdCtrls.h"
#include "platform/null/NullPlatform.h"
#include "tests/support/TestResources.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Runs the component framework without a screen: a test creates forms through the application,
// feeds input into a form's window sink and moves the platform's clock or flushes its paints by
// hand. Results are read back from the probe form's log and counters, from the pixels of the
// form's backing surface and from what the null window recorded. Each test gets its own platform
// and application, so neither time nor errors carry over. The platform stands before the
// application because the application is constructed on it and must be destroyed first. Tests of
// resources, placement, titles and accelerators need no fixture.
struct TFrameworkTest : testing::Test {
    TNullPlatform Platform;
    TApplication App{Platform, TestResources(), "/opt/bin/smiralum"};
};

// A form with a graphic control and a focusable windowed one, recording what reaches them.
class TProbeForm : public TForm {
public:
    // The tests' coordinates rest on this layout. The box covers pixels 10 to 29 both ways, the
    // tab stops begin at x 100 and 140, and points such as 5,5 or 50,60 hit only the form's
    // background. Moving or resizing a control here changes the expected logs and pixels further
    // down.
    explicit TProbeForm(TComponent* owner) : TForm(owner) {
        SetBorderStyle(bsNone);
        SetClientSize(200, 100);
        // The button is logged as its enum number, so a left press at 50,60 reads "form down 0
        // 50,60" and a right one "form down 1 50,60". Releases and moves leave the button out.
        OnMouseDown = [this](TObject*, TMouseButton b, TShiftState, int x, int y) {
            Log.push_back("form down " + std::to_string(static_cast<int>(b)) + " " + std::to_string(x) + "," +
                          std::to_string(y));
        };
        OnMouseUp = [this](TObject*, TMouseButton, TShiftState, int x, int y) {
            Log.push_back("form up " + std::to_string(x) + "," + std::to_string(y));
        };
        OnMouseMove = [this](TObject*, TShiftState, int x, int y) {
            Log.push_back("form move " + std::to_string(x) + "," + std::to_string(y));
        };
        Box = AddControl<TPaintBox>("Box", 10, 10, 20, 20);
        // The box logs only finished clicks and double clicks. A press on it alone leaves the log
        // empty, which is how tests tell that the form did not receive it.
        Box->OnClick = [this](TObject*) { Log.push_back("box click"); };
        Box->OnDblClick = [this](TObject*) { Log.push_back("box dblclick"); };
        // The brush is set to red at every paint, so a colour that a test left in the canvas does
        // not show in the next repaint.
        Box->OnPaint = [this](TObject*) { Box->Canvas().Brush().Color = clRed; Box->Canvas().FillRect(Box->ClientRect()); };
        // First must be created before Second: one test expects the first showing to focus it,
        // another expects Tab to go from it to Second.
        First = AddControl<TCustomControl>("First", 100, 10, 30, 30);
        First->TabStop = true;
        Second = AddControl<TCustomControl>("Second", 140, 10, 30, 30);
        Second->TabStop = true;
        OnActivate = [this](TObject*) { ++Activations; };
        OnDeactivate = [this](TObject*) { ++Deactivations; };
    }
    TPaintBox* Box;
    TCustomControl* First;
    TCustomControl* Second;
    // Entries pile up over the whole test, so a test that checks in several stages clears the log
    // between them.
    std::vector<std::string> Log;
    int Activations = 0;
    int Deactivations = 0;
};

// The directory goes at either kind of slash, the rest is cut at its first dot, the first letter
// keeps its case and the others become small. So "smiraLUM.tar.gz" gives "smiralum" and
// "SMIRALUM.EXE" gives "Smiralum". The dot in "./" belongs to the directory and cuts nothing, and
// an empty path gives an empty title.
TEST(ApplicationTitle, ComesFromTheExecutableName) {
    const std::pair<const char*, const char*> cases[] = {
        {"/usr/bin/Smiralum", "Smiralum"},
        {"C:\\PROGRAMS\\SMIRALUM.EXE", "Smiralum"},
        {"smiraLUM.tar.gz", "smiralum"},
        {"./a.out", "a"},
        {"", ""},
    };
    for (const auto& [path, title] : cases) EXPECT_EQ(TApplication::TitleFromExecutable(path), title) << path;
}

TEST_F(TFrameworkTest, TimerFiresEveryIntervalAndRestartsOnlyWhenSwitchedOffAndOn) {
    TForm* owner;
    App.CreateForm(owner);
    auto* timer = owner->AddComponent<TTimer>("T");
    std::vector<std::int64_t> ticks;
    timer->OnTimer = [&](TObject*) { ticks.push_back(Platform.NowMs()); };
    // Switched off explicitly because a new timer is already enabled: the next test relies on that
    // and never switches its timers on.
    timer->SetEnabled(false);
    timer->SetInterval(40);
    Platform.AdvanceTime(100);
    EXPECT_TRUE(ticks.empty()) << "a disabled timer never fires";

    timer->SetEnabled(true);  // at 100
    Platform.AdvanceTime(90);  // to 190: ticks at 140 and 180
    EXPECT_EQ(ticks, (std::vector<std::int64_t>{140, 180}));

    timer->SetEnabled(true);  // already on: nothing changes
    Platform.AdvanceTime(10);  // to 200
    timer->SetEnabled(false);
    timer->SetEnabled(true);  // restart at 200: next tick at 240, not 220
    Platform.AdvanceTime(45);
    EXPECT_EQ(ticks, (std::vector<std::int64_t>{140, 180, 240}));

    // The interval changes at 245, so the tick is due at 345. Counting on from the last tick at
    // 240 would give 340 instead. The advance ends exactly at 345, which shows that a tick due at
    // the very end of an advance still fires.
    timer->SetInterval(100);  // a new interval restarts the count at 245
    Platform.AdvanceTime(100);
    EXPECT_EQ(ticks.back(), 345);
}

TEST_F(TFrameworkTest, ALateTimerFiresOnceAndCountsItsNextIntervalFromThen) {
    TForm* owner;
    App.CreateForm(owner);
    auto* fast = owner->AddComponent<TTimer>("Fast");
    auto* slow = owner->AddComponent<TTimer>("Slow");
    std::vector<std::string> ticks;
    fast->OnTimer = [&](TObject*) { ticks.push_back("fast " + std::to_string(Platform.NowMs())); };
    slow->OnTimer = [&](TObject*) { ticks.push_back("slow " + std::to_string(Platform.NowMs())); };
    fast->SetInterval(40);
    slow->SetInterval(100);
    // The clock moves in one step, so both timers are long overdue when they are looked at. Each
    // fires once and starts again from 530: the fast one is next due at 570 and 610, the slow one
    // at 630. Keeping to the old grid would give 560 and 600.
    Platform.JumpTime(530);  // thirteen periods of the fast one, five of the slow one
    EXPECT_EQ(ticks, (std::vector<std::string>{"fast 530", "slow 530"}));
    Platform.AdvanceTime(100);
    EXPECT_EQ(ticks, (std::vector<std::string>{"fast 530", "slow 530", "fast 570", "fast 610", "slow 630"}));
}

// The probe with a label that sizes itself to its caption as the form is loaded.
class TLabelledForm : public TProbeForm {
public:
    explicit TLabelledForm(TComponent* owner) : TProbeForm(owner) {
        // The label starts one pixel wide, so any greater width found later proves that the
        // caption was measured before the form had a window.
        Label = AddControl<TLabel>("Label", 10, 60, 1, 1);
        Label->SetCaption("Ahoj");
    }
    TLabel* Label;
};

TEST_F(TFrameworkTest, FormsAreCreatedHiddenAndTheFirstIsTheMainForm) {
    TProbeForm* a;
    TLabelledForm* b;
    App.CreateForm(a);
    App.CreateForm(b);
    EXPECT_EQ(App.MainForm(), a);
    EXPECT_FALSE(a->Visible());
    EXPECT_FALSE(a->HasWindow());
    // A window that has never been shown has no pixels yet, even with its labels measured.
    EXPECT_GT(b->Label->Width(), 1);
    EXPECT_FALSE(b->HasBacking());
    // Resized while still hidden: the surface made at the first showing must take 150 by 80, not
    // the 200 by 100 set in the constructor.
    b->SetClientSize(150, 80);
    b->Show();
    ASSERT_TRUE(b->HasBacking());
    EXPECT_EQ(b->Backing().Width(), 150);
    EXPECT_EQ(b->Backing().Height(), 80);
}

TEST_F(TFrameworkTest, ShowCentresOnceActivatesOnceAndFocusesTheFirstTabStop) {
    TProbeForm* form;
    App.CreateForm(form);
    // The screen size is set before either form is shown. The centred one, 200 by 100, then lands
    // at (1000 - 200) / 2 = 400 and (700 - 100) / 2 = 300.
    Platform.SetScreenRect({0, 0, 1000, 700});
    form->Show();
    EXPECT_EQ(form->Left(), 0) << "poDesigned keeps the stored place";
    form->Hide();
    TProbeForm* centred;
    App.CreateForm(centred);
    centred->SetPosition(poScreenCenter);
    centred->Show();
    EXPECT_EQ(centred->Left(), 400);
    EXPECT_EQ(centred->Top(), 300);
    EXPECT_EQ(centred->Activations, 1);
    EXPECT_EQ(centred->ActiveControl(), centred->First);
    EXPECT_TRUE(centred->First->Focused());
}

// A centred window larger than the screen keeps its top-left corner on the work area, so its caption and
// top-left controls stay in reach; one that fits is centred on the whole screen as before.
TEST(CentredOnScreen, FitsCentredLargerKeepsTheTopLeftCornerOnTheWorkArea) {
    struct TCase {
        TRect Screen, Work;
        int Width, Height;
        TPoint At;
    };
    const TRect small{0, 0, 320, 240};
    // Each axis is centred on the screen by itself and then raised to the work area's edge if it
    // falls before it. A 300 by 306 window on 320 by 240 gets x = 10, while y = -33 becomes 0. On
    // the screen starting at 1920, a width of 434 gives 1863, which becomes 1920. A window that
    // fits moves too when the work area starts lower: y = 300 becomes 340.
    for (const TCase& c : {TCase{{0, 0, 1000, 700}, {0, 0, 1000, 700}, 200, 100, {400, 300}},
                           TCase{small, small, 434, 306, {0, 0}},
                           TCase{small, small, 300, 306, {10, 0}},
                           TCase{small, small, 434, 200, {0, 20}},
                           TCase{small, {0, 24, 320, 240}, 434, 306, {0, 24}},
                           TCase{{0, 0, 1000, 700}, {0, 340, 1000, 700}, 200, 100, {400, 340}},
                           TCase{{1920, 0, 2240, 240}, {1920, 0, 2240, 240}, 434, 306, {1920, 0}}})
        EXPECT_EQ(CentredOnScreen(c.Screen, c.Work, c.Width, c.Height), c.At)
            << c.Width << "x" << c.Height << " on " << c.Screen.Width() << "x" << c.Screen.Height();
}

TEST_F(TFrameworkTest, ACentredWindowLargerThanTheScreenIsShownWithinIt) {
    Platform.SetScreenRect({0, 0, 320, 240});
    Platform.SetWorkArea({0, 20, 320, 240});
    TProbeForm* form;
    App.CreateForm(form);
    form->SetClientSize(434, 306);
    form->SetPosition(poScreenCenter);
    form->Show();
    // Read from the window itself, so the test covers the whole way from Show to the platform.
    // Plain centring would give -57,-33; the work area turns that into 0,20.
    EXPECT_EQ(form->Peer()->Position(), (TPoint{0, 20}));
}

TEST_F(TFrameworkTest, PaintingErasesAroundOpaqueControlsAndDrawsControlsOnTop) {
    TProbeForm* form;
    App.CreateForm(form);
    form->SetColor(clWhite);
    form->Show();
    auto* peer = static_cast<TNullWindowPeer*>(form->Peer());
    EXPECT_EQ(peer->Pending, (TRect{0, 0, 200, 100})) << "showing asks for one paint of the whole window";
    Platform.FlushPaints();
    const TSurface& s = form->Backing();
    EXPECT_EQ(ColorOf(s.At(5, 5)), clWhite);
    // The box's first and last pixels are red and 30,30 is white again, since right and bottom
    // edges lie outside a rectangle.
    EXPECT_EQ(ColorOf(s.At(10, 10)), clRed);
    EXPECT_EQ(ColorOf(s.At(29, 29)), clRed);
    EXPECT_EQ(ColorOf(s.At(30, 30)), clWhite);

    // Drawing from outside a repaint goes straight to the surface and is presented, not invalidated.
    form->Box->Canvas().Brush().Color = clBlack;
    // The rectangle is in the box's own coordinates and larger than the box. Only the 20 by 20
    // part inside it may be drawn, which is also exactly what is presented: 10,10 to 30,30 on the
    // form.
    form->Box->Canvas().FillRect({0, 0, 50, 50});
    EXPECT_EQ(ColorOf(s.At(29, 29)), clBlack);
    EXPECT_EQ(ColorOf(s.At(30, 30)), clWhite) << "clipped to the control";
    EXPECT_TRUE(peer->Pending.IsEmpty());
    EXPECT_EQ(peer->Presented, (TRect{10, 10, 30, 30}));
}

// Counts the pixels of a colour inside r.
int CountColor(const TSurface& s, const TRect& r, TColor color) {
    // The right and bottom edges are left out, so a 60 by 20 rectangle counts at most 1200 pixels.
    int n = 0;
    for (int y = r.Top; y < r.Bottom; ++y)
        for (int x = r.Left; x < r.Right; ++x) n += ColorOf(s.At(x, y)) == color;
    return n;
}

TEST_F(TFrameworkTest, ATransparentLabelShowsWhatIsBeneathAndLeavesNoOldTextBehind) {
    TProbeForm* form;
    App.CreateForm(form);
    form->SetColor(clWhite);
    const TRect stripe{0, 60, 200, 70};  // the form paints a stripe through the label's upper half
    form->OnPaint = [&](TObject*) {
        form->Canvas().Brush().Color = clSilver;
        form->Canvas().FillRect(stripe);
    };
    auto* label = form->AddControl<TLabel>("Label", 0, 60, 60, 20);
    // The label must keep its 60 by 20 size when the caption is emptied, otherwise the pixel
    // counts below would not hold.
    label->SetAutoSize(false);
    label->SetColor(clYellow);
    label->Font().SetColor(clBlack);
    label->SetCaption("WWWW");
    label->SetTransparent(true);
    EXPECT_FALSE(label->ControlStyle().Contains(csOpaque));
    form->Show();
    Platform.FlushPaints();
    const TSurface& s = form->Backing();
    const TRect area = label->BoundsRect();
    EXPECT_GT(CountColor(s, area, clBlack), 0) << "the text is drawn";
    EXPECT_EQ(CountColor(s, area, clYellow), 0) << "no background of its own";
    EXPECT_EQ(ColorOf(s.At(59, 61)), clSilver) << "the form's painting shows through";

    label->SetCaption("");
    Platform.FlushPaints();
    EXPECT_EQ(CountColor(s, area, clBlack), 0) << "the old text is gone";
    // The stripe's half and the white half are 60 by 10 pixels each. With 600 of each colour the
    // whole label area is accounted for, so not even a blended text pixel can remain.
    EXPECT_EQ(CountColor(s, {0, 60, 60, 70}, clSilver), 600);
    EXPECT_EQ(CountColor(s, {0, 70, 60, 80}, clWhite), 600);

    label->SetTransparent(false);
    Platform.FlushPaints();
    EXPECT_TRUE(label->ControlStyle().Contains(csOpaque));
    EXPECT_EQ(CountColor(s, area, clYellow), 1200) << "an opaque label fills its rectangle";
}

TEST_F(TFrameworkTest, TheFormPaintsOnlyWhenARepaintTouchesItsOwnSurface) {
    TProbeForm* form;
    App.CreateForm(form);
    int paints = 0;
    form->OnPaint = [&](TObject*) { ++paints; };
    form->Show();
    Platform.FlushPaints();
    // The first showing has already painted the form, so the count starts afresh here.
    paints = 0;
    form->First->Invalidate();  // a windowed control repaints itself alone
    Platform.FlushPaints();
    EXPECT_EQ(paints, 0);
    // This corner touches no control, so the repaint falls on the form's own surface.
    form->InvalidateRect({0, 0, 5, 5});
    Platform.FlushPaints();
    EXPECT_EQ(paints, 1);
}

TEST_F(TFrameworkTest, MouseGoesToTheControlUnderThePointerOrToTheFormBackground) {
    TProbeForm* form;
    App.CreateForm(form);
    form->Show();
    IWindowSink& in = form->Input();
    // The last argument marks the second press of a double click. The shift state includes the
    // button while it is held and is 0 once it is released.
    in.PeerMouseDown(TMouseButton::mbLeft, ssLeft, {50, 60}, false);
    in.PeerMouseUp(TMouseButton::mbLeft, 0, {51, 61});
    in.PeerMouseDown(TMouseButton::mbLeft, ssLeft, {15, 15}, false);
    in.PeerMouseUp(TMouseButton::mbLeft, 0, {16, 16});
    EXPECT_EQ(form->Log, (std::vector<std::string>{"form down 0 50,60", "form up 51,61", "box click"}));
}

TEST_F(TFrameworkTest, LeftButtonCapturesTheMouseOtherButtonsDoNot) {
    TProbeForm* form;
    App.CreateForm(form);
    form->Show();
    IWindowSink& in = form->Input();
    // Left: moves and the release outside the window still reach the form.
    in.PeerMouseDown(TMouseButton::mbLeft, ssLeft, {50, 60}, false);
    // The point lies outside the 200 by 100 window on both axes, and the form receives the
    // coordinates unchanged, negative ones included.
    in.PeerMouseMove(ssLeft, {-30, 500});
    in.PeerMouseUp(TMouseButton::mbLeft, 0, {-30, 500});
    EXPECT_EQ(form->Log, (std::vector<std::string>{"form down 0 50,60", "form move -30,500", "form up -30,500"}));
    form->Log.clear();
    // Right: outside the window nothing arrives, the release included.
    in.PeerMouseDown(TMouseButton::mbRight, ssRight, {50, 60}, false);
    in.PeerMouseMove(ssRight, {-30, 500});
    in.PeerMouseUp(TMouseButton::mbRight, 0, {-30, 500});
    // Once the pointer is back inside, moves arrive again, so the release that was not delivered
    // leaves nothing stuck.
    in.PeerMouseMove(0, {70, 70});
    EXPECT_EQ(form->Log, (std::vector<std::string>{"form down 1 50,60", "form move 70,70"}));
}

TEST_F(TFrameworkTest, ClickNeedsPressAndReleaseInsideAndTheSecondPressOfADoubleClickIsNone) {
    TProbeForm* form;
    App.CreateForm(form);
    form->Show();
    IWindowSink& in = form->Input();
    // Released outside the control: no click (the capture keeps the events on the control).
    in.PeerMouseDown(TMouseButton::mbLeft, ssLeft, {15, 15}, false);
    // x = 30 is the first column past the box. The empty log shows both that no click happened and
    // that the release did not go to the form instead.
    in.PeerMouseUp(TMouseButton::mbLeft, 0, {30, 15});
    EXPECT_TRUE(form->Log.empty());
    // A double click: one click, then a double-click event, and no second click.
    in.PeerMouseDown(TMouseButton::mbLeft, ssLeft, {15, 15}, false);
    in.PeerMouseUp(TMouseButton::mbLeft, 0, {15, 15});
    in.PeerMouseDown(TMouseButton::mbLeft, ssLeft, {15, 15}, true);
    in.PeerMouseUp(TMouseButton::mbLeft, 0, {15, 15});
    EXPECT_EQ(form->Log, (std::vector<std::string>{"box click", "box dblclick"}));
    // Invisible controls take no input.
    form->Log.clear();
    form->Box->SetVisible(false);
    in.PeerMouseDown(TMouseButton::mbLeft, ssLeft, {15, 15}, false);
    // With the box hidden the same press falls through to the form, in form coordinates.
    EXPECT_EQ(form->Log, (std::vector<std::string>{"form down 0 15,15"}));
}

TEST_F(TFrameworkTest, TabMovesTheFocusAroundAndFocusChangesAreBroadcast) {
    TProbeForm* form;
    App.CreateForm(form);
    form->Show();
    int changes = 0;
    // Only arrivals at Second are counted. Tab enters it once, the next Tab wraps round to First,
    // and Shift+Tab wraps back to Second, which makes two.
    form->Second->OnEnter = [&](TObject*) { ++changes; };
    form->Input().PeerKeyDown(VK_TAB, 0);
    EXPECT_EQ(form->ActiveControl(), form->Second);
    form->Input().PeerKeyDown(VK_TAB, 0);
    EXPECT_EQ(form->ActiveControl(), form->First);
    form->Input().PeerKeyDown(VK_TAB, ssShift);
    EXPECT_EQ(form->ActiveControl(), form->Second);
    EXPECT_EQ(changes, 2);
}

TEST_F(TFrameworkTest, ShowModalRunsANestedLoopInWhichOtherTimersGoOn) {
    TProbeForm* main;
    TProbeForm* dialog;
    App.CreateForm(main);
    App.CreateForm(dialog);
    dialog->SetBorderStyle(bsDialog);
    main->Show();
    auto* timer = main->AddComponent<TTimer>("Tick");
    int ticks = 0;
    timer->SetInterval(40);
    timer->OnTimer = [&](TObject*) {
        // The tenth tick ends the dialog. Equality matters for the second showing: by then the
        // count is past ten, so the timer cannot close the dialog and only the close request can.
        if (++ticks == 10) dialog->SetModalResult(mrOk);
    };
    bool inputBlockedWhileOpen = false;
    // Posted before ShowModal because that call returns only when the dialog is closed; the nested
    // loop runs this while the dialog is open.
    Platform.Post([&] {
        inputBlockedWhileOpen = !static_cast<TNullWindowPeer*>(main->Peer())->InputEnabled;
        // The press goes straight to the window's sink, past the disabled native input, so the
        // empty log shows that the framework itself refuses it. Otherwise 50,60 would log a form
        // press.
        main->Input().PeerMouseDown(TMouseButton::mbLeft, ssLeft, {50, 60}, false);
    });
    EXPECT_EQ(dialog->ShowModal(), mrOk);
    EXPECT_EQ(ticks, 10);
    EXPECT_TRUE(inputBlockedWhileOpen);
    EXPECT_TRUE(main->Log.empty()) << "the window behind a modal dialog takes no input";
    EXPECT_TRUE(static_cast<TNullWindowPeer*>(main->Peer())->InputEnabled);
    EXPECT_FALSE(dialog->Visible());
    EXPECT_EQ(dialog->Activations, 1);
    EXPECT_EQ(dialog->Deactivations, 1);
    EXPECT_EQ(main->Activations, 1) << "returning from the dialog does not activate the window anew";
    EXPECT_TRUE(main->Active());

    // Closing by the caption's close box ends it with mrCancel; a second showing activates it again.
    Platform.Post([&] { dialog->Input().PeerCloseRequest(); });
    EXPECT_EQ(dialog->ShowModal(), mrCancel);
    EXPECT_EQ(dialog->Activations, 2);
}

TEST_F(TFrameworkTest, ClosingTheMainFormEndsRunAndAnExceptionInAHandlerIsReportedNotFatal) {
    TProbeForm* main;
    App.CreateForm(main);
    main->Box->OnClick = [](TObject*) { throw std::runtime_error("boom"); };
    Platform.Post([&] {
        main->Input().PeerMouseDown(TMouseButton::mbLeft, ssLeft, {15, 15}, false);
        main->Input().PeerMouseUp(TMouseButton::mbLeft, 0, {15, 15});
    });
    // Posted separately, after the click that throws: Run can only reach it and return if the loop
    // goes on after the exception.
    Platform.Post([&] { main->Close(); });
    App.Run();
    EXPECT_TRUE(App.Terminated());
    // The prefix is the application's title, taken from the executable path given in the fixture.
    EXPECT_EQ(Platform.Errors(), (std::vector<std::string>{"smiralum: boom"}));
}

TEST_F(TFrameworkTest, ControlsFollowTheirFormsFontUntilTheirOwnIsChanged) {
    TProbeForm* form;
    App.CreateForm(form);
    auto* follower = form->AddControl<TLabel>("Follower", 0, 60, 50, 14);
    auto* own = form->AddControl<TLabel>("Own", 0, 80, 50, 14);
    // Changing any part of its own font must cut the label off from the form's. It is done before
    // the form's font changes, so the later red and "Arial CE" must not reach this label.
    own->Font().SetHeight(-11);
    form->Font().SetColor(clRed);
    form->Font().SetName("Arial CE");
    EXPECT_TRUE(follower->ParentFont());
    EXPECT_EQ(follower->Font().Color(), clRed);
    EXPECT_EQ(follower->Font().Name(), "Arial CE");
    EXPECT_FALSE(own->ParentFont());
    EXPECT_EQ(own->Font().Color(), clWindowText);
    EXPECT_EQ(own->Font().Height(), -11);
}

TEST(Resources, AMissingOrUnreadableResourceIsAnErrorWhateverItsKind) {
    EXPECT_EQ(TestResources().Icon("mainicon").Width(), 32) << "names compare without regard to case";
    EXPECT_GT(TestResources().Bitmap("Portrait").Width(), 0);
    EXPECT_THROW(TestResources().Icon("NOSUCHICON"), EResNotFound);
    EXPECT_THROW(TestResources().Bitmap("NOSUCHBITMAP"), EResNotFound);
    EXPECT_THROW(TestResources().Load("RCDATA", "NOSUCHDATA"), EResNotFound);
    // The name exists, as the bitmap loaded above shows, so a lookup has to match the type as well
    // as the name.
    EXPECT_THROW(TestResources().Icon("PORTRAIT"), EResNotFound) << "a bitmap is no icon";
    TNullPlatform platform;
    TApplication app{platform, TestResources(), "smiralum"};
    TBitmap bitmap;
    EXPECT_THROW(bitmap.LoadFromResourceName(HInstance, "NOSUCHBITMAP"), EResNotFound);
}

TEST(Resources, PicturesDecodedAheadAreTheResourcesOwnAndEachLoadGetsWholePixels) {
    struct TPicture {
        // These views own no text, so the resource list they are taken from must outlive the
        // pictures.
        std::string_view Type, Name;
        TSurface Direct;
    };
    std::vector<TPicture> pictures;
    for (const TResource& r : TestResources().All()) {
        if (r.Type == "BITMAP") pictures.push_back({r.Type, r.Name, TestResources().Bitmap(r.Name)});
        if (r.Type == "ICON") pictures.push_back({r.Type, r.Name, TestResources().Icon(r.Name)});
    }
    // Without this check an empty list would let the comparisons below pass without comparing
    // anything.
    ASSERT_GE(pictures.size(), 10u);
    {
        // A separate set of resources, so that decoding ahead does not touch the shared one that
        // supplied the pixels to compare with.
        TResources ahead(TestResources().All());
        ahead.DecodePicturesAhead();
        ahead.DecodePicturesAhead();  // asked again: nothing changes
        const auto load = [&](const TPicture& p) { return p.Type == "ICON" ? ahead.Icon(p.Name) : ahead.Bitmap(p.Name); };
        // Backwards, so that no picture is taken in the order the thread decoded them.
        for (auto p = pictures.rbegin(); p != pictures.rend(); ++p) {
            // Each picture is loaded twice: handing over a picture decoded ahead must not leave
            // the next load with an empty or partial one.
            for (const char* which : {"the decoded-ahead load", "the load after it"}) {
                const TSurface loaded = load(*p);
                EXPECT_EQ(loaded.Width(), p->Direct.Width()) << p->Name << ", " << which;
                EXPECT_EQ(loaded.Height(), p->Direct.Height()) << p->Name << ", " << which;
                EXPECT_EQ(loaded.Pixels(), p->Direct.Pixels()) << p->Name << ", " << which;
            }
        }
        EXPECT_THROW(ahead.Bitmap("NOSUCHBITMAP"), EResNotFound);
    }
    // Destroyed right after the call below, so the destructor has to cope with pictures that
    // nobody loaded.
    TResources untaken(TestResources().All());
    untaken.DecodePicturesAhead();  // this one ends with every picture untaken
}

TEST(Accelerators, MatchTheCharacterAfterTheFirstSingleAmpersandIgnoringCase) {
    struct Case {
        char32_t Ch;
        const char* Caption;
        bool Expected;
    };
    // A doubled ampersand is a literal one and is skipped: "a&&x" has no accelerator, while
    // "a&&b&x" has x. An ampersand at the very end marks nothing. The captions are UTF-8 and the
    // character is a whole code point, so case has to be ignored for letters such as Č and ž too.
    const Case cases[] = {
        {U'b', "&Beru", true},     {U'B', "&beru", true},   {U'e', "&Beru", false},
        {U'x', "a&&x", false},     {U'x', "a&&b&x", true},  {U'x', "x&", false},
        {U'č', "&Čtení", true},    {U'Ž', "&žena", true},   {U'a', "no accelerator", false},
    };
    for (const Case& c : cases) EXPECT_EQ(IsAccel(c.Ch, c.Caption), c.Expected) << c.Caption;
}

}  // namespace
