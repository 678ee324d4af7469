// Qt accessible interfaces for a window peer's widget and the objects the framework draws in it.
#include "platform/qt/QtAccessible.h"

#include "platform/qt/QtTextView.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QHash>
#include <QPointer>
#include <QScreen>
#include <QWidget>
#include <QWindow>

#include <cmath>
#include <vector>

namespace {

// The widgets whose trees the framework describes, and what describes them.
// Never destroyed: a widget may go after the program's static objects.
QHash<const QObject*, IAccessibleSource*>& Sources() {
    static auto* sources = new QHash<const QObject*, IAccessibleSource*>;
    return *sources;
}

IAccessibleSource* SourceOf(const QObject* widget) { return widget ? Sources().value(widget, nullptr) : nullptr; }

QAccessible::Role QtRole(const TAccessibleFacts& facts) {
    switch (facts.Role) {
        case arWindow: return QAccessible::Window;
        case arDialog: return QAccessible::Dialog;
        case arPushButton: return QAccessible::Button;
        case arLink: return QAccessible::Link;
        // AT-SPI knows live regions only in documents; what a desktop reader (Orca) reads out when it
        // appears, whatever has the focus, is a notification.
        case arStaticText: return facts.States.Contains(asLive) ? QAccessible::Notification : QAccessible::StaticText;
        case arImage: return QAccessible::Graphic;
        case arNone:
        case arNative: break;
    }
    return QAccessible::NoRole;
}

// A rectangle in Qt's logical screen coordinates as the screen's own pixels, which is what readers and
// magnifiers work in. Qt keeps each screen's top-left corner in both and scales the rest by the
// screen's ratio. The AT-SPI bridge of Qt 6.4 hands rect() on unchanged, so the conversion is ours.
QRect ScreenPixels(const QWidget& widget, const QRect& logical) {
    const QScreen* screen = widget.screen();
    if (!screen) return logical;
    const qreal ratio = screen->devicePixelRatio();
    const QPoint origin = screen->geometry().topLeft();
    const QPointF topLeft = QPointF(logical.topLeft() - origin) * ratio + QPointF(origin);
    return {topLeft.toPoint(), (QSizeF(logical.size()) * ratio).toSize()};
}

// A point in the screen's own pixels as a client point of the widget, in its logical pixels.
TPoint ClientPoint(const QWidget& widget, const QPoint& pixels) {
    const QScreen* screen = widget.screen();
    QPoint logical = pixels;
    if (screen) {
        // The logical pixel the screen pixel lies in.
        const QPoint origin = screen->geometry().topLeft();
        const QPointF scaled = QPointF(pixels - origin) / screen->devicePixelRatio();
        logical = QPoint(static_cast<int>(std::floor(scaled.x())), static_cast<int>(std::floor(scaled.y()))) + origin;
    }
    const QPoint client = widget.mapFromGlobal(logical);
    return {client.x(), client.y()};
}

QAccessible::State QtState(const TAccessibleStates& states) {
    QAccessible::State s;
    s.focusable = states.Contains(asFocusable);
    s.focused = states.Contains(asFocused);
    s.pressed = states.Contains(asPressed);
    s.defaultButton = states.Contains(asDefault);
    s.disabled = states.Contains(asDisabled);
    s.invisible = states.Contains(asInvisible);
    return s;
}

// One object the framework draws in the window. It has no QObject of its own: it is known by its
// window and its place in the window's list.
class TChildInterface final : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    TChildInterface(QWidget* window, int index) : FWindow(window), FIndex(index) {}

    bool isValid() const override {
        const IAccessibleSource* source = SourceOf(FWindow.data());
        return source && FIndex < source->AccessibleCount();
    }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return FWindow ? FWindow->window()->windowHandle() : nullptr; }
    QAccessibleInterface* parent() const override {
        return FWindow ? QAccessible::queryAccessibleInterface(FWindow.data()) : nullptr;
    }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }

    QString text(QAccessible::Text t) const override {
        const TAccessibleFacts facts = Facts();
        switch (t) {
            case QAccessible::Name: return QString::fromStdString(facts.Name);
            case QAccessible::Description: return QString::fromStdString(facts.Description);
            case QAccessible::Accelerator: return QString::fromStdString(facts.Shortcut);
            default: return {};
        }
    }
    void setText(QAccessible::Text, const QString&) override {}
    QAccessible::Role role() const override { return QtRole(Facts()); }
    QAccessible::State state() const override { return QtState(Facts().States); }
    // The framework's bounds are in the window's logical pixels.
    QRect rect() const override {
        if (!FWindow) return {};
        const TRect b = Facts().Bounds;
        return ScreenPixels(*FWindow, {FWindow->mapToGlobal(QPoint(b.Left, b.Top)), QSize(b.Width(), b.Height())});
    }

    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::ActionInterface && !Facts().Action.empty())
            return static_cast<QAccessibleActionInterface*>(this);
        return nullptr;
    }
    QStringList actionNames() const override {
        const std::string action = Facts().Action;
        return action.empty() ? QStringList() : QStringList(QString::fromStdString(action));
    }
    QString localizedActionName(const QString& name) const override { return name; }
    void doAction(const QString& name) override {
        if (!FWindow || name != QString::fromStdString(Facts().Action)) return;
        // Not from inside the reader's request: the action may open a modal dialog, whose loop would
        // keep the reply from going out until the dialog closes.
        QMetaObject::invokeMethod(
            FWindow.data(),
            [window = FWindow, index = FIndex] {
                if (IAccessibleSource* source = SourceOf(window.data())) source->AccessibleAction(index);
            },
            Qt::QueuedConnection);
    }
    QStringList keyBindingsForAction(const QString& name) const override {
        const TAccessibleFacts facts = Facts();
        if (facts.Shortcut.empty() || name != QString::fromStdString(facts.Action)) return {};
        return QStringList(QString::fromStdString(facts.Shortcut));
    }

private:
    TAccessibleFacts Facts() const {
        IAccessibleSource* source = SourceOf(FWindow.data());
        return source && FIndex < source->AccessibleCount() ? source->AccessibleChild(FIndex) : TAccessibleFacts{};
    }

    QPointer<QWidget> FWindow;
    int FIndex;
};

// The window peer's widget: the window as the framework describes it, with the framework's objects
// as children in place of the widget's own child widgets.
class TWindowInterface final : public QAccessibleWidget {
public:
    explicit TWindowInterface(QWidget* widget) : QAccessibleWidget(widget, QAccessible::Client) {}
    ~TWindowInterface() override {
        for (QAccessible::Id id : FChildren)
            if (id) QAccessible::deleteAccessibleInterface(id);
    }

    QAccessible::Role role() const override {
        const IAccessibleSource* source = Source();
        return source ? QtRole(source->AccessibleWindow()) : QAccessibleWidget::role();
    }
    // Qt calls the widget focused while it has the keyboard; where the focus is on one of the
    // framework's objects, that object alone is focused for a reader.
    QAccessible::State state() const override {
        QAccessible::State s = QAccessibleWidget::state();
        const IAccessibleSource* source = Source();
        if (source && source->AccessibleFocus() >= 0) s.focused = false;
        return s;
    }
    QString text(QAccessible::Text t) const override {
        const IAccessibleSource* source = Source();
        if (source && t == QAccessible::Name) return QString::fromStdString(source->AccessibleWindow().Name);
        return QAccessibleWidget::text(t);
    }
    // In the same pixels as the children, so that their places inside the window come out right.
    QRect rect() const override { return ScreenPixels(*widget(), QAccessibleWidget::rect()); }
    int childCount() const override {
        const IAccessibleSource* source = Source();
        return source ? source->AccessibleCount() : 0;
    }
    QAccessibleInterface* child(int index) const override {
        IAccessibleSource* source = Source();
        if (!source || index < 0 || index >= source->AccessibleCount()) return nullptr;
        const TAccessibleFacts facts = source->AccessibleChild(index);
        if (facts.Role == arNative) {
            // The toolkit's own view speaks for itself: its text, caret and selection are Qt's.
            auto* view = dynamic_cast<ITextViewPeer*>(facts.Native);
            QWidget* widget = view ? QtTextViewWidget(*view) : nullptr;
            if (!widget) return nullptr;
            // Its name is the framework's, as it is read with the view's focus and text.
            const QString name = QString::fromStdString(facts.Name);
            if (widget->accessibleName() != name) widget->setAccessibleName(name);
            return QAccessible::queryAccessibleInterface(widget);
        }
        if (FChildren.size() <= static_cast<std::size_t>(index)) FChildren.resize(static_cast<std::size_t>(index) + 1, 0);
        QAccessible::Id& id = FChildren[static_cast<std::size_t>(index)];
        if (!id) id = QAccessible::registerAccessibleInterface(new TChildInterface(widget(), index));
        return QAccessible::accessibleInterface(id);
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        for (int i = 0, n = childCount(); i < n; ++i)
            if (this->child(i) == child) return i;
        return -1;
    }
    QAccessibleInterface* childAt(int x, int y) const override {
        const IAccessibleSource* source = Source();
        const int index = source ? source->AccessibleChildAt(ClientPoint(*widget(), QPoint(x, y))) : AccessibleNowhere;
        return index >= 0 ? child(index) : nullptr;
    }
    QAccessibleInterface* focusChild() const override {
        const IAccessibleSource* source = Source();
        const int focus = source ? source->AccessibleFocus() : -1;
        return focus >= 0 ? child(focus) : QAccessibleWidget::focusChild();
    }

private:
    IAccessibleSource* Source() const { return SourceOf(object()); }
    mutable std::vector<QAccessible::Id> FChildren;
};

QAccessibleInterface* Factory(const QString&, QObject* object) {
    if (!SourceOf(object)) return nullptr;
    return new TWindowInterface(static_cast<QWidget*>(object));
}

}  // namespace

void QtAccessibleAttach(QWidget& widget, IAccessibleSource& source) {
    static const bool installed = [] {
        QAccessible::installFactory(Factory);
        return true;
    }();
    (void)installed;
    Sources().insert(&widget, &source);
    // Also when the widget goes without a detach (the platform taking its widgets with it): another
    // widget made later at the same address must not find this source.
    QObject::connect(&widget, &QObject::destroyed, [](QObject* gone) { Sources().remove(gone); });
}

void QtAccessibleDetach(QWidget& widget) { Sources().remove(&widget); }

void QtAccessibleEvent(QWidget& widget, int index, TAccessibleEvent event) {
    // The window's own showing, hiding and renaming Qt reports itself, from the widget.
    if (index < 0 || !QAccessible::isActive() || !SourceOf(&widget)) return;
    QAccessibleInterface* window = QAccessible::queryAccessibleInterface(&widget);
    QAccessibleInterface* child = window ? window->child(index) : nullptr;
    if (!child || child->object()) return;  // a native child reports its own changes
    switch (event) {
        case aeFocus: {
            // AT-SPI readers follow the focus of the active window only, and they hear the window's own
            // activation after it: the owner tells the focus again once the window has it (PeerFocused).
            if (!widget.isActiveWindow()) break;
            QAccessibleEvent e(child, QAccessible::Focus);
            QAccessible::updateAccessibility(&e);
            break;
        }
        case aeNameChanged: {
            QAccessibleEvent e(child, QAccessible::NameChanged);
            QAccessible::updateAccessibility(&e);
            break;
        }
        case aeDescriptionChanged: {
            QAccessibleEvent e(child, QAccessible::DescriptionChanged);
            QAccessible::updateAccessibility(&e);
            break;
        }
        case aeStateChanged: {
            QAccessible::State changed;
            changed.pressed = true;
            changed.focused = true;
            changed.disabled = true;
            changed.invisible = true;
            QAccessibleStateChangeEvent e(child, changed);
            QAccessible::updateAccessibility(&e);
            break;
        }
        case aeAnnounce: {
            // Orca reads a notification out as it shows (object:state-changed:showing).
            QAccessibleEvent e(child, QAccessible::ObjectShow);
            QAccessible::updateAccessibility(&e);
            break;
        }
        case aeShown:
        case aeHidden: break;
    }
}
