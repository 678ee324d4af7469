// Forms and what the window system does to their windows: placement, frames, moves, modality, a
// window destroyed from outside, the mouse taken away, and presses in different windows.
#include "controls/KelanBtn.h"
#include "forms/ProgramForms.h"
#include "forms/Smira1.h"
#include "forms/Usmevy1.h"
#include "forms/Venovan1.h"
#include "framework/StdCtrls.h"
#include "platform/null/NullPlatform.h"
#include "tests/support/NullApplication.h"
#include "tests/support/TestResources.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class TLogForm : public TForm {
public:
    explicit TLogForm(TComponent* owner) : TForm(owner) {
        SetBorderStyle(bsDialog);
        SetClientSize(300, 100);
        Box = AddControl<TPaintBox>("Box", 10, 10, 20, 20);
        Box->OnClick = [this](TObject*) { Log.push_back("box click"); };
        Box->OnDblClick = [this](TObject*) { Log.push_back("box dblclick"); };
        Other = AddControl<TPaintBox>("Other", 40, 10, 20, 20);
        Other->OnClick = [this](TObject*) { Log.push_back("other click"); };
        Button = AddControl<TKelanButton>("Button", 100, 40, 91, 41);
    }
    TPaintBox* Box;
    TPaintBox* Other;
    TKelanButton* Button;
    std::vector<std::string> Log;
};

struct TWindowSystemTest : testing::Test, TNullApplication {
    TWindowSystemTest() : TNullApplication("smiralum") {}
    TNullWindowPeer* PeerOf(TCustomForm* form) { return static_cast<TNullWindowPeer*>(form->Peer()); }
    static void Press(TCustomForm* form, TPoint p, bool dbl) {
        form->Input().PeerMouseDown(TMouseButton::mbLeft, ssLeft | (dbl ? ssDouble : 0), p, dbl);
        form->Input().PeerMouseUp(TMouseButton::mbLeft, 0, p);
    }
};

TEST_F(TWindowSystemTest, CentringUsesTheWholeScreenAndTheFrameArrivingLateCountsInTheOuterSize) {
    TLogForm* form;
    App.CreateForm(form);
    Platform.SetScreenRect({0, 0, 1000, 700});
    form->SetPosition(poScreenCenter);
    form->Show();
    EXPECT_EQ(form->Left(), 350);
    EXPECT_EQ(form->Top(), 300);
    EXPECT_EQ(form->Width(), 300);
    // The window manager puts its frame around the window after it was shown.
    PeerOf(form)->PlaceBySystem({349, 280}, {1, 20, 1, 1});
    EXPECT_EQ(form->Left(), 349);
    EXPECT_EQ(form->Top(), 280);
    EXPECT_EQ(form->Width(), 302);
    EXPECT_EQ(form->Height(), 121);
    EXPECT_EQ(form->ClientWidth(), 300);
}

TEST_F(TWindowSystemTest, ADialogMovedByHandReopensWhereItWasLeft) {
    TLogForm* main;
    TLogForm* dialog;
    App.CreateForm(main);
    App.CreateForm(dialog);
    dialog->SetPosition(poScreenCenter);
    main->Show();
    Platform.Post([&] {
        PeerOf(dialog)->PlaceBySystem({40, 50}, {});
        dialog->SetModalResult(mrOk);
    });
    EXPECT_EQ(dialog->ShowModal(), mrOk);
    TPoint shownAt;
    Platform.Post([&] {
        shownAt = PeerOf(dialog)->Pos;
        dialog->SetModalResult(mrOk);
    });
    dialog->ShowModal();
    EXPECT_EQ(shownAt, (TPoint{40, 50}));
    EXPECT_EQ(dialog->Left(), 40);
}

// After the window manager moved the portrait window, a drag by its background starts from where the
// window really is.
TEST_F(TWindowSystemTest, ABackgroundDragAfterAnOutsideMoveStartsFromTheRealPlace) {
    CreateProgramForms(App);
    SmiraForm->Show();
    TNullWindowPeer* peer = PeerOf(SmiraForm);
    peer->PlaceBySystem({500, 400}, {});
    for (TMouseButton button : {TMouseButton::mbLeft, TMouseButton::mbMiddle}) {
        const TPoint start = peer->Pos;
        SmiraForm->Input().PeerMouseDown(button, 0, {300, 100}, false);
        SmiraForm->Input().PeerMouseMove(0, {304, 103});
        SmiraForm->Input().PeerMouseUp(button, 0, {304, 103});
        EXPECT_EQ(peer->Pos, (TPoint{start.X + 4, start.Y + 3}));
    }
}

// Where windows cannot place themselves (Wayland) a move from code stays a move; only a drag by hand
// in progress hands the window to the compositor.
TEST_F(TWindowSystemTest, OnlyADragInProgressAsksTheCompositorToMoveTheWindow) {
    TLogForm* form;
    App.CreateForm(form);
    form->Show();
    TNullWindowPeer* peer = PeerOf(form);
    peer->PlacesItself = false;
    form->SetLeft(120);
    form->SetTop(130);
    EXPECT_EQ(peer->SystemMoves, 0);
    EXPECT_EQ(peer->Pos, (TPoint{120, 130}));
    form->Input().PeerMouseDown(TMouseButton::mbRight, ssRight, {200, 90}, false);
    form->SetLeft(125);
    EXPECT_EQ(peer->SystemMoves, 1);
    form->Input().PeerMouseUp(TMouseButton::mbRight, 0, {200, 90});
    form->SetLeft(140);
    EXPECT_EQ(peer->SystemMoves, 1);
}

TEST_F(TWindowSystemTest, AModalShowingIsModalForTheWindowSystemAndEndsCancelledWhenTheProgramEnds) {
    TLogForm* main;
    TLogForm* dialog;
    App.CreateForm(main);
    App.CreateForm(dialog);
    main->Show();
    bool modalWhileShown = false;
    IWindowPeer* ownerWhileShown = nullptr;
    Platform.Post([&] {
        modalWhileShown = PeerOf(dialog)->Modal && PeerOf(dialog)->Shown;
        ownerWhileShown = PeerOf(dialog)->ModalOwner;
        App.Terminate();
    });
    EXPECT_EQ(dialog->ShowModal(), mrCancel);
    EXPECT_TRUE(modalWhileShown);
    EXPECT_EQ(ownerWhileShown, PeerOf(main)) << "the window it was opened from";
    EXPECT_FALSE(PeerOf(dialog)->Modal);
    EXPECT_EQ(PeerOf(dialog)->ModalOwner, nullptr);
    EXPECT_FALSE(PeerOf(dialog)->Shown);
}

// A dialog opened from another dialog belongs to that one; with none of the program's windows active
// it belongs to the main window, and with the main window hidden to none.
TEST_F(TWindowSystemTest, AModalDialogBelongsToTheWindowItWasOpenedFrom) {
    TLogForm* main;
    TLogForm* first;
    TLogForm* second;
    App.CreateForm(main);
    App.CreateForm(first);
    App.CreateForm(second);
    main->Show();
    std::vector<IWindowPeer*> owners;
    auto note = [&] {
        owners.push_back(PeerOf(second)->ModalOwner);
        second->SetModalResult(mrOk);
    };
    // The second dialog opened from the first while the first is up.
    Platform.Post([&] {
        Platform.Post(note);
        second->ShowModal();
        first->SetModalResult(mrOk);
    });
    first->ShowModal();
    App.SetActiveForm(nullptr);  // the user went to another program
    Platform.Post(note);
    second->ShowModal();
    main->Hide();
    App.SetActiveForm(nullptr);
    Platform.Post(note);
    second->ShowModal();
    EXPECT_EQ(owners, (std::vector<IWindowPeer*>{PeerOf(first), PeerOf(main), nullptr}));
}

// Another program destroys the window: a modal showing ends cancelled and the dialog opens again with
// a new window; the main window's end ends the program.
TEST_F(TWindowSystemTest, AWindowDestroyedFromOutsideIsClosedAsItsCloseCommandWould) {
    TLogForm* main;
    TLogForm* dialog;
    App.CreateForm(main);
    App.CreateForm(dialog);
    main->Show();
    Platform.Post([&] { dialog->Input().PeerDestroyed(); });
    EXPECT_EQ(dialog->ShowModal(), mrCancel);
    EXPECT_FALSE(dialog->HasWindow());
    EXPECT_FALSE(dialog->Visible());
    EXPECT_TRUE(PeerOf(main)->InputEnabled);
    EXPECT_TRUE(main->Active());

    Platform.Post([&] {
        EXPECT_TRUE(dialog->HasWindow() && PeerOf(dialog)->Shown);
        dialog->SetModalResult(mrOk);
    });
    EXPECT_EQ(dialog->ShowModal(), mrOk);

    Platform.Post([&] { main->Input().PeerDestroyed(); });
    App.Run();
    EXPECT_TRUE(App.Terminated());
    EXPECT_TRUE(Platform.Errors().empty());
}

// A button held down when its window goes away (the dialog ended by a key, another modal window, the
// window destroyed) does not stay drawn pressed.
TEST_F(TWindowSystemTest, LosingTheMouseDrawsAPressedButtonReleased) {
    TLogForm* form;
    App.CreateForm(form);
    TKelanButton* button = form->Button;
    form->Show();
    // A whole click first, so that the button has the focus as it will have after every press below.
    Press(form, {120, 60}, false);
    Platform.FlushPaints();
    const TSurface released = form->Backing();
    const std::vector<std::function<void()>> losses{
        [&] { form->Hide(); },
        [&] { form->SetInputEnabled(false); },
        [&] { form->Input().PeerDestroyed(); },
    };
    for (std::size_t i = 0; i < losses.size(); ++i) {
        SCOPED_TRACE(i);
        form->Input().PeerMouseDown(TMouseButton::mbLeft, ssLeft, {120, 60}, false);
        Platform.FlushPaints();
        ASSERT_NE(form->Backing().Pixels(), released.Pixels()) << "pressed look";
        losses[i]();
        form->SetInputEnabled(true);
        form->Show();
        Platform.FlushPaints();
        EXPECT_EQ(form->Backing().Pixels(), released.Pixels());
        // The release that comes afterwards clicks nothing.
        int clicks = 0;
        button->OnClick = [&](TObject*) { ++clicks; };
        form->Input().PeerMouseUp(TMouseButton::mbLeft, 0, {120, 60});
        EXPECT_EQ(clicks, 0);
    }
}

// The toolkit's double click counts time and distance only; the second press must also reach the same
// control of the same window.
TEST_F(TWindowSystemTest, ADoubleClickNeedsBothPressesOnTheSameControl) {
    TLogForm* first;
    TLogForm* second;
    App.CreateForm(first);
    App.CreateForm(second);
    first->Show();
    second->Show();
    Press(first, {15, 15}, false);
    Press(second, {15, 15}, true);
    Press(second, {45, 15}, true);
    EXPECT_EQ(first->Log, std::vector<std::string>{"box click"});
    EXPECT_EQ(second->Log, (std::vector<std::string>{"box click", "other click"}));
    second->Log.clear();
    Press(second, {15, 15}, false);
    Press(second, {15, 15}, true);
    EXPECT_EQ(second->Log, (std::vector<std::string>{"box click", "box dblclick"}));
}

}  // namespace

namespace {

// Window (form client) and control coordinates convert both ways through every level of parents, as
// a dialog's controls inside panels need.
TEST_F(TWindowSystemTest, CoordinatesConvertThroughEveryLevelOfParents) {
    TLogForm* form;
    App.CreateForm(form);
    auto* panel = form->AddControl<TCustomControl>("Panel", 100, 10, 80, 60);
    auto* inner = form->AddControl<TCustomControl>("Inner", 5, 6, 40, 30);
    inner->SetParent(panel);
    auto* box = form->AddControl<TPaintBox>("Deep", 7, 8, 10, 10);
    box->SetParent(inner);
    EXPECT_EQ(box->ClientToForm(TPoint{1, 2}), (TPoint{113, 26}));
    EXPECT_EQ(box->FormToClient(TPoint{113, 26}), (TPoint{1, 2}));
    EXPECT_EQ(box->ClientToForm(box->ClientRect()), (TRect{112, 24, 122, 34}));
    EXPECT_EQ(form->ClientToForm(TPoint{3, 4}), (TPoint{3, 4}));
}

}  // namespace
