// The memo's native Qt text view: read-only behaviour, copying, scrolling, keys handed back, focus.
#include "controls/KelanBtn.h"
#include "framework/Forms.h"
#include "framework/Memo.h"
#include "platform/qt/QtTextView.h"
#include "platform/qt/QtWindowPeer.h"
#include "tests/widget/TestApplication.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDropEvent>
#include <QClipboard>
#include <QFontInfo>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextBlock>
#include <QTimer>
#include <QWindow>

#include <functional>
#include <string>
#include <vector>

namespace {

// Long enough to scroll both ways: 120 numbered lines, every tenth one far wider than the view.
std::vector<std::string> SampleLines() {
    // The text depends on the index alone, so every call gives the same lines and a test can
    // compare the memo's lines with a fresh call.
    std::vector<std::string> lines;
    for (int i = 0; i < 120; ++i) {
        std::string line = "Řádek " + std::to_string(i) + ": Žluťoučký kůň úpěl ďábelské ódy.";
        if (i % 10 == 0) line += std::string(" a dál a dál") + std::string(150, '-') + "|";
        lines.push_back(line);
    }
    return lines;
}

// The jokes dialog's pair, with the memo's settings of that dialog.
class TMemoDialog : public TForm {
public:
    // The button has tab order 0 and the memo 1, so the form opens with the button active. Several
    // tests assert that before they move the focus.
    explicit TMemoDialog(TComponent* owner) : TForm(owner) {
        SetBorderStyle(bsDialog);
        SetClientSize(502, 346);
        Button = AddControl<TKelanButton>("Button", 380, 300, 117, 41);
        Button->SetModalResult(mrOk);
        Button->SetTabOrder(0);
        Memo = AddControl<TMemo>("Memo", 16, 88, 473, 201);
        Memo->SetColor(clWhite);
        Memo->Font().SetName("Arial CE");
        // A negative height asks for the character height, not the cell height: -13 gives the 13
        // pixel face that the first test expects.
        Memo->Font().SetHeight(-13);
        Memo->Font().SetColor(clBlack);
        Memo->SetReadOnly(true);
        Memo->SetScrollBars(ssVertical);
        // Without wrapping a long line runs past the right edge, and with only a vertical bar
        // shown the caret is what moves the view sideways.
        Memo->SetWordWrap(false);
        Memo->SetTabOrder(1);
        Memo->SetLines(SampleLines());
    }
    TKelanButton* Button;
    TMemo* Memo;
};

// App comes first because SetUp creates the form through it. The pointers are borrowed and nothing
// here deletes them; Original is the view's text before a test touches it.
struct TMemoViewTest : testing::Test {
    TTestApplication App;
    TMemoDialog* Dialog = nullptr;
    QPlainTextEdit* View = nullptr;
    QWidget* Window = nullptr;
    QString Original;

    void SetUp() override {
        App.CreateForm(Dialog);
        Dialog->Show();
        // The static_cast is unchecked and holds only while the memo's native peer is an
        // ITextViewPeer. The qobject_cast does check, giving null for another widget class, which
        // the next line catches.
        View = qobject_cast<QPlainTextEdit*>(QtTextViewWidget(*static_cast<ITextViewPeer*>(Dialog->Memo->NativePeer())));
        ASSERT_NE(View, nullptr);
        Window = QtPeerWidget(*Dialog->Peer());
        // Showing and focusing may need turns of the event loop. Key relies on some widget having
        // the focus, so no test body starts before both have happened.
        ASSERT_TRUE(RunUntil([&] { return View->isVisible() && QApplication::focusWidget() != nullptr; }));
        Original = View->toPlainText();
    }
    // The fixture's members are destroyed only after TearDown, so App and the form still exist
    // while the queued events run.
    void TearDown() override {
        // What the test left queued (deferred deletes of closed views) runs before the next one.
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }

    // Keys go to the window, as the window system delivers them, so they reach the focused widget.
    void Key(int key, Qt::KeyboardModifiers mods = Qt::NoModifier, const QString& text = {}) {
        // sendEvent delivers at once and doesn't take ownership, so both events can live on the
        // stack and a test can check the outcome as soon as Key returns.
        QKeyEvent press(QEvent::KeyPress, key, mods, text);
        QCoreApplication::sendEvent(Window->windowHandle(), &press);
        QKeyEvent release(QEvent::KeyRelease, key, mods, text);
        QCoreApplication::sendEvent(Window->windowHandle(), &release);
    }
    // The focus is asked for through the framework's memo, then awaited on the Qt view, so both
    // sides agree before keys are sent. A failed assertion leaves only this helper; the calling
    // test runs on, marked as failed.
    void FocusMemo() {
        Dialog->Memo->SetFocus();
        ASSERT_TRUE(RunUntil([&] { return View->hasFocus(); }));
    }
};

TEST_F(TMemoViewTest, ShowsTheLinesWhiteInLiberationSansWithOnlyAVerticalScrollBarAndNoWrap) {
    EXPECT_EQ(View->document()->blockCount(), 120);
    EXPECT_EQ(View->document()->findBlockByNumber(7).text(),
              QString::fromUtf8("Řádek 7: Žluťoučký kůň úpěl ďábelské ódy."));
    EXPECT_EQ(View->geometry(), QRect(16, 88, 473, 201));
    EXPECT_EQ(View->palette().color(QPalette::Base), QColor(255, 255, 255));
    EXPECT_EQ(View->palette().color(QPalette::Text), QColor(0, 0, 0));
    // QFontInfo tells which face is really used, while View->font() only holds the request. The
    // memo asked for Arial CE, so this checks the substitution.
    const QFontInfo font(View->font());
    EXPECT_EQ(font.family(), QStringLiteral("Liberation Sans"));
    EXPECT_EQ(font.pixelSize(), 13);
    EXPECT_FALSE(font.bold());
    EXPECT_TRUE(View->isReadOnly());
    EXPECT_EQ(View->lineWrapMode(), QPlainTextEdit::NoWrap);
    EXPECT_TRUE(View->verticalScrollBar()->isVisible());
    EXPECT_FALSE(View->horizontalScrollBar()->isVisible());
}

TEST_F(TMemoViewTest, TheViewLeavesTheMarginOfANativeEditNotOfATextPage) {
    // A native multi-line edit keeps its text a pixel or two from the border; a rich text page keeps 4.
    EXPECT_GE(View->document()->documentMargin(), 1.0);
    EXPECT_LE(View->document()->documentMargin(), 2.0);
}

TEST_F(TMemoViewTest, RefusesEditsCutsAndPastesFromKeysAndClipboard) {
    FocusMemo();
    // A known text on the clipboard makes both failures visible: a paste would add it to the view,
    // and a cut would replace it.
    QApplication::clipboard()->setText(QStringLiteral("VLOŽENO"));
    Key(Qt::Key_X, Qt::NoModifier, QStringLiteral("x"));
    Key(Qt::Key_Backspace);
    Key(Qt::Key_Delete);
    Key(Qt::Key_V, Qt::ControlModifier);
    Key(Qt::Key_Insert, Qt::ShiftModifier);
    // Selecting everything first gives the following cuts the whole text to take; without a
    // selection they would have nothing to remove and prove nothing.
    Key(Qt::Key_A, Qt::ControlModifier);
    Key(Qt::Key_X, Qt::ControlModifier);
    Key(Qt::Key_Delete, Qt::ShiftModifier);
    Key(Qt::Key_Z, Qt::ControlModifier);
    // Calling the slots directly goes round the key handling, so the view itself must refuse as
    // well.
    View->paste();
    View->cut();
    // Text dragged in from elsewhere is not taken either.
    QMimeData dragged;
    dragged.setText(QStringLiteral("PUŠTĚNO"));
    const QPointF at(30, 30);
    QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, &dragged, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(View->viewport(), &enter);
    QDropEvent drop(at, Qt::CopyAction, &dragged, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(View->viewport(), &drop);
    EXPECT_EQ(View->toPlainText(), Original);
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("VLOŽENO")) << "a cut must not take the text away";
    // The framework's own lines are checked beside the native text, as the two could drift apart.
    EXPECT_EQ(Dialog->Memo->Lines(), SampleLines());

}

// What the read-only menu says is the text view contract's; here its copying reaches the clipboard.
TEST_F(TMemoViewTest, TheContextMenusCopyPutsTheSelectionOnTheClipboard) {
    FocusMemo();
    QTextCursor cursor(View->document()->findBlockByNumber(3));
    cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
    View->setTextCursor(cursor);
    QApplication::clipboard()->clear();
    bool copied = false;
    // The menu runs a loop of its own: use it from inside that loop.
    QTimer::singleShot(0, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu) return;
        for (QAction* a : menu->actions())
            if (a->objectName() == QStringLiteral("edit-copy")) {
                a->trigger();
                copied = true;
            }
        // Closing the menu ends its loop and lets the sendEvent below return.
        menu->close();
    });
    const QPoint at(30, 30);
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, View->viewport()->mapToGlobal(at));
    QCoreApplication::sendEvent(View->viewport(), &event);
    EXPECT_TRUE(copied);
    EXPECT_EQ(QApplication::clipboard()->text(), QString::fromUtf8("Řádek 3: Žluťoučký kůň úpěl ďábelské ódy."));
    EXPECT_EQ(View->toPlainText(), Original);
}

TEST_F(TMemoViewTest, CtrlACtrlCCopiesTheWholeTextToTheClipboard) {
    FocusMemo();
    QApplication::clipboard()->clear();
    Key(Qt::Key_A, Qt::ControlModifier);
    Key(Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text(), Original);
    // 120 lines joined by line breaks have 119 of them, so none follows the last line.
    EXPECT_EQ(Original.count(QLatin1Char('\n')), 119);
}

TEST_F(TMemoViewTest, KeysScrollSelectAndTheViewFollowsTheCaretSideways) {
    FocusMemo();
    Key(Qt::Key_PageDown);
    EXPECT_GT(View->verticalScrollBar()->value(), 0);
    Key(Qt::Key_Home, Qt::ControlModifier);
    EXPECT_EQ(View->verticalScrollBar()->value(), 0);
    Key(Qt::Key_Down, Qt::ShiftModifier);
    EXPECT_EQ(View->textCursor().selectedText(), QString::fromUtf8("Řádek 0: Žluťoučký kůň úpěl ďábelské ódy. a dál a dál") +
                                                     QString(150, QLatin1Char('-')) + QStringLiteral("|") + QChar(0x2029));
    Key(Qt::Key_Up);
    Key(Qt::Key_End);
    EXPECT_GT(View->horizontalScrollBar()->value(), 0) << "the view follows the caret past the right edge";
    Key(Qt::Key_Home);
    EXPECT_EQ(View->horizontalScrollBar()->value(), 0);
}

TEST_F(TMemoViewTest, ScrollPositionAndSelectionLastAcrossHidingAndShowing) {
    FocusMemo();
    View->verticalScrollBar()->setValue(40);
    QTextCursor cursor(View->document()->findBlockByNumber(45));
    cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
    View->setTextCursor(cursor);
    // Setting the cursor may scroll the view to show it, so the position is set again, then read
    // back in case the bar limited it.
    View->verticalScrollBar()->setValue(40);
    const int scrolled = View->verticalScrollBar()->value();
    const QString selected = View->textCursor().selectedText();
    // An empty selection would compare equal after showing even if it had been lost.
    ASSERT_FALSE(selected.isEmpty());

    Dialog->Hide();
    ASSERT_TRUE(RunUntil([&] { return !View->isVisible(); }));
    Dialog->Show();
    ASSERT_TRUE(RunUntil([&] { return View->isVisible(); }));
    // The position may be restored by a queued event, so it is awaited instead of read once.
    EXPECT_TRUE(RunUntil([&] { return View->verticalScrollBar()->value() == scrolled; }));
    EXPECT_EQ(View->textCursor().selectedText(), selected);
    EXPECT_EQ(View->toPlainText(), Original);
}

TEST_F(TMemoViewTest, TabMovesBetweenTheButtonAndTheViewAndEnterOnTheButtonCloses) {
    ASSERT_EQ(Dialog->ActiveControl(), Dialog->Button);
    Key(Qt::Key_Tab, Qt::NoModifier, QStringLiteral("\t"));
    EXPECT_EQ(Dialog->ActiveControl(), Dialog->Memo);
    EXPECT_TRUE(RunUntil([&] { return View->hasFocus(); }));
    EXPECT_FALSE(Dialog->Button->HasFocusMark());

    Key(Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));  // the memo keeps Enter
    Key(Qt::Key_Escape);
    // The dialog is opened with Show, not run modally, so ModalResult is what tells whether a key
    // closed it.
    EXPECT_EQ(Dialog->ModalResult(), mrNone);
    EXPECT_EQ(View->toPlainText(), Original);

    Key(Qt::Key_Backtab, Qt::ShiftModifier);  // handed back by the view
    EXPECT_EQ(Dialog->ActiveControl(), Dialog->Button);
    // The button has no Qt focus of its own: the window's widget holds it, and ActiveControl says
    // which control the keys are for.
    EXPECT_TRUE(RunUntil([&] { return QApplication::focusWidget() == Window; }));
    EXPECT_TRUE(Dialog->Button->HasFocusMark());
    Key(Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    EXPECT_EQ(Dialog->ModalResult(), mrOk);
}

// Even a view that could take them (an editable one) hands Tab and Enter to the form rather than
// inserting them.
TEST_F(TMemoViewTest, AnEditableMemoThatLeavesEnterToTheFormLetsItsDefaultButtonClose) {
    Dialog->Memo->SetReadOnly(false);
    Dialog->Memo->WantReturns = false;
    Dialog->Button->SetDefault(true);
    FocusMemo();
    Key(Qt::Key_Tab, Qt::NoModifier, QStringLiteral("\t"));
    EXPECT_EQ(Dialog->ActiveControl(), Dialog->Button);
    // Tab has just moved the focus to the button. Back in the memo, Enter must reach the button as
    // the form's default, not as the focused control.
    FocusMemo();
    Key(Qt::Key_Escape);
    EXPECT_EQ(Dialog->ModalResult(), mrNone) << "no cancel button";
    // This is the keypad's Enter, a different Qt key from the Key_Return used in the test above.
    Key(Qt::Key_Enter, Qt::KeypadModifier, QStringLiteral("\r"));
    EXPECT_EQ(Dialog->ModalResult(), mrOk);
    EXPECT_EQ(View->toPlainText(), Original);
}

// Qt gives the focus on a click only for events that come from the window system; the click
// itself is played for real in the end-to-end test.
TEST_F(TMemoViewTest, TheViewTakingTheFocusOnAClickFocusesTheMemo) {
    ASSERT_EQ(Dialog->ActiveControl(), Dialog->Button);
    View->setFocus(Qt::MouseFocusReason);
    EXPECT_EQ(Dialog->ActiveControl(), Dialog->Memo);
    EXPECT_FALSE(Dialog->Button->HasFocusMark());
}

TEST_F(TMemoViewTest, AWindowThatTakesNoInputKeepsItsViewStill) {
    Dialog->SetInputEnabled(false);
    // The view is given the focus directly, yet the form must keep the button as its active
    // control while input is off.
    View->setFocus(Qt::MouseFocusReason);
    EXPECT_EQ(Dialog->ActiveControl(), Dialog->Button);
    Key(Qt::Key_PageDown);
    Key(Qt::Key_Tab, Qt::NoModifier, QStringLiteral("\t"));
    EXPECT_EQ(View->verticalScrollBar()->value(), 0);
    EXPECT_EQ(Dialog->ActiveControl(), Dialog->Button);
    Dialog->SetInputEnabled(true);
}

}  // namespace
