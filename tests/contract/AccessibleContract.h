// What a window peer promises assistive technology: the framework's objects as the platform's reader
// sees them (roles, names, descriptions, states, actions, the focus), the hit test the framework
// answers, actions run from the event loop, and the events the framework tells. Written once and run
// on each backend.
//
// Besides what Backend.h asks, a backend type has a reader, which asks what a screen reader asks,
// through the platform's own accessibility interface, and turns the answers back into the framework's
// terms:
//   static TReadObject ReadWindow(IWindowPeer&);
//   static int ReadCount(IWindowPeer&);
//   static TReadObject ReadChild(IWindowPeer&, int index);
//   static int ReadFocus(IWindowPeer&);                 the focused child, or -1
//   static int ReadHit(IWindowPeer&, TPoint client);    AccessibleSelf, AccessibleNowhere or a child
//   static void DoAction(IWindowPeer&, int index);      as a reader asks for the child's action
//   static std::vector<contract::TToldEvent> Told(IWindowPeer&);  what readers were told since Forget
//   static void Forget(IWindowPeer&);
//   static bool Listens();                             whether what readers are told can be heard here
//   static constexpr TAccessibleStates Unsaid;          states the platform has no way to tell a reader
#pragma once

#include "framework/Platform.h"
#include "tests/contract/Backend.h"
#include "tests/support/RecordingSink.h"
#include "tests/support/TestAccessibleSource.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace contract {

// One object as a reader read it. States holds what the platform can say of asFocusable, asFocused,
// asPressed, asDisabled, asInvisible and asLive.
struct TReadObject {
    TAccessibleRole Role = arNone;
    std::string Name;
    std::string Description;
    TAccessibleStates States;
    std::string Action;
};

struct TToldEvent {
    int Index;
    TAccessibleEvent Event;
    friend bool operator==(const TToldEvent&, const TToldEvent&) = default;
};

}  // namespace contract

template <class TBackend>
class AccessibleContract : public ::testing::Test {
protected:
    void SetUp() override {
        using namespace contract;
        Source.Window = AccessibleObject(arDialog, "O tomto programu ...", {0, 0, 240, 160});
        Source.Children = {
            AccessibleObject(arImage, "Portrét", Bounds(4, 4, 100, 150)),
            AccessibleObject(arStaticText, "Kdo se směje naposled, ten se směje nejlíp.", Bounds(110, 4, 120, 60), "", {asLive}),
            AccessibleObject(arPushButton, "Tož to ja", Bounds(120, 110, 100, 30), "press", {asFocusable, asFocused}),
            AccessibleObject(arLink, "O smíchu", Bounds(110, 70, 60, 14), "activate"),
            // Hidden, and lying over the picture: neither read as showing nor found by a hit.
            AccessibleObject(arStaticText, "Skrytý", Bounds(10, 10, 40, 40), "", {asInvisible}),
            // Over the button's right end: what lies later lies on top.
            AccessibleObject(arLink, "O programu", Bounds(200, 120, 40, 14), "activate"),
        };
        Source.Children[0].Description = "Žena na portrétu se směje";
        Source.Focus = 2;
        Backing.Resize(240, 160, clSilver);
        TWindowSpec spec{TWindowKind::Dialog, 240, 160, "O tomto programu ..."};
        spec.Accessible = &Source;
        Peer = TBackend::Platform().CreateWindow(Sink, spec, Backing);
        Peer->MoveTo({100, 80});
        Peer->Show();
        ASSERT_TRUE(RunUntil([&] { return TBackend::ReadCount(*Peer) == 6; }));
    }
    void TearDown() override { Peer.reset(); }

    static bool RunUntil(const std::function<bool()>& done) { return contract::RunUntil<TBackend>(done); }

    TTestAccessibleSource Source;
    TRecordingSink Sink;
    TSurface Backing;  // declared before the peer: it must outlive it
    std::unique_ptr<IWindowPeer> Peer;
};

TYPED_TEST_SUITE_P(AccessibleContract);

TYPED_TEST_P(AccessibleContract, ReadsTheWindowAndEachObjectWithRoleNameDescriptionStatesAndAction) {
    const contract::TReadObject window = TypeParam::ReadWindow(*this->Peer);
    EXPECT_EQ(window.Role, arDialog);
    EXPECT_EQ(window.Name, "O tomto programu ...");
    ASSERT_EQ(TypeParam::ReadCount(*this->Peer), 6);
    for (int i = 0; i < 6; ++i) {
        const TAccessibleFacts& want = this->Source.Children[static_cast<std::size_t>(i)];
        const contract::TReadObject got = TypeParam::ReadChild(*this->Peer, i);
        EXPECT_EQ(got.Role, want.Role) << i;
        EXPECT_EQ(got.Name, want.Name) << i;
        EXPECT_EQ(got.Description, want.Description) << i;
        EXPECT_EQ(got.Action, want.Action) << i;
        TAccessibleStates states = want.States;
        for (TAccessibleStateFlag flag : {asFocusable, asFocused, asPressed, asDefault, asDisabled, asInvisible, asLive})
            if (TypeParam::Unsaid.Contains(flag)) states.Exclude(flag);
        EXPECT_EQ(got.States, states) << i;
    }
    EXPECT_EQ(TypeParam::ReadFocus(*this->Peer), 2);
    EXPECT_FALSE(window.States.Contains(asFocused)) << "the focused object alone is focused";

    // Nothing is kept from before: what the source says now is what a reader reads next.
    this->Source.Children[2].Name = "Už dost !";
    this->Source.Children[2].States = {asFocusable, asPressed, asDisabled};
    this->Source.Focus = -1;
    const contract::TReadObject button = TypeParam::ReadChild(*this->Peer, 2);
    EXPECT_EQ(button.Name, "Už dost !");
    EXPECT_EQ(button.States, (TAccessibleStates{asFocusable, asPressed, asDisabled}));
    EXPECT_EQ(TypeParam::ReadFocus(*this->Peer), -1);
}

TYPED_TEST_P(AccessibleContract, AHitFindsTheTopmostShowingObjectTheWindowsGroundOrNothing) {
    struct Case {
        TPoint At;
        int Want;
        const char* What;
    };
    const Case cases[] = {
        {{20, 20}, 0, "the picture, under a hidden text"},
        {{150, 30}, 1, "the aphorism"},
        {{130, 125}, 2, "the button"},
        {{210, 125}, 5, "the link over the button's end"},
        {{239, 159}, AccessibleSelf, "the window's last pixel"},
        {{108, 100}, AccessibleSelf, "the ground between objects"},
        {{240, 20}, AccessibleNowhere, "right of the window"},
        {{-1, 20}, AccessibleNowhere, "left of the window"},
    };
    for (const Case& c : cases) EXPECT_EQ(TypeParam::ReadHit(*this->Peer, c.At), c.Want) << c.What;
    // The framework answers: a change of its facts is a change of the hit.
    this->Source.Children[5].States = {asInvisible};
    EXPECT_EQ(TypeParam::ReadHit(*this->Peer, {210, 125}), 2);
}

TYPED_TEST_P(AccessibleContract, AnActionRunsFromTheEventLoopNotInsideTheReadersRequest) {
    TypeParam::DoAction(*this->Peer, 3);
    EXPECT_TRUE(this->Source.Actions.empty()) << "an action may open a modal dialog: the reader's request returns first";
    ASSERT_TRUE(this->RunUntil([&] { return !this->Source.Actions.empty(); }));
    EXPECT_EQ(this->Source.Actions, std::vector<int>{3});
}

TYPED_TEST_P(AccessibleContract, TheFocusAndAnAnnouncementAreToldForTheirObject) {
    if (!TypeParam::Listens()) GTEST_SKIP() << "no assistive technology on this platform to tell";
    // A focus is told in the window that has the keyboard: once the window system has given it.
    this->Peer->Activate();
    if constexpr (TypeParam::HasWindowSystem) {
        ASSERT_TRUE(this->RunUntil([&] { return this->Sink.Focused > 0; })) << "the window was not told it has the focus";
    }
    TypeParam::Forget(*this->Peer);
    this->Peer->AccessibleEvent(2, aeFocus);
    this->Peer->AccessibleEvent(1, aeNameChanged);
    this->Peer->AccessibleEvent(1, aeAnnounce);
    const std::vector<contract::TToldEvent> want{{2, aeFocus}, {1, aeNameChanged}, {1, aeAnnounce}};
    EXPECT_TRUE(this->RunUntil([&] { return TypeParam::Told(*this->Peer).size() >= want.size(); }));
    EXPECT_EQ(TypeParam::Told(*this->Peer), want);
}

REGISTER_TYPED_TEST_SUITE_P(AccessibleContract, ReadsTheWindowAndEachObjectWithRoleNameDescriptionStatesAndAction,
                            AHitFindsTheTopmostShowingObjectTheWindowsGroundOrNothing,
                            AnActionRunsFromTheEventLoopNotInsideTheReadersRequest,
                            TheFocusAndAnAnnouncementAreToldForTheirObject);
