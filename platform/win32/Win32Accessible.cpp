// IAccessible for a window peer's client area: the framework's objects as its simple children.
#include "platform/win32/Win32Accessible.h"

#include "platform/win32/Win32Dpi.h"
#include "platform/win32/Win32TextView.h"

#include <ole2.h>
#include <oleacc.h>

#include <atomic>
#include <string>
#include <utility>

namespace {

// Answers screen readers' questions about a window's client area through one COM object, and
// reports changes to them as system events. AnswerWin32GetObject hands the object out; a later
// query turns the reader's child id into a source index, fetches the facts anew and translates
// them into MSAA roles, states and strings. Default actions travel the other way, posted to the
// event loop. When the window goes, Detach cuts the object off from window and source, while the
// reference count decides how long the object itself lasts.
BSTR ToBstr(const std::string& text) { return SysAllocString(win32::Widen(text).c_str()); }

// arNone and arNative have no MSAA role of their own here and share the fallback after the switch.
LONG MsaaRole(TAccessibleRole role) {
    switch (role) {
        case arWindow: return ROLE_SYSTEM_CLIENT;
        case arDialog: return ROLE_SYSTEM_DIALOG;
        case arPushButton: return ROLE_SYSTEM_PUSHBUTTON;
        case arLink: return ROLE_SYSTEM_LINK;
        case arStaticText: return ROLE_SYSTEM_STATICTEXT;
        case arImage: return ROLE_SYSTEM_GRAPHIC;
        case arNone:
        case arNative: break;
    }
    return ROLE_SYSTEM_CLIENT;
}

// States are bits joined together: a push button that can take the focus and has it gives
// STATE_SYSTEM_FOCUSABLE | STATE_SYSTEM_FOCUSED. Linked and read-only follow from the role, not
// from the source's states.
LONG MsaaState(const TAccessibleFacts& facts) {
    LONG state = 0;
    if (facts.States.Contains(asFocusable)) state |= STATE_SYSTEM_FOCUSABLE;
    if (facts.States.Contains(asFocused)) state |= STATE_SYSTEM_FOCUSED;
    if (facts.States.Contains(asPressed)) state |= STATE_SYSTEM_PRESSED;
    if (facts.States.Contains(asDefault)) state |= STATE_SYSTEM_DEFAULT;
    if (facts.States.Contains(asDisabled)) state |= STATE_SYSTEM_UNAVAILABLE;
    if (facts.States.Contains(asInvisible)) state |= STATE_SYSTEM_INVISIBLE;
    if (facts.Role == arLink) state |= STATE_SYSTEM_LINKED;
    if (facts.Role == arStaticText || facts.Role == arImage) state |= STATE_SYSTEM_READONLY;
    return state;
}

}  // namespace

// Child id 0 (CHILDID_SELF) is the client itself, child id n the source's child n - 1.
class TWin32Accessible final : public IAccessible {
public:
    // The source is kept as a bare pointer, so it must stay alive until Detach is called.
    TWin32Accessible(HWND window, IAccessibleSource& source, std::function<void(std::function<void()>)> post)
        : FWindow(window), FSource(&source), FPost(std::move(post)) {}

    // From here on Facts fails, so questions about names, roles and states return E_INVALIDARG,
    // and the child count reads 0. A reader may keep calling for as long as it holds a reference.
    void Detach() {
        FSource = nullptr;
        FWindow = nullptr;
        // Tasks already posted find the object gone through this flag; they hold a reference of their own.
    }

    // IUnknown
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
        if (!out) return E_POINTER;
        // One pointer serves the three interfaces, which also keeps COM's rule that asking for
        // IUnknown gives the same address each time.
        if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IDispatch) || IsEqualIID(iid, IID_IAccessible)) {
            *out = static_cast<IAccessible*>(this);
            // This reference belongs to the caller, who gives it back with Release.
            AddRef();
            return S_OK;
        }
        *out = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++FRefs; }
    ULONG STDMETHODCALLTYPE Release() override {
        // The count is kept in a local because FRefs is gone once the object has deleted itself.
        const ULONG left = --FRefs;
        if (left == 0) delete this;
        return left;
    }

    // IDispatch: readers call the methods directly; no type information is offered.
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override {
        if (count) *count = 0;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override {
        return E_NOTIMPL;
    }

    // IAccessible
    HRESULT STDMETHODCALLTYPE get_accParent(IDispatch** parent) override {
        if (!parent) return E_POINTER;
        *parent = nullptr;
        if (!FWindow) return E_FAIL;
        // The parent of a window's client object is the system's object for the window as a whole,
        // on the same handle.
        return AccessibleObjectFromWindow(FWindow, static_cast<DWORD>(OBJID_WINDOW), IID_IDispatch,
                                          reinterpret_cast<void**>(parent));
    }
    HRESULT STDMETHODCALLTYPE get_accChildCount(LONG* count) override {
        if (!count) return E_POINTER;
        *count = FSource ? FSource->AccessibleCount() : 0;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_accChild(VARIANT child, IDispatch** out) override {
        if (!out) return E_POINTER;
        *out = nullptr;
        TAccessibleFacts facts;
        const int index = Index(child);
        // The client itself (-1) is refused along with unknown ids, since it is not a child of its
        // own.
        if (index < 0 || !Facts(index, facts)) return E_INVALIDARG;
        // The memo is an EDIT control: Windows describes it, its text included.
        if (facts.Role == arNative) {
            auto* view = dynamic_cast<ITextViewPeer*>(facts.Native);
            HWND edit = view ? Win32TextViewWindow(*view) : nullptr;
            // S_FALSE with a null object tells the reader that the child exists but has no object
            // of its own.
            if (!edit) return S_FALSE;
            // The system's object of the child window, as for any child window.
            return AccessibleObjectFromWindow(edit, static_cast<DWORD>(OBJID_WINDOW), IID_IDispatch,
                                              reinterpret_cast<void**>(out));
        }
        return S_FALSE;  // a simple element: asked about through this object with its child id
    }
    HRESULT STDMETHODCALLTYPE get_accName(VARIANT child, BSTR* name) override {
        return Text(child, name, [](const TAccessibleFacts& f) { return f.Name; });
    }
    HRESULT STDMETHODCALLTYPE get_accValue(VARIANT, BSTR* value) override {
        if (value) *value = nullptr;
        return S_FALSE;
    }
    HRESULT STDMETHODCALLTYPE get_accDescription(VARIANT child, BSTR* description) override {
        return Text(child, description, [](const TAccessibleFacts& f) { return f.Description; });
    }
    HRESULT STDMETHODCALLTYPE get_accRole(VARIANT child, VARIANT* role) override {
        if (!role) return E_POINTER;
        // Initialised before the child id is checked, so the caller finds an empty VARIANT on
        // failure as well.
        VariantInit(role);
        TAccessibleFacts facts;
        if (!Facts(Index(child), facts)) return E_INVALIDARG;
        role->vt = VT_I4;
        role->lVal = MsaaRole(facts.Role);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_accState(VARIANT child, VARIANT* state) override {
        if (!state) return E_POINTER;
        VariantInit(state);
        TAccessibleFacts facts;
        if (!Facts(Index(child), facts)) return E_INVALIDARG;
        state->vt = VT_I4;
        state->lVal = MsaaState(facts);
        if (Index(child) == -1 && FWindow && GetForegroundWindow() == FWindow) state->lVal |= STATE_SYSTEM_FOCUSABLE;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_accHelp(VARIANT, BSTR* help) override {
        if (help) *help = nullptr;
        return S_FALSE;
    }
    HRESULT STDMETHODCALLTYPE get_accHelpTopic(BSTR* file, VARIANT, LONG* topic) override {
        if (file) *file = nullptr;
        if (topic) *topic = 0;
        return S_FALSE;
    }
    HRESULT STDMETHODCALLTYPE get_accKeyboardShortcut(VARIANT child, BSTR* shortcut) override {
        return Text(child, shortcut, [](const TAccessibleFacts& f) { return f.Shortcut; });
    }
    HRESULT STDMETHODCALLTYPE get_accFocus(VARIANT* focus) override {
        if (!focus) return E_POINTER;
        VariantInit(focus);
        const int index = FSource ? FSource->AccessibleFocus() : -1;
        // With no child focused the VARIANT stays empty and the answer is S_FALSE.
        if (index < 0) return S_FALSE;
        focus->vt = VT_I4;
        // Source indices start at 0 and child ids at 1, because 0 is the client itself.
        focus->lVal = index + 1;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_accSelection(VARIANT* selection) override {
        if (selection) VariantInit(selection);
        return S_FALSE;
    }
    HRESULT STDMETHODCALLTYPE get_accDefaultAction(VARIANT child, BSTR* action) override {
        return Text(child, action, [](const TAccessibleFacts& f) { return f.Action; });
    }
    HRESULT STDMETHODCALLTYPE accSelect(LONG, VARIANT) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE accLocation(LONG* left, LONG* top, LONG* width, LONG* height, VARIANT child) override {
        if (!left || !top || !width || !height) return E_POINTER;
        TAccessibleFacts facts;
        if (!FWindow || !Facts(Index(child), facts)) return E_INVALIDARG;
        // The framework's bounds are logical pixels of the client area; a reader wants the screen's.
        const TRect device = Win32WindowScale(FWindow).ToDevice(facts.Bounds);
        // Only the corner needs moving to the screen; width and height are the same in both
        // systems. At a scale of 1.5, with the client area starting at (300, 200), bounds {10, 20,
        // 110, 40} become {15, 30, 165, 60}, reported as left 315, top 230, width 150, height 30.
        POINT corner{device.Left, device.Top};
        ClientToScreen(FWindow, &corner);
        *left = corner.x;
        *top = corner.y;
        *width = device.Width();
        *height = device.Height();
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE accNavigate(LONG direction, VARIANT start, VARIANT* end) override {
        if (!end) return E_POINTER;
        VariantInit(end);
        const int count = FSource ? FSource->AccessibleCount() : 0;
        const int from = Index(start);
        // Stays at -2 when there is no neighbour in that direction or the direction is not
        // handled. With three children, next from id 1 goes from index 0 to 1 and returns id 2;
        // next from id 3 finds nothing, as the order does not wrap round.
        int to = -2;
        if (from == -1 && direction == NAVDIR_FIRSTCHILD && count > 0) to = 0;
        else if (from == -1 && direction == NAVDIR_LASTCHILD && count > 0) to = count - 1;
        else if (from >= 0 && (direction == NAVDIR_NEXT || direction == NAVDIR_DOWN) && from + 1 < count) to = from + 1;
        else if (from >= 0 && (direction == NAVDIR_PREVIOUS || direction == NAVDIR_UP) && from > 0) to = from - 1;
        if (to < 0) return S_FALSE;
        end->vt = VT_I4;
        end->lVal = to + 1;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE accHitTest(LONG x, LONG y, VARIANT* hit) override {
        if (!hit) return E_POINTER;
        VariantInit(hit);
        if (!FWindow || !FSource) return S_FALSE;
        POINT p{x, y};
        ScreenToClient(FWindow, &p);
        // The reverse of accLocation: from the screen to the client area, then from device to
        // logical pixels, in which the source keeps its bounds.
        const int index = FSource->AccessibleChildAt(Win32WindowScale(FWindow).FloorToLogical(TPoint{p.x, p.y}));
        // Tested before the sign, so that a point outside is not reported as the client itself.
        // Another negative index does mean the client.
        if (index == AccessibleNowhere) return S_FALSE;
        hit->vt = VT_I4;
        hit->lVal = index < 0 ? CHILDID_SELF : index + 1;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE accDoDefaultAction(VARIANT child) override {
        TAccessibleFacts facts;
        const int index = Index(child);
        if (index < 0 || !Facts(index, facts)) return E_INVALIDARG;
        // An empty action name marks a child that has nothing to carry out.
        if (facts.Action.empty()) return DISP_E_MEMBERNOTFOUND;
        // Not inside the reader's call: the action may open a modal dialog and run its loop.
        AddRef();
        // The extra reference keeps the object alive until the task runs. The window may be gone
        // by then, so FSource is looked at again inside the task. Release comes last because it
        // may delete the object.
        FPost([this, index] {
            if (FSource) FSource->AccessibleAction(index);
            Release();
        });
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE put_accName(VARIANT, BSTR) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE put_accValue(VARIANT, BSTR) override { return E_NOTIMPL; }

private:
    // Private, so that the object can be ended only through Release and never by an outside
    // delete.
    ~TWin32Accessible() = default;

    // -1 for the window itself, the source's index for a child, -2 for anything else.
    int Index(const VARIANT& child) const {
        if (child.vt != VT_I4) return -2;
        if (child.lVal == CHILDID_SELF) return -1;
        const int count = FSource ? FSource->AccessibleCount() : 0;
        // With three children, ids 1 to 3 give 0 to 2, and 4 gives -2. After Detach the count is
        // 0, so no child id passes.
        return child.lVal >= 1 && child.lVal <= count ? static_cast<int>(child.lVal) - 1 : -2;
    }
    bool Facts(int index, TAccessibleFacts& facts) const {
        // Rejects the -2 that Index gives for a bad id. The upper bound is not tested here:
        // callers pass an index that came from Index.
        if (!FSource || index < -1) return false;
        facts = index == -1 ? FSource->AccessibleWindow() : FSource->AccessibleChild(index);
        return true;
    }
    // Shared by the string properties, with get choosing the field. An empty string is answered
    // with S_FALSE and a null BSTR, meaning that the property is not there; otherwise the reader
    // owns the BSTR and frees it.
    template <typename Get>
    HRESULT Text(const VARIANT& child, BSTR* out, Get get) const {
        if (!out) return E_POINTER;
        *out = nullptr;
        TAccessibleFacts facts;
        if (!Facts(Index(child), facts)) return E_INVALIDARG;
        const std::string text = get(facts);
        if (text.empty()) return S_FALSE;
        *out = ToBstr(text);
        return *out ? S_OK : E_OUTOFMEMORY;
    }

    HWND FWindow;
    // Null once the window has gone, so it is tested before use.
    IAccessibleSource* FSource;
    std::function<void(std::function<void()>)> FPost;
    std::atomic<ULONG> FRefs{1};  // the window's own reference
};

// The object starts with one reference, held for the window. It is given back through
// ReleaseWin32Accessible, after which the pointer must not be used again.
TWin32Accessible* CreateWin32Accessible(HWND window, IAccessibleSource& source,
                                        std::function<void(std::function<void()>)> post) {
    return new TWin32Accessible(window, source, std::move(post));
}

void ReleaseWin32Accessible(TWin32Accessible* accessible) {
    if (!accessible) return;
    // Detached first, because Release frees the object only if no reader still holds it.
    accessible->Detach();
    accessible->Release();
}

LRESULT AnswerWin32GetObject(TWin32Accessible* accessible, WPARAM wParam, LPARAM lParam) {
    // Only the low 32 bits are compared: OBJID_CLIENT is 0xFFFFFFFC, and a 64-bit lParam may carry
    // it with or without the sign extended.
    if (!accessible || static_cast<LONG>(lParam) != static_cast<LONG>(OBJID_CLIENT)) return 0;
    IAccessible* object = accessible;
    const LRESULT answer = LresultFromObject(IID_IAccessible, wParam, object);
    // Where no proxy for IAccessible is registered (Wine), the object goes as its IDispatch, which
    // COM can always carry; the reader asks it for IAccessible on arrival.
    if (answer == static_cast<LRESULT>(E_NOINTERFACE)) return LresultFromObject(IID_IDispatch, wParam, object);
    return answer;
}

void Win32AccessibleEvent(HWND window, int index, TAccessibleEvent event) {
    if (!window) return;
    DWORD what = 0;
    switch (event) {
        case aeFocus: what = EVENT_OBJECT_FOCUS; break;
        case aeNameChanged: what = EVENT_OBJECT_NAMECHANGE; break;
        case aeDescriptionChanged: what = EVENT_OBJECT_DESCRIPTIONCHANGE; break;
        case aeStateChanged: what = EVENT_OBJECT_STATECHANGE; break;
        // What NVDA reads out of a live region: the object's name, at this event.
        case aeAnnounce: what = EVENT_OBJECT_LIVEREGIONCHANGED; break;
        // The window's own showing and hiding the system reports itself.
        case aeShown:
        // Leaves the function without notifying, so these two never reach NotifyWinEvent.
        case aeHidden: return;
    }
    // The id must follow the numbering that Index decodes, since a reader comes back with it to
    // ask for details: index 2 is sent as 3.
    NotifyWinEvent(what, window, OBJID_CLIENT, index < 0 ? CHILDID_SELF : index + 1);
}
