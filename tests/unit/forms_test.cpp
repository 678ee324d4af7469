// Forms and the application: creation, the first showing, modal showing and the end of the run.
#include "framework/ExtCtrls.h"
#include "framework/Forms.h"
#include "framework/StdCtrls.h"
#include "tests/support/ProbeForm.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace {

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

// The probe with a label that sizes itself to its caption as the form is loaded.
class TLabelledForm : public TProbeForm {
public:
    explicit TLabelledForm(TComponent* owner) : TProbeForm(owner) {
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
    b->SetClientSize(150, 80);
    b->Show();
    ASSERT_TRUE(b->HasBacking());
    EXPECT_EQ(b->Backing().Width(), 150);
    EXPECT_EQ(b->Backing().Height(), 80);
}

TEST_F(TFrameworkTest, ShowCentresOnceActivatesOnceAndFocusesTheFirstTabStop) {
    TProbeForm* form;
    App.CreateForm(form);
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
    EXPECT_EQ(form->Peer()->Position(), (TPoint{0, 20}));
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
        if (++ticks == 10) dialog->SetModalResult(mrOk);
    };
    bool inputBlockedWhileOpen = false;
    Platform.Post([&] {
        inputBlockedWhileOpen = !static_cast<TNullWindowPeer*>(main->Peer())->InputEnabled;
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
    // Before any window is shown the box has no window to stay in front of.
    App.HandleException(std::runtime_error("early"));
    IWindowPeer* shownIn = nullptr;
    Platform.Post([&] {
        shownIn = main->Peer();
        main->Input().PeerMouseDown(TMouseButton::mbLeft, ssLeft, {15, 15}, false);
        main->Input().PeerMouseUp(TMouseButton::mbLeft, 0, {15, 15});
    });
    Platform.Post([&] { main->Close(); });
    App.Run();
    EXPECT_TRUE(App.Terminated());
    EXPECT_EQ(Platform.Errors(), (std::vector<std::string>{"smiralum: early", "smiralum: boom"}));
    ASSERT_NE(shownIn, nullptr);
    EXPECT_EQ(Platform.ErrorOwners(), (std::vector<IWindowPeer*>{nullptr, shownIn})) << "the active form's window owns the box";
}

}  // namespace
