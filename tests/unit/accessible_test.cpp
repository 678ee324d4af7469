// What a screen reader is told about the program's windows, and when, on the screenless backend.
#include "forms/ProgramForms.h"
#include "forms/Smira1.h"
#include "forms/Smira1Quotes.h"
#include "forms/Usmevy1.h"
#include "forms/Venovan1.h"
#include "framework/Accessible.h"
#include "framework/Utf8Scan.h"
#include "platform/null/NullPlatform.h"
#include "tests/support/CodePage1250.h"
#include "tests/support/NullApplication.h"
#include "tests/support/TestResources.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using TReport = TNullWindowPeer::TAccessibleReport;

// Checks what the program's windows tell assistive technology: names, roles, states and actions,
// and the events reported as these change. The first test calls the text helpers directly. The
// others build the program's forms on the null platform, show them, read their facts through the
// IAccessibleSource kept in the null peer's Spec, and compare the events logged in the peer's
// AccessibleEvents. A child is known by its place in the list, and for the main window several
// tests rely on 0 being the portrait, 1 the aphorism, 2 the button, and 3 and 4 the links.
TEST(AccessibleText, CaptionsAreReadWithoutAcceleratorMarksAndOnOneLine) {
    struct Case {
        const char* Caption;
        bool Prefixes;
        const char* Text;
        const char* Shortcut;
    };
    // A doubled mark reads as one ampersand and claims no shortcut, so "&&A &čas" gives Alt+č. A
    // single mark at the very end is dropped. CR, LF and the pair CR LF each become one space, a
    // space already before the break is not doubled, and a break at the end leaves nothing behind.
    const Case cases[] = {
        {"Beru na vědomí", true, "Beru na vědomí", ""},
        {"&Beru", true, "Beru", "Alt+B"},
        {"Tož &to ja", true, "Tož to ja", "Alt+T"},
        {"Ryby && raci", true, "Ryby & raci", ""},
        {"&&A &čas", true, "&A čas", "Alt+č"},
        {"konec&", true, "konec", ""},
        {"Jedna\rdruhá\r\ntřetí\nčtvrtá", true, "Jedna druhá třetí čtvrtá", ""},
        {"Na konci řádku \rmezera", true, "Na konci řádku mezera", ""},
        {"Tom & Jerry\r", false, "Tom & Jerry", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(AccessibleText(c.Caption, c.Prefixes), c.Text) << c.Caption;
        // Without prefixes an ampersand is plain text, so that row has no shortcut to check.
        if (c.Prefixes) {
            EXPECT_EQ(AccessibleShortcut(c.Caption), c.Shortcut) << c.Caption;
        }
    }
}

// Joins the test base with an application of its own, so each test starts with a new platform, a
// new application and new forms.
struct TAccessibleTest : testing::Test, TNullApplication {

    void SetUp() override {
        Platform.SetScreenRect({0, 0, 1024, 768});
        CreateProgramForms(App);
    }
    // The peer is dereferenced at once, so the form must already have one; the tests show a form,
    // or have it opened, before they come here.
    static TNullWindowPeer& PeerOf(TCustomForm* form) { return *static_cast<TNullWindowPeer*>(form->Peer()); }
    // The source the window was made with: what a backend hands to assistive technology.
    static IAccessibleSource& SourceOf(TCustomForm* form) {
        IAccessibleSource* source = PeerOf(form).Spec.Accessible;
        EXPECT_NE(source, nullptr);
        return *source;
    }
    // Returns a snapshot taken at the call. A later change to a control needs a new call to be
    // seen.
    static std::vector<TAccessibleFacts> Children(TCustomForm* form) {
        IAccessibleSource& source = SourceOf(form);
        std::vector<TAccessibleFacts> children;
        for (int i = 0; i < source.AccessibleCount(); ++i) children.push_back(source.AccessibleChild(i));
        return children;
    }
    // Gives the first child that matches both role and name, or -1 if there is none. In the
    // reports -1 stands for the window itself, so a failed lookup must not be taken for a child.
    static int IndexOf(TCustomForm* form, TAccessibleRole role, const std::string& name) {
        const std::vector<TAccessibleFacts> children = Children(form);
        for (std::size_t i = 0; i < children.size(); ++i)
            if (children[i].Role == role && children[i].Name == name) return static_cast<int>(i);
        return -1;
    }
    // Index and event must both match; the order of the reports plays no part.
    static int Count(const std::vector<TReport>& reports, TReport report) {
        return static_cast<int>(std::count(reports.begin(), reports.end(), report));
    }
    // The quote on show, as it should be read.
    static std::string QuoteRead() { return AccessibleText(SmiraForm->QuoteText(), false); }
};

TEST_F(TAccessibleTest, PortraitWindowShowsPortraitAphorismButtonAndLinksInReadingOrder) {
    SmiraForm->Show();
    IAccessibleSource& source = SourceOf(SmiraForm);
    const TAccessibleFacts window = source.AccessibleWindow();
    EXPECT_EQ(window.Role, arWindow);
    EXPECT_EQ(window.Name, "Smiralum");

    struct Expected {
        TAccessibleRole Role;
        std::string Name;
        TRect Bounds;
        const char* Action;
    };
    // The rows stand in reading order, and the loop below compares them by position, so a swapped
    // pair fails even when both objects are present.
    const Expected expected[] = {
        {arImage, "Portrét", Bounds(1, 1, 197, 305), ""},
        {arStaticText, QuoteRead(), Bounds(207, 47, 214, 128), ""},
        {arPushButton, "Beru na vědomí", Bounds(228, 212, 177, 41), "press"},
        {arLink, "O smíchu", SmiraForm->Label1->BoundsRect(), "activate"},
        {arLink, "O programu", SmiraForm->Label3->BoundsRect(), "activate"},
    };
    const std::vector<TAccessibleFacts> children = Children(SmiraForm);
    // A wrong count ends the test here, which keeps the loop from indexing past the expected rows.
    ASSERT_EQ(children.size(), std::size(expected)) << "the face area and the six frame holders are left out";
    for (std::size_t i = 0; i < children.size(); ++i) {
        EXPECT_EQ(children[i].Role, expected[i].Role) << i;
        EXPECT_EQ(children[i].Name, expected[i].Name) << i;
        EXPECT_EQ(children[i].Bounds, expected[i].Bounds) << i;
        EXPECT_EQ(children[i].Action, expected[i].Action) << i;
        EXPECT_FALSE(children[i].States.Contains(asInvisible)) << i;
    }
    // The expected quote went through the same AccessibleText as the real one, so both could be
    // wrong alike. These two checks stand apart from that helper.
    EXPECT_FALSE(children[1].Name.empty());
    EXPECT_EQ(children[1].Name.find('\r'), std::string::npos);
    EXPECT_EQ(children[0].Description, "Žena na portrétu se klidně usmívá");

    const TAccessibleFacts& button = children[2];
    EXPECT_TRUE(button.States.Contains(asFocusable));
    EXPECT_TRUE(button.States.Contains(asFocused));
    EXPECT_FALSE(button.States.Contains(asPressed));
    // A link has an action but does not take the focus.
    EXPECT_FALSE(children[3].States.Contains(asFocusable));
    // The index agrees with the asFocused state seen on child 2.
    EXPECT_EQ(source.AccessibleFocus(), 2);

    // Shown, then the focus on the button, each told once.
    const std::vector<TReport>& reports = PeerOf(SmiraForm).AccessibleEvents;
    EXPECT_EQ(Count(reports, {-1, aeShown}), 1);
    EXPECT_EQ(Count(reports, {2, aeFocus}), 1);
}

TEST_F(TAccessibleTest, EachNewAphorismIsAnnouncedOnceAndThePortraitSaysWhetherSheLaughs) {
    SmiraForm->Show();
    IAccessibleSource& source = SourceOf(SmiraForm);
    std::vector<TReport>& reports = PeerOf(SmiraForm).AccessibleEvents;
    // Showing the window already puts up an aphorism, which counts as a change of name.
    EXPECT_EQ(Count(reports, {1, aeNameChanged}), 1) << "the first aphorism";
    EXPECT_EQ(Count(reports, {1, aeAnnounce}), 1) << "the first aphorism, read out";
    EXPECT_TRUE(source.AccessibleChild(1).States.Contains(asLive));
    // A copy, kept to compare with after the aphorism has been replaced.
    const std::string first = source.AccessibleChild(1).Name;

    // The first laugh runs and the aphorism grows to its size: neither tells the reader a new name.
    reports.clear();
    // Stops one second short of the 16-second trigger, so the first aphorism is still on show.
    Platform.AdvanceTime(15000);
    EXPECT_FALSE(SmiraForm->Growing());
    EXPECT_EQ(Count(reports, {1, aeNameChanged}), 0);
    EXPECT_EQ(Count(reports, {1, aeAnnounce}), 0);
    EXPECT_EQ(source.AccessibleChild(1).Name, first);
    EXPECT_EQ(source.AccessibleChild(0).Description, "Žena na portrétu se směje");
    EXPECT_EQ(Count(reports, {0, aeDescriptionChanged}), 1);

    // The 16-second trigger: one new aphorism, one announcement, and she calms down.
    reports.clear();
    // 1000 + 2400 ms brings the total to 18.4 seconds: past the trigger at 16, and well before
    // another 16 seconds have gone by.
    Platform.AdvanceTime(1000 + 40 * 60);
    EXPECT_EQ(Count(reports, {1, aeNameChanged}), 1);
    EXPECT_EQ(Count(reports, {1, aeAnnounce}), 1);
    const auto named = std::find(reports.begin(), reports.end(), TReport{1, aeNameChanged});
    // A missing announcement would be found at the end of the list and still pass this comparison;
    // the counts above rule that out.
    EXPECT_LT(named - reports.begin(), std::find(reports.begin(), reports.end(), TReport{1, aeAnnounce}) - reports.begin())
        << "the new name is there before it is read out";
    // QuoteRead asks the form for its present quote, so this ties the child's name to what is on
    // show now, and the next line shows that it has changed.
    EXPECT_EQ(source.AccessibleChild(1).Name, QuoteRead());
    EXPECT_NE(source.AccessibleChild(1).Name, first);
    EXPECT_EQ(source.AccessibleChild(0).Description, "Žena na portrétu se klidně usmívá");
    EXPECT_EQ(Count(reports, {0, aeDescriptionChanged}), 1);
}

TEST_F(TAccessibleTest, DialogsAreNamedByTheirCaptionsAndLeaveTheirDecorationOut) {
    struct DialogCase {
        TCustomForm* Dialog;
        const char* Name;
        std::vector<std::pair<TAccessibleRole, std::string>> Children;
    };
    // The label's expected text is taken from its caption when the table is built, so the caption
    // can change without a change here.
    const DialogCase dialogs[] = {
        {Usmevy,
         "S úsměvem jde skutečně všechno mnohem líp...",
         {{arPushButton, "Už dost !"}, {arNative, "Vtipy"}}},
        {Venovani,
         "O tomto programu ...",
         {{arStaticText, AccessibleText(Venovani->Label1->Caption())},
          {arPushButton, "Tož to ja"},
          {arStaticText, "Napsali autoři Smiralumu léta Páně dva tisíce dvacet šest"}}},
    };
    SmiraForm->Show();
    for (const DialogCase& d : dialogs) {
        bool checked = false;
        // Posted before the link's action below, because that action returns only after the dialog
        // has closed, and the checks need it open. The closure holds references to locals of this
        // iteration, so it must run before the iteration ends.
        Platform.Post([&] {
            IAccessibleSource& source = SourceOf(d.Dialog);
            EXPECT_EQ(source.AccessibleWindow().Role, arDialog);
            EXPECT_EQ(source.AccessibleWindow().Name, d.Name);
            std::vector<TAccessibleFacts> children = Children(d.Dialog);
            // A failed assertion leaves only this closure and not the test; checked then stays
            // false and is reported after the dialog.
            ASSERT_EQ(children.size(), d.Children.size()) << d.Name;
            for (std::size_t i = 0; i < children.size(); ++i) {
                EXPECT_EQ(children[i].Role, d.Children[i].first) << d.Name << " " << i;
                // The memo's text is the toolkit's: the tree hands over its native view, with its name.
                if (children[i].Role == arNative) {
                    // The cast brings both sides to the same interface pointer, so this compares
                    // identity: the very view that the dialog's window holds as its first child.
                    EXPECT_EQ(children[i].Native, static_cast<const IChildPeer*>(PeerOf(d.Dialog).Children().at(0)));
                }
                EXPECT_EQ(children[i].Name, d.Children[i].second) << d.Name << " " << i;
            }
            // The window behind the dialog takes no input, and no reader's action either.
            IAccessibleSource& main = SourceOf(SmiraForm);
            EXPECT_TRUE(main.AccessibleWindow().States.Contains(asDisabled));
            // Child 2 is the button that ends the program, so a main form that is still visible
            // shows the action was ignored.
            main.AccessibleAction(2);
            EXPECT_TRUE(App.MainForm()->Visible());
            // The dialog's button's action closes it.
            const auto button = std::find_if(children.begin(), children.end(),
                                             [](const TAccessibleFacts& f) { return f.Role == arPushButton; });
            // The position in the snapshot serves as the action's index, since Children keeps the
            // order of the source.
            source.AccessibleAction(static_cast<int>(button - children.begin()));
            checked = true;
        });
        // The link's action opens the dialog.
        const std::string link = d.Dialog == Usmevy ? "O smíchu" : "O programu";
        SourceOf(SmiraForm).AccessibleAction(IndexOf(SmiraForm, arLink, link));
        EXPECT_TRUE(checked) << d.Name;
        EXPECT_FALSE(d.Dialog->Visible()) << d.Name;
        // mrOk shows that the dialog was closed through its button's action.
        EXPECT_EQ(d.Dialog->ModalResult(), mrOk) << d.Name;
        const std::vector<TReport>& reports = PeerOf(d.Dialog).AccessibleEvents;
        EXPECT_EQ(Count(reports, {-1, aeShown}), 1) << d.Name;
        EXPECT_EQ(Count(reports, {-1, aeHidden}), 1) << d.Name;
    }
}

TEST_F(TAccessibleTest, TheFocusIsToldAgainWhenTheWindowGetsItBackAndWhenADialogCloses) {
    SmiraForm->Show();
    // A reference to the peer's live list, so clearing it here also sets the start for the next
    // check.
    std::vector<TReport>& main = PeerOf(SmiraForm).AccessibleEvents;
    // Back from another program: the window system reports the window focused, and the reader hears
    // where inside.
    main.clear();
    SmiraForm->Input().PeerFocused();
    // Comparing the whole list also proves that nothing else was reported.
    EXPECT_EQ(main, (std::vector<TReport>{{2, aeFocus}}));

    for (TCustomForm* dialog : {static_cast<TCustomForm*>(Usmevy), static_cast<TCustomForm*>(Venovani)}) {
        main.clear();
        std::vector<TReport> dialogReports;
        Platform.Post([&] {
            // Copied while the dialog is still open, so the reports made by closing it are not
            // among them.
            dialogReports = PeerOf(dialog).AccessibleEvents;
            // Behind the dialog the main window is not the active one: its focus is not told.
            SmiraForm->Input().PeerFocused();
            dialog->Close();
        });
        if (dialog == Usmevy) SourceOf(SmiraForm).AccessibleAction(IndexOf(SmiraForm, arLink, "O smíchu"));
        else SourceOf(SmiraForm).AccessibleAction(IndexOf(SmiraForm, arLink, "O programu"));
        // Looked up after the dialog has closed: its peer and its children can still be read then.
        const int button = IndexOf(dialog, arPushButton, dialog == Usmevy ? "Už dost !" : "Tož to ja");
        EXPECT_EQ(Count(dialogReports, {button, aeFocus}), 1) << dialog->Name();
        // One report covers both halves: a focus told from behind the dialog would make it two,
        // and none told on return would make it zero.
        EXPECT_EQ(Count(main, {2, aeFocus}), 1) << "back on the main window's button after " << dialog->Name();
    }
}

TEST_F(TAccessibleTest, EveryTextAReaderIsToldFitsCodePage1250) {
    SmiraForm->Show();
    std::vector<std::string> texts;
    Platform.AdvanceTime(5000);  // she laughs, and calms down at the next trigger: both descriptions
    // Five seconds in she is laughing. The calm description is collected by the loop below, 20
    // seconds in and past the trigger at 16.
    texts.push_back(SourceOf(SmiraForm).AccessibleChild(0).Description);
    Platform.AdvanceTime(15000);
    for (TCustomForm* form : {static_cast<TCustomForm*>(SmiraForm), static_cast<TCustomForm*>(Usmevy),
                              static_cast<TCustomForm*>(Venovani)}) {
        // A dialog not yet shown has no peer and so no source to ask. Show is used here without a
        // posted closure, as the loop goes straight on to read the dialog.
        if (!form->Peer()) form->Show();
        texts.push_back(SourceOf(form).AccessibleWindow().Name);
        for (const TAccessibleFacts& f : Children(form)) {
            texts.push_back(f.Name);
            texts.push_back(f.Description);
            texts.push_back(f.Action);
        }
        if (form != SmiraForm) form->Hide();
    }
    for (const std::string& text : texts)
        for (std::size_t i = 0; i < text.size();) {
            // Decode moves i on past the character it read, which is why the loop has no step of
            // its own. Empty texts pass without a check.
            const char32_t c = utf8::Decode(text, i);
            // A carriage return is refused by itself, since line breaks should have become spaces
            // by now.
            EXPECT_TRUE(InCodePage1250(c) && c != U'\r') << text;
        }
}

TEST_F(TAccessibleTest, TheButtonsActionEndsTheProgramAndItsPressedLookIsAState) {
    SmiraForm->Show();
    TKelanButton* button = SmiraForm->KelanButton1;
    std::vector<TReport>& reports = PeerOf(SmiraForm).AccessibleEvents;
    reports.clear();
    // A point 20 pixels in from the left and top edges, which lies inside the 177 by 41 button.
    const TPoint centre{button->Left() + 20, button->Top() + 20};
    SmiraForm->Input().PeerMouseDown(TMouseButton::mbLeft, ssLeft, centre, false);
    EXPECT_TRUE(SourceOf(SmiraForm).AccessibleChild(2).States.Contains(asPressed));
    // Counted before the capture is lost, so that only the press is measured.
    EXPECT_EQ(Count(reports, {2, aeStateChanged}), 1);
    // Losing the capture lets the button up without a click, so the program must go on running.
    SmiraForm->Input().PeerCaptureLost();
    EXPECT_FALSE(SourceOf(SmiraForm).AccessibleChild(2).States.Contains(asPressed));
    EXPECT_FALSE(App.Terminated());

    // The same index that did nothing behind an open dialog ends the program when the main window
    // is active.
    SourceOf(SmiraForm).AccessibleAction(2);
    EXPECT_TRUE(App.Terminated());
}

TEST_F(TAccessibleTest, CaptionChangesAreToldAsNameChangesAndHiddenControlsAsInvisible) {
    SmiraForm->Show();
    std::vector<TReport>& reports = PeerOf(SmiraForm).AccessibleEvents;
    reports.clear();
    SmiraForm->Label1->SetCaption("&Vtipy");
    // The whole list is compared, so a caption change must give exactly one report and no
    // announcement.
    EXPECT_EQ(reports, (std::vector<TReport>{{3, aeNameChanged}}));
    EXPECT_EQ(SourceOf(SmiraForm).AccessibleChild(3).Name, "Vtipy");
    EXPECT_EQ(SourceOf(SmiraForm).AccessibleChild(3).Shortcut, "Alt+V");
    SmiraForm->Label1->SetVisible(false);
    EXPECT_TRUE(SourceOf(SmiraForm).AccessibleChild(3).States.Contains(asInvisible));
    // A hidden control stays in the list marked invisible. Dropping it would shift the later
    // indices, and a reader's stored index would then point at another object.
    EXPECT_EQ(SourceOf(SmiraForm).AccessibleCount(), 5) << "the list keeps its places";
    SmiraForm->KelanButton1->SetEnabled(false);
    EXPECT_TRUE(SourceOf(SmiraForm).AccessibleChild(2).States.Contains(asDisabled));
    // The previous test shows this action ending the program, so the button being disabled is what
    // stops it here.
    SourceOf(SmiraForm).AccessibleAction(2);
    EXPECT_FALSE(App.Terminated()) << "a disabled button is not pressed for a reader either";
}

}  // namespace
