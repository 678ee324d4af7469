// Mouse and keys reaching a form: which control gets them, capture, clicks and double clicks, Tab.
#include "framework/KeyPolicy.h"
#include "tests/support/ProbeForm.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// What every backend reports alike and the framework alone sorts: which code points are text. The edges of
// the C0 and C1 control ranges and DEL; beyond them Czech letters, the no-break space and the astral planes.
TEST(KeyPolicy, ControlCharactersAreKeysAndEverythingElseIsText) {
    for (const char32_t ch : {0x00u, 0x08u, 0x09u, 0x0Du, 0x1Bu, 0x1Fu, 0x7Fu, 0x80u, 0x9Fu})
        EXPECT_FALSE(IsTypedCharacter(ch)) << std::hex << static_cast<unsigned>(ch);
    for (const char32_t ch : {0x20u, 0x7Eu, 0xA0u, 0x11Bu, 0x20ACu, 0x1F600u})
        EXPECT_TRUE(IsTypedCharacter(ch)) << std::hex << static_cast<unsigned>(ch);
    EXPECT_FALSE(CharacterActs(U'a', /*repeat=*/true));
    EXPECT_TRUE(KeyDownActs(VK_TAB, ssRepeat));
    EXPECT_FALSE(KeyDownActs(VK_ESCAPE, ssRepeat | ssShift));
}

TEST_F(TFrameworkTest, MouseGoesToTheControlUnderThePointerOrToTheFormBackground) {
    TProbeForm* form;
    App.CreateForm(form);
    form->Show();
    IWindowSink& in = form->Input();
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
    in.PeerMouseMove(ssLeft, {-30, 500});
    in.PeerMouseUp(TMouseButton::mbLeft, 0, {-30, 500});
    EXPECT_EQ(form->Log, (std::vector<std::string>{"form down 0 50,60", "form move -30,500", "form up -30,500"}));
    form->Log.clear();
    // Right: outside the window nothing arrives, the release included.
    in.PeerMouseDown(TMouseButton::mbRight, ssRight, {50, 60}, false);
    in.PeerMouseMove(ssRight, {-30, 500});
    in.PeerMouseUp(TMouseButton::mbRight, 0, {-30, 500});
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
    EXPECT_EQ(form->Log, (std::vector<std::string>{"form down 0 15,15"}));
}

TEST_F(TFrameworkTest, TabMovesTheFocusAroundAndFocusChangesAreBroadcast) {
    TProbeForm* form;
    App.CreateForm(form);
    form->Show();
    int changes = 0;
    form->Second->OnEnter = [&](TObject*) { ++changes; };
    form->Input().PeerKeyDown(VK_TAB, 0);
    EXPECT_EQ(form->ActiveControl(), form->Second);
    form->Input().PeerKeyDown(VK_TAB, 0);
    EXPECT_EQ(form->ActiveControl(), form->First);
    form->Input().PeerKeyDown(VK_TAB, ssShift);
    EXPECT_EQ(form->ActiveControl(), form->Second);
    EXPECT_EQ(changes, 2);
}

}  // namespace
