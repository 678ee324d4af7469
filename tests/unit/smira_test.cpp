// The portrait window on the screenless backend: start, the smile, the triggers, dragging, closing.
#include "forms/ProgramForms.h"
#include "forms/Smira1.h"
#include "forms/Usmevy1.h"
#include "forms/Venovan1.h"
#include "framework/Resources.h"
#include "platform/null/NullPlatform.h"
#include "tests/support/NullApplication.h"
#include "tests/support/TestResources.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <vector>

namespace {

// Drives the portrait window with virtual time and synthetic mouse and key events, then compares
// its state and backing pixels with the expected ones. SetUp fixes the screen at 1024 × 768 and
// creates the forms but shows none of them; a test that needs the window running calls Start,
// which shows it and flushes the paints. From there Tick moves the clock by 40 ms, one animation
// step. Tests that call App.Run post their events beforehand, because Run returns only once the
// program has been ended.
struct TSmiraTest : testing::Test, TNullApplication {
    TSmiraForm* Form = nullptr;

    void SetUp() override {
        Platform.SetScreenRect({0, 0, 1024, 768});
        CreateProgramForms(App);
        Form = SmiraForm;
    }
    void Start() {
        Form->Show();
        Platform.FlushPaints();
    }
    void Tick(int n = 1) { Platform.AdvanceTime(40 * n); }
    IWindowSink& In() { return Form->Input(); }
    // The button state passed along is the one after the event: the left button is down in the
    // press and already gone in the release.
    void ClickAt(TPoint p) {
        In().PeerMouseDown(TMouseButton::mbLeft, ssLeft, p, false);
        In().PeerMouseUp(TMouseButton::mbLeft, 0, p);
    }
    // The face area of the window compared with a picture's pixels from (sx, sy) on.
    bool FaceShows(const TSurface& picture, int sx, int sy) {
        // Window pixel (38, 24) is matched with (sx, sy). A frame is compared from its own (0, 0),
        // the portrait from (37, 23), because the portrait's picture begins at (1, 1) in the
        // window.
        for (int y = 0; y < 191; ++y)
            for (int x = 0; x < 100; ++x)
                if (Form->Backing().At(38 + x, 24 + y) != picture.At(sx + x, sy + y)) return false;
        return true;
    }
    TSurface Frame(int n) { return TestResources().Bitmap("SMILE" + std::to_string(n)); }
    TSurface Portrait() { return TestResources().Bitmap("PORTRAIT"); }
};

TEST_F(TSmiraTest, CreateLeavesEverythingStillAndTheOrderOpensWithAphorismZero) {
    EXPECT_EQ(FrameRect, (TRect{0, 0, 100, 200}));
    EXPECT_FALSE(Form->Timer1->Running());
    EXPECT_FALSE(Form->Timer2->Running());
    EXPECT_EQ(Form->Frame(), 0);
    EXPECT_FALSE(Form->Smiling());
    EXPECT_FALSE(Form->Growing());
    EXPECT_EQ(Form->QuoteBitmap().Width(), 215);
    EXPECT_EQ(Form->QuoteBitmap().Height(), 131);
    EXPECT_EQ(ColorOf(Form->QuoteBitmap().Surface()->At(214, 130)), clSilver);
    const auto& order = Form->Order();
    EXPECT_EQ(order[0], 0);
    // With no negative entry, 53 different values of at most 52 are exactly 0 to 52, so every
    // aphorism has a place in the order.
    EXPECT_EQ(std::set<int>(order.begin(), order.end()).size(), 53u);
    EXPECT_EQ(*std::max_element(order.begin(), order.end()), 52);
}

TEST_F(TSmiraTest, TheWindowsOwnPaintingLeavesThePortraitAndTheFaceAreaAlone) {
    Start();
    const TPixel mark = PixelOf(RGB(1, 2, 3));  // in neither the pictures nor the window
    TSurface& s = Form->Backing();
    const TPoint portrait{5, 250}, face{50, 50}, background{300, 10};
    // The marks go straight into the backing store, past all painting, so a changed pixel shows
    // that something drew there.
    for (TPoint p : {portrait, face, background}) s.At(p.X, p.Y) = mark;
    std::vector<TPixel> seen;
    const TNotifyEvent formPaint = Form->OnPaint;
    // The form's handler runs after the erase and before the controls draw. The wrapper reads the
    // pixels at that moment, then passes the call on to the saved handler.
    Form->OnPaint = [&](TObject* sender) {
        for (TPoint p : {portrait, face, background}) seen.push_back(s.At(p.X, p.Y));
        formPaint(sender);
    };
    Form->InvalidateRect({0, 0, 434, 306});
    Platform.FlushPaints();
    // Three samples mean a single paint; the assertion also guards the indexing below.
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0], mark) << "the window's erase leaves the portrait's rectangle alone";
    EXPECT_EQ(seen[1], mark) << "and the face area's";
    EXPECT_EQ(ColorOf(seen[2]), clSilver) << "but not its own background";
    EXPECT_NE(s.At(portrait.X, portrait.Y), mark) << "the portrait then draws its whole rectangle";
    EXPECT_NE(s.At(face.X, face.Y), mark) << "and so does the face area";

    // The face area stands for itself, not only as a part of the portrait.
    Form->Image->SetVisible(false);
    // Hiding the portrait causes a repaint of its own. It has to be over before the mark is set
    // and the samples are cleared, or it would wipe the mark and add samples.
    Platform.FlushPaints();
    s.At(face.X, face.Y) = mark;
    seen.clear();
    Form->InvalidateRect({0, 0, 434, 306});
    Platform.FlushPaints();
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[1], mark) << "without the portrait beneath, the face area is still left alone";
    EXPECT_EQ(ColorOf(seen[0]), clSilver);
}

TEST_F(TSmiraTest, FirstShowingCentresTheWindowStartsTheTimersAndTheFirstRun) {
    Start();
    EXPECT_EQ(Form->Left(), (1024 - 434) / 2);
    EXPECT_EQ(Form->Top(), (768 - 306) / 2);
    EXPECT_TRUE(Form->Timer1->Running());
    EXPECT_TRUE(Form->Timer2->Running());
    EXPECT_EQ(Form->Frame(), 1);
    EXPECT_TRUE(Form->Smiling());
    EXPECT_EQ(Form->ActiveControl(), Form->KelanButton1);
    // Before any tick the face area shows the portrait itself.
    EXPECT_TRUE(FaceShows(Portrait(), 37, 23));
}

TEST_F(TSmiraTest, ARunDrawsSixFramesOnePerTickAndRunsAlternate) {
    Start();
    const TSurface frames[] = {Frame(1), Frame(2), Frame(3), Frame(4), Frame(5), Frame(6)};
    // Forwards: ticks draw 1..6, then the face rests laughing.
    for (int n = 1; n <= 6; ++n) {
        Tick();
        EXPECT_TRUE(FaceShows(frames[n - 1], 0, 0)) << "tick " << n;
    }
    EXPECT_FALSE(Form->Smiling());
    EXPECT_EQ(Form->Frame(), 6);
    EXPECT_TRUE(Form->Backward());
    // Nine ticks are only 360 ms, far short of the 16-second trigger, so nothing but the resting
    // state is tested here.
    Tick(3);
    EXPECT_TRUE(FaceShows(frames[5], 0, 0)) << "at rest the face stays";

    // A trigger plays it back: 6..1, ending calm.
    ClickAt({60, 100});
    for (int n = 6; n >= 1; --n) {
        Tick();
        EXPECT_TRUE(FaceShows(frames[n - 1], 0, 0)) << "backwards, frame " << n;
        if (n == 4) ClickAt({60, 100});  // a trigger during a run neither restarts nor reverses it
    }
    EXPECT_FALSE(Form->Smiling());
    EXPECT_EQ(Form->Frame(), 1);
    EXPECT_FALSE(Form->Backward());
    // At rest on the calm face the window shows exactly the portrait's own pixels there.
    EXPECT_TRUE(FaceShows(Portrait(), 37, 23));
}

TEST_F(TSmiraTest, ARepaintBetweenTwoTicksDrawsTheFrameDueNext) {
    Start();
    Tick(2);  // frames 1 and 2 drawn; frame 3 is due
    Form->Invalidate();
    Platform.FlushPaints();
    EXPECT_TRUE(FaceShows(Frame(3), 0, 0));
}

// The first run is over at 240 ms. The click at 15000 ms moves the next trigger from 16000 to
// 31000, and the checks fall at 16000, 30960 and 31240 ms. The last leaves room for six ticks
// after the trigger, 31040 to 31240.
TEST_F(TSmiraTest, SixteenSecondsAfterTheLastTriggerTheNextComesAndAClickRestartsTheCount) {
    Start();
    Platform.AdvanceTime(15000);
    ClickAt({100, 250});  // on the portrait, below the face area: a trigger at 15 s
    Platform.AdvanceTime(1000);
    EXPECT_EQ(Form->Frame(), 1) << "the click at 15 s played back to calm; no trigger at 16 s";
    Platform.AdvanceTime(15000 - 40);
    EXPECT_EQ(Form->Frame(), 1);
    Platform.AdvanceTime(40 * 7);
    EXPECT_EQ(Form->Frame(), 6) << "the timer's trigger at 31 s played the laugh";
}

TEST_F(TSmiraTest, DraggingTheBackgroundMovesTheWindowControlsDoNot) {
    Start();
    const TPoint start{Form->Left(), Form->Top()};
    // Background right of the portrait, the quote panel included.
    In().PeerMouseDown(TMouseButton::mbLeft, ssLeft, {300, 100}, false);
    In().PeerMouseMove(ssLeft, {310, 95});
    EXPECT_EQ(Form->Left(), start.X + 10);
    EXPECT_EQ(Form->Top(), start.Y - 5);
    // Positions are relative to the window. It has followed the pointer by (10, -5), so the
    // pointer at (310, 95) is over (300, 100) again.
    In().PeerMouseUp(TMouseButton::mbLeft, 0, {300, 100});
    EXPECT_FALSE(Form->Dragging());
    EXPECT_EQ(static_cast<TNullWindowPeer*>(Form->Peer())->Pos, (TPoint{start.X + 10, start.Y - 5}));

    const std::uint16_t quotePos = Form->QuotePos();
    // The label opens the jokes dialog; the posted event closes it again.
    Platform.Post([] { Usmevy->SetModalResult(mrOk); });
    // The first two points lie on the portrait, one inside the face area and one below it; the
    // third is the label. Its click does not return until the dialog closes, which is why the
    // closing event had to be posted first.
    for (TPoint p : {TPoint{60, 100}, TPoint{100, 280}, TPoint{230, 295}, TPoint{300, 230}}) {
        In().PeerMouseDown(TMouseButton::mbLeft, ssLeft, p, false);
        In().PeerMouseMove(ssLeft, {p.X + 20, p.Y});
        In().PeerMouseUp(TMouseButton::mbLeft, 0, {p.X + 20, p.Y});
        EXPECT_EQ(Form->Left(), start.X + 10) << "pressing at " << p.X << "," << p.Y << " never moves the window";
    }
    // The position wraps after 53 entries: from 52, two clicks lead to 54 % 53 = 1.
    EXPECT_EQ(Form->QuotePos(), (quotePos + 2) % 53) << "two of those were clicks on the portrait";
    ClickAt({300, 100});
    EXPECT_EQ(Form->QuotePos(), (quotePos + 2) % 53) << "a click on the background triggers nothing";
}

TEST_F(TSmiraTest, ARightButtonDragWithoutCaptureStaysOnUntilAReleaseOverTheBackground) {
    Start();
    const int left = Form->Left();
    In().PeerMouseDown(TMouseButton::mbRight, ssRight, {300, 100}, false);
    In().PeerMouseUp(TMouseButton::mbRight, 0, {-50, 100});  // released outside: lost
    In().PeerMouseMove(0, {305, 100});
    EXPECT_EQ(Form->Left(), left + 5);
    // The button released need not be the one that began the drag: a middle release over the
    // background ends what the right button started.
    In().PeerMouseUp(TMouseButton::mbMiddle, 0, {305, 100});
    In().PeerMouseMove(0, {320, 100});
    EXPECT_EQ(Form->Left(), left + 5);
}

TEST_F(TSmiraTest, WhereWindowsCannotPlaceThemselvesADragIsHandedToTheCompositor) {
    Start();
    auto* peer = static_cast<TNullWindowPeer*>(Form->Peer());
    peer->PlacesItself = false;
    const TPoint before = peer->Pos;
    In().PeerMouseDown(TMouseButton::mbLeft, ssLeft, {300, 100}, false);
    In().PeerMouseMove(ssLeft, {310, 95});
    // The form only asks for the move, so its own placing must leave Pos untouched. The lower
    // bound leaves open how often it asks during one drag.
    EXPECT_GE(peer->SystemMoves, 1);
    EXPECT_EQ(peer->Pos, before);
}

TEST_F(TSmiraTest, StartUpCreatesThePortraitWindowFirstAndItsCloseEndsTheProgram) {
    // Asserted, not expected, because the next lines index the list.
    ASSERT_EQ(App.Forms().size(), 3u);
    EXPECT_EQ(App.Forms()[0], SmiraForm);
    EXPECT_EQ(App.Forms()[1], Venovani);
    EXPECT_EQ(App.Forms()[2], Usmevy);
    EXPECT_EQ(App.MainForm(), SmiraForm);
    EXPECT_EQ(App.Title(), "Smiralum");
    // The taskbar entry's close command reaches the window as a close request.
    Platform.Post([&] { In().PeerCloseRequest(); });
    App.Run();
    EXPECT_TRUE(App.Terminated());
    EXPECT_TRUE(Platform.Errors().empty());
}

TEST_F(TSmiraTest, EnterClosesTheWindowAndEndsTheProgramEscapeDoesNothing) {
    Platform.Post([&] { In().PeerKeyDown(VK_ESCAPE, 0); });
    // Run blocks until the program ends, so only an event queued between the two keys can see the
    // state that Escape leaves.
    Platform.Post([&] { EXPECT_FALSE(App.Terminated()); });
    Platform.Post([&] { In().PeerKeyDown(VK_RETURN, 0); });
    App.Run();
    EXPECT_TRUE(App.Terminated());
}

// A key acts on its own press: Enter held down as the jokes dialog closes repeats into this window, and
// must not end the program; Tab repeated still moves the focus.
TEST_F(TSmiraTest, ARepeatedEnterPressesNoButtonUntilItIsPressedAnew) {
    Platform.Post([&] { In().PeerKeyDown(VK_RETURN, ssRepeat); });
    Platform.Post([&] { In().PeerKeyDown(VK_RETURN, ssRepeat | ssShift); });
    Platform.Post([&] { EXPECT_FALSE(App.Terminated()) << "a repeated Enter pressed the button"; });
    // Without ssRepeat this counts as a new press. It also ends Run, which the repeated keys
    // before it must not do.
    Platform.Post([&] { In().PeerKeyDown(VK_RETURN, 0); });
    App.Run();
    EXPECT_TRUE(App.Terminated());
}

TEST_F(TSmiraTest, TheAnimationGoesOnBehindADialogAndNothingIsResetWhenItCloses) {
    Start();
    Tick(6);
    ASSERT_EQ(Form->Frame(), 6);
    const std::uint16_t quotePos = Form->QuotePos();
    Platform.Post([&] { ClickAt({230, 295}); });  // "O smíchu"
    Platform.Post([&] {
        // This runs inside the dialog's modal loop, while the click that opened it is still being
        // handled. Time goes from 240 to 16480 ms: the trigger at 16000 plays six frames back by
        // 16240, and the next one is not due before 32000, so the quote moves on by one.
        Platform.AdvanceTime(16000 + 40 * 6);
        EXPECT_EQ(Form->Frame(), 1) << "the 16-second trigger played the face back behind the dialog";
        Usmevy->KelanButton1->Perform(CN_COMMAND, 0, 0);
    });
    // Closing the dialog ends only its modal loop; the main window stays open, so Run needs this
    // to return.
    Platform.Post([&] { App.Terminate(); });
    App.Run();
    EXPECT_FALSE(Usmevy->Visible());
    EXPECT_EQ(Form->QuotePos(), (quotePos + 1) % 53);
    EXPECT_TRUE(Form->Active());
}

}  // namespace
