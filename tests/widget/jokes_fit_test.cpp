// Every line of the jokes ends inside the memo's text area, measured with the memo's own view and font.
#include "forms/ProgramForms.h"
#include "forms/Usmevy1.h"
#include "platform/qt/QtTextView.h"
#include "tests/support/TestResources.h"
#include "tests/widget/TestPlatform.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

#include <cmath>
#include <string>

namespace {

struct TJokesFitTest : testing::Test {
    TApplication App{TestPlatform(), TestResources(), "/usr/bin/Smiralum"};
    QPlainTextEdit* View = nullptr;

    void SetUp() override {
        CreateProgramForms(App);
        Usmevy->Show();
        View = qobject_cast<QPlainTextEdit*>(
            QtTextViewWidget(*static_cast<ITextViewPeer*>(Usmevy->Memo1->NativePeer())));
        ASSERT_NE(View, nullptr);
        ASSERT_TRUE(RunUntil([&] { return View->isVisible(); }));
    }
    void TearDown() override {
        Usmevy->Hide();
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }

    // The width a line takes as the view lays it out, and the width it has for it.
    static double LineWidth(const QTextBlock& block) {
        const QTextLayout* layout = block.layout();
        return layout && layout->lineCount() > 0 ? layout->lineAt(0).naturalTextWidth() : 0.0;
    }
    double TextAreaWidth() const { return View->viewport()->width() - 2 * View->document()->documentMargin(); }
};

TEST_F(TJokesFitTest, TheViewLeavesTheMarginOfANativeEditNotOfATextPage) {
    // A native multi-line edit keeps its text a pixel or two from the border; a rich text page keeps 4.
    EXPECT_GE(View->document()->documentMargin(), 1.0);
    EXPECT_LE(View->document()->documentMargin(), 2.0);
    EXPECT_EQ(View->document()->blockCount(), 952);
}

TEST_F(TJokesFitTest, EveryLineEndsBeforeTheScrollBar) {
    ASSERT_GT(TextAreaWidth(), 400.0);
    int widest = 0;
    double widestWidth = 0;
    std::string tooWide;
    for (QTextBlock block = View->document()->begin(); block.isValid(); block = block.next()) {
        const double width = LineWidth(block);
        if (width > widestWidth) {
            widestWidth = width;
            widest = block.blockNumber();
        }
        if (width > TextAreaWidth())
            tooWide += "\n  line " + std::to_string(block.blockNumber() + 1) + " (" +
                       std::to_string(static_cast<int>(std::ceil(width))) + " px): " + block.text().toStdString();
    }
    EXPECT_TRUE(tooWide.empty()) << "wider than the text area of " << TextAreaWidth() << " px:" << tooWide;
    EXPECT_GT(widestWidth, TextAreaWidth() - 40) << "the measure found no line near the edge; is it measuring?";

    // What the reader sees: nothing to scroll sideways, and End on the widest line keeps the left edge.
    EXPECT_EQ(View->horizontalScrollBar()->maximum(), 0);
    Usmevy->Memo1->SetFocus();
    ASSERT_TRUE(RunUntil([&] { return View->hasFocus(); }));
    View->setTextCursor(QTextCursor(View->document()->findBlockByNumber(widest)));
    QKeyEvent end(QEvent::KeyPress, Qt::Key_End, Qt::NoModifier);
    QCoreApplication::sendEvent(View, &end);
    EXPECT_TRUE(View->textCursor().atBlockEnd());
    EXPECT_EQ(View->horizontalScrollBar()->value(), 0) << "End on line " << widest + 1 << " shifted the view";
}

}  // namespace
