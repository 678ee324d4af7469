// The Qt backend's accessible interfaces over a window peer: what a reader gets through Qt, and an
// action that runs from the event loop rather than inside the reader's request.
#include "platform/qt/QtTextView.h"
#include "platform/qt/QtWindowPeer.h"
#include "tests/support/RecordingSink.h"
#include "tests/support/TestAccessibleSource.h"
#include "tests/widget/TestPlatform.h"

#include <gtest/gtest.h>

#include <QAccessible>
#include <QPointer>
#include <QWidget>

#include <memory>
#include <vector>

namespace {

// Both callbacks do nothing: the memo test reads the text view through Qt's accessible interface
// and checks none of what the view would report back.
class TQuietChildSink final : public IChildSink {
public:
    void ChildKeyDown(std::uint16_t, TShiftState) override {}
    void ChildFocused() override {}
};

// The window gets the address of Source, not a finished tree, so a test changes Source in place
// and reads the outcome through Window. SetUp fills Source before it makes the window. A fatal
// failure in SetUp skips the test body, but TearDown still runs.
class TQtAccessibleTest : public ::testing::Test {
protected:
    void SetUp() override {
        Source.Window = AccessibleObject(arDialog, "O tomto programu ...", {0, 0, 200, 120});
        Source.Children = {
            AccessibleObject(arStaticText, "Věnování", Bounds(10, 8, 120, 40)),
            AccessibleObject(arPushButton, "Tož to ja", Bounds(40, 60, 100, 30), "press", {asFocusable, asFocused, asDefault}),
            AccessibleObject(arLink, "O smíchu", Bounds(150, 100, 45, 14), "activate"),
            AccessibleObject(arImage, "Portrét", Bounds(140, 8, 50, 50)),
        };
        Source.Children[1].Shortcut = "Alt+T";
        Source.Children[3].Description = "Žena na portrétu se směje";
        // An index into Children: 1 is the button, the object that also carries asFocused, so the
        // window's focusChild() and the button's own focused state have to agree.
        Source.Focus = 1;
        Backing.Resize(200, 120, clWhite);
        // The title starts with a space while the source's window name does not, so the name check
        // in the first test distinguishes the source's name from the title as given here.
        TWindowSpec spec{TWindowKind::Dialog, 200, 120, " O tomto programu ..."};
        spec.Accessible = &Source;
        Peer = TestPlatform().CreateWindow(Sink, spec, Backing);
        Widget = QtPeerWidget(*Peer);
        ASSERT_NE(Widget, nullptr);
        Peer->Show();
        // Places are compared with the widget's position on the screen, so the window has to be up
        // before a test reads them.
        ASSERT_TRUE(RunUntil([&] { return Sink.Paints() > 0; }));
        Window = QAccessible::queryAccessibleInterface(Widget.data());
        ASSERT_NE(Window, nullptr);
    }
    void TearDown() override {
        // This copy becomes null when Qt deletes the widget, which may happen only later in the
        // event loop. The wait keeps a window from living on into the next test on the shared
        // platform. The view goes before the peer that made it.
        const QPointer<QWidget> widget = Widget;
        View.reset();
        Peer.reset();
        EXPECT_TRUE(RunUntil([&] { return widget.isNull(); }));
    }

    TTestAccessibleSource Source;
    TRecordingSink Sink;
    TSurface Backing;  // declared before the peer: it must outlive it
    std::unique_ptr<IWindowPeer> Peer;
    std::unique_ptr<ITextViewPeer> View;
    QPointer<QWidget> Widget;
    // Owned by Qt's accessibility cache and never deleted here; it is good only while the widget
    // lives.
    QAccessibleInterface* Window = nullptr;
};

TEST_F(TQtAccessibleTest, TheWindowsChildrenAreTheSourcesObjectsWithTheirRolesNamesStatesAndPlaces) {
    EXPECT_EQ(Window->role(), QAccessible::Dialog);
    EXPECT_EQ(Window->text(QAccessible::Name), QString("O tomto programu ..."));
    ASSERT_EQ(Window->childCount(), 4);
    // The entries stand in the order of Source.Children, since the loop pairs them by index.
    struct Expected {
        QAccessible::Role Role;
        QString Name;
        QStringList Actions;
    };
    const Expected expected[] = {
        {QAccessible::StaticText, "Věnování", {}},
        {QAccessible::Button, "Tož to ja", {"press"}},
        {QAccessible::Link, "O smíchu", {"activate"}},
        {QAccessible::Graphic, "Portrét", {}},
    };
    for (int i = 0; i < 4; ++i) {
        QAccessibleInterface* child = Window->child(i);
        ASSERT_NE(child, nullptr) << i;
        EXPECT_TRUE(child->isValid()) << i;
        EXPECT_EQ(child->role(), expected[i].Role) << i;
        EXPECT_EQ(child->text(QAccessible::Name), expected[i].Name) << i;
        EXPECT_EQ(child->parent(), Window) << i;
        EXPECT_EQ(Window->indexOfChild(child), i) << i;
        EXPECT_EQ(Window->child(i), child) << "one interface per object, " << i;
        QAccessibleActionInterface* action = child->actionInterface();
        // No action interface and an interface with an empty list count alike here; the next test
        // is stricter and wants null for static text.
        EXPECT_EQ(action ? action->actionNames() : QStringList(), expected[i].Actions) << i;
        // At the screen's ratio of 1 the places are the window's own plus the object's.
        const TRect b = Source.Children[static_cast<std::size_t>(i)].Bounds;
        // For the button at (40, 60), 100 by 30, in a window whose client corner is at (X, Y),
        // this expects the corner (X + 40, Y + 60); its centre is then (X + 89, Y + 74). The four
        // objects do not overlap, so each centre can hit only one of them.
        EXPECT_EQ(child->rect(), QRect(Widget->mapToGlobal(QPoint(b.Left, b.Top)), QSize(b.Width(), b.Height()))) << i;
        const QPoint centre = child->rect().center();
        EXPECT_EQ(Window->childAt(centre.x(), centre.y()), child) << i;
    }
    QAccessibleInterface* button = Window->child(1);
    EXPECT_TRUE(button->state().focusable);
    EXPECT_TRUE(button->state().focused);
    EXPECT_TRUE(button->state().defaultButton);
    EXPECT_FALSE(Window->child(2)->state().focused);
    EXPECT_EQ(button->text(QAccessible::Accelerator), QString("Alt+T"));
    EXPECT_EQ(button->actionInterface()->keyBindingsForAction("press"), QStringList("Alt+T"));
    EXPECT_EQ(Window->child(3)->text(QAccessible::Description), QString("Žena na portrétu se směje"));
    EXPECT_EQ(Window->focusChild(), button);

    // What the source says now is what a reader gets next: nothing is kept from before.
    Source.Children[1].Name = "Beru na vědomí";
    // The whole set is replaced, so asFocused is gone while Source.Focus is still 1: the focused
    // state has to follow the object's flags, not the focus index.
    Source.Children[1].States = {asPressed, asDisabled};
    EXPECT_EQ(button->text(QAccessible::Name), QString("Beru na vědomí"));
    EXPECT_TRUE(button->state().pressed);
    EXPECT_TRUE(button->state().disabled);
    EXPECT_FALSE(button->state().focused);
}

TEST_F(TQtAccessibleTest, AnActionRunsFromTheEventLoopNotInsideTheReadersRequest) {
    QAccessibleActionInterface* link = Window->child(2)->actionInterface();
    ASSERT_NE(link, nullptr);
    link->doAction("press");  // not this object's action
    link->doAction("activate");
    EXPECT_TRUE(Source.Actions.empty()) << "an action may open a modal dialog: the reader's request must return first";
    ASSERT_TRUE(RunUntil([&] { return !Source.Actions.empty(); }));
    // The source notes the index of the object acted on: the link is child 2. A single entry also
    // shows that the "press" asked for before it did not run ahead of it.
    EXPECT_EQ(Source.Actions, std::vector<int>{2});
    EXPECT_EQ(Window->child(0)->actionInterface(), nullptr) << "static text has no action";
}

TEST_F(TQtAccessibleTest, TheMemoIsTheToolkitsOwnTextViewWithItsText) {
    TQuietChildSink childSink;
    View = Peer->CreateTextView(childSink);
    View->SetBounds(Bounds(10, 50, 100, 40));
    View->SetLines({"Paní učitelka vrací opravené úkoly", "a zlobí se"});
    View->SetVisible(true);
    // For a native object the source gives only the role and the view; the text has to come from
    // the interface of the widget itself. Added after the four objects from SetUp, it becomes
    // child 4.
    TAccessibleFacts memo;
    memo.Role = arNative;
    memo.Native = View.get();
    Source.Children.push_back(memo);
    ASSERT_EQ(Window->childCount(), 5);
    QAccessibleInterface* child = Window->child(4);
    ASSERT_NE(child, nullptr);
    EXPECT_EQ(child->object(), QtTextViewWidget(*View));
    QAccessibleTextInterface* text = child->textInterface();
    ASSERT_NE(text, nullptr);
    EXPECT_TRUE(text->text(0, text->characterCount()).startsWith("Paní učitelka")) << text->text(0, 40).toStdString();
    EXPECT_EQ(Window->indexOfChild(child), 4);
}

}  // namespace
