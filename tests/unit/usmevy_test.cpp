// The jokes dialog on the screenless backend: the dog's path and sheets, and its modal showings.
#include "forms/ProgramForms.h"
#include "forms/Smira1.h"
#include "forms/Usmevy1.h"
#include "forms/Venovan1.h"
#include "framework/Resources.h"
#include "framework/Utf8Scan.h"
#include "platform/null/NullPlatform.h"
#include "tests/support/CodePage1250.h"
#include "tests/support/NullApplication.h"
#include "tests/support/TestResources.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct TUsmevyTest : testing::Test, TNullApplication {
    TUsmevy* Dialog = nullptr;
    TAnimatedBitmap* Dog = nullptr;
    const TSurface DogSheet = TestResources().Bitmap("DOG");
    const TSurface HeadlessSheet = TestResources().Bitmap("DOGHEADLESS");

    void SetUp() override {
        Platform.SetScreenRect({0, 0, 1024, 768});
        Image1Next = false;  // as at the program's start
        CreateProgramForms(App);
        Dialog = Usmevy;
        Dog = Dialog->AnimatedBitmap1;
        SmiraForm->Show();
    }
    // One 100 ms step of both timers: the dialog's move and the dog's own frame step.
    void Tick(int n = 1) { Platform.AdvanceTime(100 * n); }
    bool Holds(const TSurface& sheet) { return Dog->Bitmap().Surface() && Dog->Bitmap().Surface()->Pixels() == sheet.Pixels(); }
    // The window system puts a frame around the dialog: 3 pixels on each side, a 22-pixel caption.
    void GiveFrame() { Dialog->Input().PeerPlaced({Dialog->Left(), Dialog->Top()}, {3, 22, 3, 3}); }
};

TEST_F(TUsmevyTest, TheFirstCrossingRunsFrom492AndWrapsOnThe38thTickToTheOuterWidth) {
    Dialog->Show();
    GiveFrame();
    ASSERT_EQ(Dialog->Width(), 508);
    EXPECT_TRUE(Holds(DogSheet));
    EXPECT_TRUE(Image1Next);
    for (int tick = 1; tick <= 37; ++tick) {
        Tick();
        ASSERT_EQ(Dog->Left(), 492 - 15 * tick) << "tick " << tick;
    }
    EXPECT_EQ(Dog->Left(), -63) << "two columns still inside";
    EXPECT_TRUE(Holds(DogSheet));
    Tick();
    EXPECT_EQ(Dog->Left(), 508) << "-78 wraps to the outer width, borders included";
    EXPECT_TRUE(Holds(HeadlessSheet));
    EXPECT_FALSE(Image1Next);
    EXPECT_EQ(Dog->Top(), 24);

    // From 508 the crossing passes 493, 478, ... and wraps on the 39th tick, at -77.
    for (int tick = 1; tick <= 38; ++tick) {
        Tick();
        ASSERT_EQ(Dog->Left(), 508 - 15 * tick) << "tick " << tick;
    }
    EXPECT_EQ(Dog->Left(), -62);
    Tick();
    EXPECT_EQ(Dog->Left(), 508);
    EXPECT_TRUE(Holds(DogSheet)) << "the sheets alternate at each wrap";
    EXPECT_TRUE(Image1Next);
}

TEST_F(TUsmevyTest, OnlyAPositionPastMinus65Wraps) {
    Dialog->Show();
    struct Case {
        int From;
        int After;
    };
    const Case cases[] = {{-50, -65}, {-51, 502}, {-65, 502}, {0, -15}, {600, 585}};
    for (const Case& c : cases) {
        Dog->SetLeft(c.From);
        Dialog->Timer1Timer(nullptr);
        EXPECT_EQ(Dog->Left(), c.After) << "from " << c.From;
    }
}

TEST_F(TUsmevyTest, TheDogIsDrawnStretchedAndItsOldPlaceIsCleared) {
    Dialog->Show();
    Platform.FlushPaints();
    // At 492 only the leftmost 10 of its 65 columns lie in the 502-pixel-wide client area.
    const int frame = Dog->ActivePicture();
    ASSERT_LT(frame, 6) << "the first paint with a sheet brought 24094 back to the strip";
    auto expectFrameAt = [&](int left, int picture, int columns) {
        for (int y = 0; y < 57; ++y)
            for (int x = 0; x < columns; ++x)
                ASSERT_EQ(Dialog->Backing().At(left + x, 24 + y), DogSheet.At(picture * 34 + x * 34 / 65, y * 34 / 57))
                    << "frame " << picture << " at " << x << "," << y;
    };
    expectFrameAt(492, frame, 10);
    Tick(10);
    ASSERT_EQ(Dog->Left(), 342);
    expectFrameAt(342, Dog->ActivePicture(), 65);
    EXPECT_EQ(ColorOf(Dialog->Backing().At(501, 50)), clSilver) << "where the dog was, the dialog's ground again";
}

TEST_F(TUsmevyTest, EachModalShowingActivatesOnceStartsWithTheWholeDogAndStopsItOnClosing) {
    int activations = 0;
    int deactivations = 0;
    const TNotifyEvent activate = Dialog->OnActivate;
    const TNotifyEvent deactivate = Dialog->OnDeactivate;
    Dialog->OnActivate = [&](TObject* s) { ++activations; activate(s); };
    Dialog->OnDeactivate = [&](TObject* s) { ++deactivations; deactivate(s); };

    // First opening: the first wrap loads the headless dog, then Enter on the focused button closes.
    Platform.Post([&] {
        EXPECT_TRUE(Dialog->Timer1->Running());
        EXPECT_TRUE(Dialog->KelanButton1->Focused());
        Tick(38);
        EXPECT_TRUE(Holds(HeadlessSheet));
        Tick(5);
        Dialog->Input().PeerKeyDown(VK_RETURN, 0);
    });
    EXPECT_EQ(Dialog->ShowModal(), mrOk);
    EXPECT_EQ(activations, 1);
    EXPECT_EQ(deactivations, 1);
    EXPECT_FALSE(Dialog->Timer1->Running());
    const int left = Dog->Left();
    Tick(20);
    EXPECT_EQ(Dog->Left(), left) << "the dog stands still while the dialog is closed";

    // Second opening, ended by the close box: the dog goes on from where it stood, with its head again,
    // and its next wrap is headless.
    Platform.Post([&] {
        EXPECT_TRUE(Holds(DogSheet));
        Tick();
        EXPECT_EQ(Dog->Left(), left - 15);
        while (Dog->Left() != Dialog->Width()) Tick();
        EXPECT_TRUE(Holds(HeadlessSheet));
        Dialog->Input().PeerCloseRequest();
    });
    EXPECT_EQ(Dialog->ShowModal(), mrCancel);
    EXPECT_EQ(activations, 2);
    EXPECT_EQ(deactivations, 2);
    EXPECT_FALSE(Dialog->Timer1->Running());
    EXPECT_TRUE(Platform.Errors().empty());
}

// The memo's native view is made once; Tab and Shift+Tab from the view move between it and the
// button, and each opening finds the same view with the text handed over only once.
TEST_F(TUsmevyTest, TabGoesBetweenTheButtonAndTheMemoWhoseViewLastsAcrossOpenings) {
    TNullTextView* view = nullptr;
    std::vector<std::string> focus;
    auto note = [&] { focus.push_back(Dialog->ActiveControl()->Name() + (view->Focused() ? "+view" : "")); };
    Platform.Post([&] {
        const auto& children = static_cast<TNullWindowPeer*>(Dialog->Peer())->Children();
        ASSERT_EQ(children.size(), 1u);
        view = children.front();
        EXPECT_EQ(view->Bounds, Bounds(16, 88, 473, 201));
        EXPECT_TRUE(view->Visible);
        EXPECT_TRUE(view->ReadOnly);
        EXPECT_EQ(view->Lines.size(), 952u);
        note();
        Dialog->Input().PeerKeyDown(VK_TAB, 0);
        note();
        view->PressKey(VK_RETURN);  // the memo keeps Enter to itself
        note();
        view->PressKey(VK_TAB, ssShift);
        note();
        Dialog->Input().PeerKeyDown(VK_TAB, ssShift);
        note();
        view->PressKey(VK_TAB);
        note();
        Dialog->Input().PeerKeyDown(VK_RETURN, 0);
    });
    EXPECT_EQ(Dialog->ShowModal(), mrOk);
    EXPECT_EQ(focus, (std::vector<std::string>{"KelanButton1", "Memo1+view", "Memo1+view", "KelanButton1",
                                               "Memo1+view", "KelanButton1"}));

    Platform.Post([&] {
        const auto& children = static_cast<TNullWindowPeer*>(Dialog->Peer())->Children();
        ASSERT_EQ(children.size(), 1u);
        EXPECT_EQ(children.front(), view);
        EXPECT_EQ(view->LineHandovers, 1);
        Dialog->Input().PeerCloseRequest();
    });
    EXPECT_EQ(Dialog->ShowModal(), mrCancel);
}

// The memo's view is told what its menu says in the program's language: each caption with an access key,
// each shortcut in the form the backends show, and every character one that code page 1250 holds.
TEST_F(TUsmevyTest, TheMemosViewIsHandedItsMenuInTheProgramsLanguage) {
    Dialog->Show();
    const auto& children = static_cast<TNullWindowPeer*>(Dialog->Peer())->Children();
    ASSERT_EQ(children.size(), 1u);
    const TTextViewMenu& menu = children.front()->Menu;
    EXPECT_EQ(menu.Copy.Caption, "&Kopírovat");
    EXPECT_EQ(menu.SelectAll.Caption, "Vybrat &vše");
    EXPECT_EQ(menu.Copy.Shortcut, "Ctrl+C");
    EXPECT_EQ(menu.SelectAll.Shortcut, "Ctrl+A");
    for (const TTextViewMenuItem& item : {menu.Copy, menu.SelectAll})
        for (const std::string& text : {item.Caption, item.Shortcut})
            for (std::size_t i = 0; i < text.size();) EXPECT_TRUE(InCodePage1250(utf8::Decode(text, i))) << text;
    Dialog->Hide();
}

// The native view goes with the window it lives in: a window made anew after another program
// destroyed the old one gets a view of its own, with the jokes and the focus where the form has it.
TEST_F(TUsmevyTest, AfterItsWindowIsDestroyedFromOutsideTheDialogReopensWithTheJokes) {
    Platform.Post([&] {
        Dialog->Input().PeerKeyDown(VK_TAB, 0);  // the focus into the memo
        Dialog->Input().PeerDestroyed();
    });
    EXPECT_EQ(Dialog->ShowModal(), mrCancel);
    Platform.Post([&] {
        const auto& children = static_cast<TNullWindowPeer*>(Dialog->Peer())->Children();
        ASSERT_EQ(children.size(), 1u);
        const TNullTextView* view = children.front();
        EXPECT_TRUE(view->Visible);
        EXPECT_EQ(view->Lines, Dialog->Memo1->Lines());
        EXPECT_EQ(Dialog->ActiveControl(), Dialog->Memo1);
        EXPECT_TRUE(view->Focused());
    });
    Platform.Post([&] { Dialog->Input().PeerCloseRequest(); });
    EXPECT_EQ(Dialog->ShowModal(), mrCancel);
}

}  // namespace
