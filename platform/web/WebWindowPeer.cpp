// A top-level window in the page: its element, its placement, and the backing surface put on its canvas.
#include "platform/web/WebWindowPeer.h"

#include "platform/web/WebPlatform.h"
#include "platform/web/WebTextView.h"

#include "framework/DeviceScale.h"

#include <emscripten.h>

// Carries a framework window over to its element in the page. Painting takes two stages:
// Invalidate gathers damage into one rectangle, and PaintPending later has the sink draw that
// region into the backing surface, then passes it to Present, which hands RGBA bytes to the page's
// script. Window sizes are logical pixels while canvas sizes and presented rectangles are device
// pixels, with FRatio linking the two. The id obtained from the platform at construction names the
// window in the script calls. Accessibility runs beside this: the program's facts are copied child
// by child into the page.
EM_JS(void, WebCreateWindow, (int id, int dialog, int w, int h, int cw, int ch, const char* title),
      { SmiralumPage.createWindow(id, dialog !== 0, w, h, cw, ch, UTF8ToString(title)); });
EM_JS(void, WebDestroyWindow, (int id), { SmiralumPage.destroyWindow(id); });
EM_JS(void, WebSetTitle, (int id, const char* title), { SmiralumPage.setTitle(id, UTF8ToString(title)); });
EM_JS(void, WebSetSize, (int id, int w, int h, int cw, int ch), { SmiralumPage.setSize(id, w, h, cw, ch); });
EM_JS(void, WebMoveTo, (int id, int x, int y), { SmiralumPage.moveTo(id, x, y); });
EM_JS(void, WebShow, (int id, int visible), { SmiralumPage.show(id, visible !== 0); });
EM_JS(void, WebSetEnabled, (int id, int enabled), { SmiralumPage.setEnabled(id, enabled !== 0); });
EM_JS(void, WebSetModal, (int id, int modal), { SmiralumPage.setModal(id, modal !== 0); });
EM_JS(void, WebActivate, (int id), { SmiralumPage.activate(id); });
// The script receives rgba as a plain number, the buffer's offset in the module's memory. bw and
// bh are the size of the whole backing surface, not of the rectangle.
EM_JS(void, WebPresent, (int id, const void* rgba, int x, int y, int w, int h, int bw, int bh),
      { SmiralumPage.present(id, rgba, x, y, w, h, bw, bh); });

EM_JS(void, WebMirrorWindow, (int id, int role, const char* name),
      { SmiralumPage.mirrorWindow(id, role, UTF8ToString(name)); });
EM_JS(void, WebMirror, (int id, int index, int role, const char* name, const char* description, const char* shortcut,
                        int hidden, int disabled, int focused, int live, int announce, int x, int y, int w, int h),
      { SmiralumPage.mirror(id, index, role, UTF8ToString(name), UTF8ToString(description), UTF8ToString(shortcut),
                            hidden !== 0, disabled !== 0, focused !== 0, live !== 0, announce !== 0, x, y, w, h); });

namespace {

// A dialog's frame as the page draws it (WebPage.js: BORDER and CAPTION).
constexpr int DialogBorder = 3;
constexpr int DialogCaption = 18;

}  // namespace

// The backing surface is held by reference and must outlive the peer. The spec is copied, but its
// Accessible pointer still leads to the caller's object.
TWebWindowPeer::TWebWindowPeer(TWebPlatform& platform, IWindowSink& sink, const TWindowSpec& spec,
                               const TSurface& backing)
    : FPlatform(platform), FSink(sink), FBacking(backing), FSpec(spec),
      FClient{spec.ClientWidth, spec.ClientHeight} {
    // The id has to exist before the element is created, because the page files the window under
    // it.
    FId = FPlatform.Register(*this);
    WebCreateWindow(FId, spec.Kind == TWindowKind::Dialog, FClient.cx, FClient.cy, backing.Width(), backing.Height(),
                    spec.Title.c_str());
    FRatio = FPlatform.PixelRatio();  // with this window in the page, which may fit it smaller
}

void TWebWindowPeer::FollowPixelRatio(double ratio) {
    if (ratio <= 0 || ratio == FRatio) return;
    // Stored before the sink is told, so that PixelRatio already gives the new value if the sink
    // asks during the call.
    FRatio = ratio;
    FSink.PeerScaleChanged(ratio);
}

TWebWindowPeer::~TWebWindowPeer() {
    FPlatform.Forget(*this);
    WebDestroyWindow(FId);
}

void TWebWindowPeer::SetTitle(const std::string& title) { WebSetTitle(FId, title.c_str()); }

// The page's tab shows the site's icon; a window in it has none of its own.
void TWebWindowPeer::SetIcon(const TSurface&) {}

void TWebWindowPeer::SetClientSize(int width, int height) {
    // Set before Invalidate, which clips to FClient: growing from 300 to 400 wide would otherwise
    // mark only the first 300. The canvas size is read from the backing as it stands at this call.
    FClient = {width, height};
    WebSetSize(FId, width, height, FBacking.Width(), FBacking.Height());
    Invalidate({0, 0, width, height});
}

void TWebWindowPeer::MoveTo(TPoint screenPos) {
    FPos = screenPos;
    WebMoveTo(FId, screenPos.X, screenPos.Y);
}

TRect TWebWindowPeer::FrameMargins() const {
    if (FSpec.Kind != TWindowKind::Dialog) return {};
    // Left, top, right, bottom: the caption adds to the top only, giving 3, 21, 3, 3.
    return {DialogBorder, DialogBorder + DialogCaption, DialogBorder, DialogBorder};
}

void TWebWindowPeer::Show() {
    if (FShown) return;
    FShown = true;
    MirrorAccessible();
    WebShow(FId, 1);
    // Present drops what it is given while the window is hidden, so the whole client area is
    // painted anew on showing.
    Invalidate({0, 0, FClient.cx, FClient.cy});
}

void TWebWindowPeer::Hide() {
    if (!FShown) return;
    FShown = false;
    WebShow(FId, 0);
}

void TWebWindowPeer::SetInputEnabled(bool enabled) { WebSetEnabled(FId, enabled); }

void TWebWindowPeer::SetModal(bool modal, IWindowPeer*) { WebSetModal(FId, modal); }

void TWebWindowPeer::Activate() { WebActivate(FId); }

// Damage is kept as one bounding rectangle: {0, 0, 10, 10} and {90, 90, 100, 100} together become
// {0, 0, 100, 100}. Nothing is drawn here.
void TWebWindowPeer::Invalidate(const TRect& region) {
    const TRect r = region.Intersect({0, 0, FClient.cx, FClient.cy});
    if (!r.IsEmpty()) FPending = FPending.IsEmpty() ? r : FPending.Union(r);
}

// The page has already moved the element, so the position is only recorded and reported, not sent
// back with WebMoveTo.
void TWebWindowPeer::Placed(TPoint pos) {
    FPos = pos;
    FSink.PeerPlaced(pos, FrameMargins());
}

void TWebWindowPeer::PaintPending() {
    if (FPending.IsEmpty() || !FShown) return;
    // Copied and cleared before painting, so that an Invalidate made from within PeerPaint is kept
    // for the next turn and not wiped. A hidden window keeps its pending region.
    const TRect region = FPending;
    FPending = {};
    FSink.PeerPaint(region);
    Present(region);
}

void TWebWindowPeer::Present(const TRect& region) {
    // The backing surface and the canvas are in device pixels; the region is in the window's logical ones.
    const TRect r = TDeviceScale{FRatio}.ToDevice(region).Intersect({0, 0, FBacking.Width(), FBacking.Height()});
    if (r.IsEmpty() || !FShown) return;
    // Four bytes a pixel, so 100 by 50 needs 20000. The cast comes first to keep the product out
    // of int arithmetic.
    FScratch.resize(static_cast<std::size_t>(r.Width()) * r.Height() * 4);
    std::uint8_t* out = FScratch.data();
    const TConstSurfaceView view = FBacking.View();
    for (int y = r.Top; y < r.Bottom; ++y) {
        const TPixel* row = view.Row(y);
        for (int x = r.Left; x < r.Right; ++x) {
            // A pixel is 0x00RRGGBB: 0x00112233 goes out as 11 22 33 FF. The alpha byte is always
            // written as opaque.
            const TPixel p = row[x];
            *out++ = static_cast<std::uint8_t>(p >> 16);
            *out++ = static_cast<std::uint8_t>(p >> 8);
            *out++ = static_cast<std::uint8_t>(p);
            *out++ = 0xFF;
        }
    }
    WebPresent(FId, FScratch.data(), r.Left, r.Top, r.Width(), r.Height(), FBacking.Width(), FBacking.Height());
}

std::unique_ptr<ITextViewPeer> TWebWindowPeer::CreateTextView(IChildSink& sink) {
    return std::make_unique<TWebTextView>(FPlatform, FId, sink);
}

// Whatever the event, the whole mirror is refreshed; the index matters only for an announcement.
void TWebWindowPeer::AccessibleEvent(int index, TAccessibleEvent event) {
    MirrorAccessible(event == aeAnnounce ? index : AccessibleNowhere);
}

void TWebWindowPeer::AccessibleAction(int index) {
    // The index comes back from the page, whose mirror may be older than the program's present
    // list of children.
    if (FSpec.Accessible && index >= 0 && index < FSpec.Accessible->AccessibleCount())
        FSpec.Accessible->AccessibleAction(index);
}

void TWebWindowPeer::MirrorAccessible(int announced) {
    const IAccessibleSource* source = FSpec.Accessible;
    if (!source) return;
    const TAccessibleFacts window = source->AccessibleWindow();
    WebMirrorWindow(FId, static_cast<int>(window.Role), window.Name.c_str());
    const int focus = source->AccessibleFocus();
    for (int i = 0; i < source->AccessibleCount(); ++i) {
        const TAccessibleFacts f = source->AccessibleChild(i);
        if (f.Role == arNative) {
            // A native child is a real element that needs only its name, so it gets no mirror
            // entry. The others keep the source's numbering, which AccessibleAction relies on.
            if (auto* view = dynamic_cast<TWebTextView*>(f.Native)) view->SetLabel(f.Name);
            continue;
        }
        const TRect& b = f.Bounds;
        // A child without a role is sent as hidden and not skipped, so the page still hears about
        // its index. Focus is taken from AccessibleFocus, not from the child's asFocused state.
        WebMirror(FId, i, static_cast<int>(f.Role), f.Name.c_str(), f.Description.c_str(), f.Shortcut.c_str(),
                  f.Role == arNone || f.States.Contains(asInvisible), f.States.Contains(asDisabled), i == focus,
                  f.States.Contains(asLive), i == announced, b.Left, b.Top, b.Width(), b.Height());
    }
}
