// The Qt text view: a QPlainTextEdit that scrolls, selects and copies by itself and hands the
// dialog keys and its focus back to the framework.
#include "platform/qt/QtTextView.h"

#include "platform/qt/QtInput.h"

#include <QContextMenuEvent>
#include <QEvent>
#include <QFocusEvent>
#include <QFont>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMenu>
#include <QPalette>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScrollBar>
#include <QStringList>
#include <QTextCursor>
#include <QTextDocument>

namespace {

QColor ToQColor(TColor c) { return QColor(GetRValue(c), GetGValue(c), GetBValue(c)); }

// Pixels between the view's border and its text, on every side.
constexpr int TextViewMargin = 1;

class TTextViewWidget final : public QPlainTextEdit {
public:
    TTextViewWidget(QWidget& window, IChildSink& sink, std::function<bool()> inputEnabled)
        : QPlainTextEdit(&window), FSink(&sink), FInputEnabled(std::move(inputEnabled)) {
        // Drawn by the toolkit alone, above the window's own picture.
        setAttribute(Qt::WA_OpaquePaintEvent);
        setFocusPolicy(Qt::StrongFocus);
        setTabChangesFocus(false);
        KeepNativeMargin();
        // Input for the view arrives at its viewport and scroll bars too; a window that takes no
        // input must not let any of it through.
        viewport()->installEventFilter(this);
        verticalScrollBar()->installEventFilter(this);
        horizontalScrollBar()->installEventFilter(this);
        hide();
    }

    TTextViewMenu Menu;  // what a read-only view's context menu says

    void Detach() { FSink = nullptr; }

    // The margin a native multi-line edit leaves inside its border, not the 4 pixels of a rich text
    // page: a memo's lines are laid out for the native width, and the larger margin would hide the
    // end of the widest ones at the scroll bar. New text resets the document's frame, margin and all.
    void KeepNativeMargin() { document()->setDocumentMargin(TextViewMargin); }
    bool InHandler() const { return FDepth > 0; }

protected:
    bool event(QEvent* e) override {
        if (e->type() == QEvent::DeferredDelete) return QPlainTextEdit::event(e);
        ++FDepth;
        struct TLeave {
            int& Depth;
            ~TLeave() { --Depth; }
        } leave{FDepth};
        if (qtinput::IsInputEvent(e->type()) && !TakesInput()) {
            e->accept();
            return true;
        }
        if (e->type() == QEvent::FocusIn) FKeys.FocusIn();
        if (e->type() == QEvent::FocusOut) FKeys.FocusOut();
        if (e->type() == QEvent::KeyRelease) FKeys.Release(*static_cast<QKeyEvent*>(e));
        if (e->type() == QEvent::KeyPress) {
            auto* key = static_cast<QKeyEvent*>(e);
            // Tab, Enter and Escape are the form's to decide (moving the focus, pressing a button), before
            // QWidget::event, which would turn Tab into a focus move of Qt's own.
            const std::uint16_t vk = qtinput::VirtualKeyOf(key->key());
            if (vk == VK_TAB || vk == VK_RETURN || vk == VK_ESCAPE) {
                // Qt reports Shift+Tab as Backtab, without always keeping the Shift.
                TShiftState shift = qtinput::ModifierState(key->modifiers()) | (key->key() == Qt::Key_Backtab ? ssShift : 0);
                if (FKeys.Press(*key)) shift |= ssRepeat;
                if (FSink) FSink->ChildKeyDown(vk, shift);
                return true;
            }
        }
        return QPlainTextEdit::event(e);
    }

    bool eventFilter(QObject* watched, QEvent* e) override {
        if (qtinput::IsInputEvent(e->type()) && !TakesInput()) {
            e->accept();
            return true;
        }
        return QPlainTextEdit::eventFilter(watched, e);
    }

    bool focusNextPrevChild(bool) override { return false; }

    void contextMenuEvent(QContextMenuEvent* e) override {
        if (!isReadOnly()) return QPlainTextEdit::contextMenuEvent(e);
        const QTextCursor caret = textCursor();
        const TTextViewMenuState state = Menu.StateFor({static_cast<std::size_t>(document()->characterCount() - 1),
                                                        static_cast<std::size_t>(caret.selectionStart()),
                                                        static_cast<std::size_t>(caret.selectionEnd())});
        QMenu menu(this);
        QAction* copy = menu.addAction(QString::fromStdString(Menu.Copy.Caption), this, &QPlainTextEdit::copy);
        copy->setObjectName(QStringLiteral("edit-copy"));
        copy->setShortcut(QKeySequence(QString::fromStdString(Menu.Copy.Shortcut), QKeySequence::PortableText));
        copy->setEnabled(state.Copy);
        menu.addSeparator();
        QAction* all = menu.addAction(QString::fromStdString(Menu.SelectAll.Caption), this, &QPlainTextEdit::selectAll);
        all->setObjectName(QStringLiteral("select-all"));
        all->setShortcut(QKeySequence(QString::fromStdString(Menu.SelectAll.Shortcut), QKeySequence::PortableText));
        all->setEnabled(state.SelectAll);
        menu.exec(e->globalPos());
    }

    void focusInEvent(QFocusEvent* e) override {
        QPlainTextEdit::focusInEvent(e);
        // Focus given back by the framework or by the window's activation is already known there.
        if (TakesInput() && (e->reason() == Qt::MouseFocusReason || e->reason() == Qt::OtherFocusReason))
            FSink->ChildFocused();
    }

private:
    bool TakesInput() const { return FSink && (!FInputEnabled || FInputEnabled()); }

    IChildSink* FSink;
    std::function<bool()> FInputEnabled;
    int FDepth = 0;
    TQtKeyRepeats FKeys;  // which presses of the keys handed back repeat a key already down
};

class TQtTextView final : public ITextViewPeer {
public:
    TQtTextView(QWidget& window, IChildSink& sink, std::function<QFont(const TFontSpec&)> fontOf,
                std::function<bool()> inputEnabled)
        : FWidget(new TTextViewWidget(window, sink, std::move(inputEnabled))), FFontOf(std::move(fontOf)) {
        SetColors();
    }

    ~TQtTextView() override {
        if (!FWidget) return;  // the window has gone and taken its children with it
        FWidget->Detach();
        FWidget->hide();
        if (FWidget->InHandler()) FWidget->deleteLater();
        else delete FWidget.data();
    }

    QWidget* Widget() const { return FWidget.data(); }

    void SetBounds(const TRect& r) override {
        if (FWidget) FWidget->setGeometry(r.Left, r.Top, std::max(r.Width(), 0), std::max(r.Height(), 0));
    }
    void SetVisible(bool visible) override {
        if (FWidget) FWidget->setVisible(visible);
    }
    void SetEnabled(bool enabled) override {
        if (FWidget) FWidget->setEnabled(enabled);
    }
    void SetFocused(bool focused) override {
        if (!FWidget) return;
        if (focused) FWidget->setFocus(Qt::ActiveWindowFocusReason);
        else if (FWidget->hasFocus() && FWidget->window()) FWidget->window()->setFocus(Qt::ActiveWindowFocusReason);
    }
    void SetFont(const TFontSpec& font, TColor color) override {
        if (!FWidget) return;
        FWidget->setFont(FFontOf(font));
        FTextColor = color;
        SetColors();
    }
    void SetColor(TColor background) override {
        FBackground = background;
        SetColors();
    }
    void SetReadOnly(bool readOnly) override {
        if (!FWidget) return;
        FWidget->setReadOnly(readOnly);
        // Read-only still lets the keyboard move the caret and select (Shift+keys, Ctrl+A).
        if (readOnly) FWidget->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    }
    void SetScrollBars(TScrollStyle bars) override {
        if (!FWidget) return;
        const bool vertical = bars == TScrollStyle::ssVertical || bars == TScrollStyle::ssBoth;
        const bool horizontal = bars == TScrollStyle::ssHorizontal || bars == TScrollStyle::ssBoth;
        FWidget->setVerticalScrollBarPolicy(vertical ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
        FWidget->setHorizontalScrollBarPolicy(horizontal ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    }
    void SetWordWrap(bool wrap) override {
        if (FWidget) FWidget->setLineWrapMode(wrap ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
    }
    void SetMenu(const TTextViewMenu& menu) override {
        if (FWidget) FWidget->Menu = menu;
    }
    void SetLines(const std::vector<std::string>& lines) override {
        if (!FWidget) return;
        QStringList list;
        list.reserve(static_cast<qsizetype>(lines.size()));
        for (const std::string& line : lines) list.append(QString::fromUtf8(line.data(), static_cast<qsizetype>(line.size())));
        FWidget->setPlainText(list.join(QLatin1Char('\n')));
        FWidget->KeepNativeMargin();
    }

private:
    void SetColors() {
        if (!FWidget) return;
        QPalette palette = FWidget->palette();
        for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
            palette.setColor(group, QPalette::Base, ToQColor(FBackground));
            palette.setColor(group, QPalette::Text, ToQColor(FTextColor));
        }
        palette.setColor(QPalette::Disabled, QPalette::Base, ToQColor(FBackground));
        FWidget->setPalette(palette);
    }

    QPointer<TTextViewWidget> FWidget;
    std::function<QFont(const TFontSpec&)> FFontOf;
    TColor FBackground = clWhite;
    TColor FTextColor = clBlack;
};

}  // namespace

std::unique_ptr<ITextViewPeer> CreateQtTextView(QWidget& window, IChildSink& sink,
                                                std::function<QFont(const TFontSpec&)> fontOf,
                                                std::function<bool()> inputEnabled) {
    return std::make_unique<TQtTextView>(window, sink, std::move(fontOf), std::move(inputEnabled));
}

QWidget* QtTextViewWidget(ITextViewPeer& view) {
    auto* qt = dynamic_cast<TQtTextView*>(&view);
    return qt ? qt->Widget() : nullptr;
}
