/*
 * Creates and runs one X11 dialog window. The constructor sets its names, fixed size, dialog type,
 * icon and close protocol, and opens an input method for text input. Show measures the frame the
 * window manager adds, centres the window with its frame and maps it once. RunModal pulls events
 * until its done test holds: the input method filters keys first, other windows' events go
 * elsewhere, and the window stays centred when its frame changes. ReadKey turns a key event into a
 * dialog key or typed text and wipes its stack buffers.
 */
#include "merivan/platform/window/x11/dialog_window.h"

#include <X11/Xutil.h>
#include <X11/keysym.h>
#include <unicode/utf8.h>

#include <cstring>

#include "merivan/platform/window/x11/icons.h"

namespace merivan::platform::x11 {

namespace {

// How long to wait for the window manager to tell the size of its frame.
constexpr std::chrono::milliseconds kFrameQueryLimit{300};

Window CreateDialogWindow(Display* display, const PixelFormat& format, const DialogDesign& design) {
  const int screen = DefaultScreen(display);
  // The window is created at 0,0 in the root; MoveToCentre places it before it is mapped.
  XSetWindowAttributes attributes{};
  attributes.background_pixel = format.Pixel(kButtonFace);
  attributes.event_mask = ExposureMask | StructureNotifyMask | PropertyChangeMask | design.events;
  return XCreateWindow(display, RootWindow(display, screen), 0, 0, static_cast<unsigned>(design.width),
                       static_cast<unsigned>(design.height), 0, DefaultDepth(display, screen), InputOutput,
                       DefaultVisual(display, screen), CWBackPixel | CWEventMask, &attributes);
}

// A key's text without an input method: Latin-1 keysyms and the Unicode
// ones (0x01000000 + code point) as UTF-8.
SecretText KeysymText(KeySym sym) {
  UChar32 code = 0;
  // Printable ASCII and Latin-1 keysyms equal their code points; the Unicode form is taken only
  // from U+0100 up.
  if ((sym >= 0x20 && sym <= 0x7E) || (sym >= 0xA0 && sym <= 0xFF)) code = static_cast<UChar32>(sym);
  else if (sym >= 0x01000100 && sym <= 0x0110FFFF) code = static_cast<UChar32>(sym - 0x01000000);
  // Any other keysym, such as a function key, gives no text.
  if (code == 0) return {};
  uint8_t bytes[U8_MAX_LENGTH];
  int32_t length = 0;
  // The range checks above keep the code point valid, so the unchecked append fits in
  // U8_MAX_LENGTH bytes.
  U8_APPEND_UNSAFE(bytes, length, code);
  SecretText text(std::string_view(reinterpret_cast<const char*>(bytes), static_cast<size_t>(length)));
  explicit_bzero(bytes, sizeof bytes);
  return text;
}

}  // namespace

DialogWindow::DialogWindow(Display* display, const Atoms& atoms, const PixelFormat& format, const DialogDesign& design)
    : display_(display),
      atoms_(atoms),
      design_(design),
      window_(display, CreateDialogWindow(display, format, design)),
      gc_(display, window_.Id()) {
  const Window w = window_.Id();
  SetWindowNames(display, atoms, w, design.title, design.iconName, design.className);
  SetFixedSize(display, w, 0, 0, design.width, design.height);
  SetDialogType(display, atoms, w, design.modal);
  SetFrameButtons(display, atoms, w, design.modal);
  SetIcon(display, atoms, w, ProgramIconProperty());
  AcceptCloseRequests(display, atoms, w);
  // Only a modal dialog that has an owner is tied to it as transient.
  if (design.modal && design.owner) XSetTransientForHint(display, w, design.owner);
  if (design.textInput) OpenInputMethod();
}

void DialogWindow::OpenInputMethod() {
  // The input method XMODIFIERS names; when that one is not running, Xlib's
  // own, which still composes dead keys.
  XSetLocaleModifiers("");
  XIM method = XOpenIM(display_, nullptr, nullptr, nullptr);
  if (!method) {
    XSetLocaleModifiers("@im=none");
    method = XOpenIM(display_, nullptr, nullptr, nullptr);
  }
  if (!method) return;
  inputMethod_.reset(method);
  const Window w = window_.Id();
  XIC context = XCreateIC(method, XNInputStyle, XIMPreeditNothing | XIMStatusNothing, XNClientWindow, w,
                          XNFocusWindow, w, nullptr);
  if (!context) return;
  inputContext_.reset(context);
  // XSelectInput replaces the whole mask, so the creation mask is repeated here with the events
  // the input method needs added.
  long filtered = 0;
  XGetICValues(context, XNFilterEvents, &filtered, nullptr);
  XSelectInput(display_, w, ExposureMask | StructureNotifyMask | PropertyChangeMask | design_.events | filtered);
  XSetICFocus(context);
}

void DialogWindow::Show() {
  if (shown_) return;
  // The frame is queried before mapping so that the first position already counts it; the wait is
  // bounded by kFrameQueryLimit.
  frame_ = QueryFrameExtents(display_, atoms_, window_.Id(), kFrameQueryLimit);
  MoveToCentre();
  XMapRaised(display_, window_.Id());
  XFlush(display_);
  shown_ = true;
}

void DialogWindow::MoveToCentre() {
  const Window w = window_.Id();
  const int screen = DefaultScreen(display_);
  // The outer size is the client size plus the frame on each side.
  const Origin origin =
      CentredOrigin(DisplayWidth(display_, screen), DisplayHeight(display_, screen),
                    design_.width + frame_.left + frame_.right, design_.height + frame_.top + frame_.bottom);
  SetFixedSize(display_, w, origin.x, origin.y, design_.width, design_.height);
  XMoveWindow(display_, w, origin.x, origin.y);
}

void DialogWindow::FollowFrameChange(const XEvent& event) {
  // Only a changed _NET_FRAME_EXTENTS of a shown window moves it; an unreadable or unchanged value
  // leaves the position as it is.
  if (event.type != PropertyNotify || event.xproperty.atom != atoms_.netFrameExtents || !shown_) return;
  FrameExtents now;
  if (!ReadFrameExtents(display_, atoms_, window_.Id(), now)) return;
  if (now.left == frame_.left && now.right == frame_.right && now.top == frame_.top && now.bottom == frame_.bottom)
    return;
  frame_ = now;
  MoveToCentre();
  XFlush(display_);
}

bool DialogWindow::IsCloseRequest(const XEvent& event) const {
  return event.type == ClientMessage && event.xclient.window == window_.Id() &&
         event.xclient.message_type == atoms_.wmProtocols &&
         static_cast<Atom>(event.xclient.data.l[0]) == atoms_.wmDeleteWindow;
}

KeyInput DialogWindow::ReadKey(XKeyEvent& event) {
  KeyInput input;
  // Index 0 ignores Shift, so Shift+Tab still reads as Tab here and ShiftMask decides; some
  // layouts send ISO_Left_Tab instead.
  const KeySym plain = XLookupKeysym(&event, 0);
  switch (plain) {
    case XK_Return:
    case XK_KP_Enter:
      input.key = DialogKey::kEnter;
      return input;
    case XK_Escape:
      input.key = DialogKey::kEscape;
      return input;
    case XK_Tab:
    case XK_ISO_Left_Tab:
      input.key = (event.state & ShiftMask) || plain == XK_ISO_Left_Tab ? DialogKey::kBackTab : DialogKey::kTab;
      return input;
    case XK_BackSpace:
      input.key = DialogKey::kBackSpace;
      return input;
    // Ctrl+A selects all; a plain a breaks out of the switch and is looked up as text.
    case XK_a:
      if (event.state & ControlMask) {
        input.key = DialogKey::kSelectAll;
        return input;
      }
      break;
    default:
      break;
  }
  char buffer[64];
  KeySym sym = NoSymbol;
  if (inputContext_) {
    Status status = 0;
    const int length = Xutf8LookupString(inputContext_.get(), &event, buffer, sizeof buffer, &sym, &status);
    // Only a status that carries characters gives text; a keysym-only result or a buffer overflow
    // leaves the text empty.
    if ((status == XLookupChars || status == XLookupBoth) && length > 0)
      input.text.Append(std::string_view(buffer, static_cast<size_t>(length)));
  } else {
    XLookupString(&event, buffer, sizeof buffer, &sym, nullptr);
    // XLookupString's bytes are not used, only its keysym, which KeysymText turns into UTF-8.
    input.text = KeysymText(sym);
  }
  // The key may be part of a password.
  explicit_bzero(buffer, sizeof buffer);
  // Control characters (Ctrl with a letter) are no text.
  if (!input.text.Empty() && static_cast<unsigned char>(input.text.View()[0]) < 0x20) input.text.Clear();
  // A lone space is its own key, not text.
  if (input.text.View() == " ") input.key = DialogKey::kSpace;
  else if (!input.text.Empty()) input.key = DialogKey::kText;
  return input;
}

void DialogWindow::RunModal(const std::function<bool()>& done, const std::function<void(const XEvent&)>& handle,
                            const EventHandler& others) {
  while (!done()) {
    XEvent event;
    // XNextEvent blocks, so done is tested again only after each event has been handled.
    XNextEvent(display_, &event);
    // The input method takes the key events it composes from.
    if (inputContext_ && XFilterEvent(&event, None)) continue;
    if (event.xany.window != window_.Id()) {
      // Events of other windows go to others, not to handle.
      others(event);
      continue;
    }
    // Enter and Esc must reach the dialog at once.
    if (event.type == MapNotify && design_.modal) XSetInputFocus(display_, window_.Id(), RevertToParent, CurrentTime);
    FollowFrameChange(event);
    handle(event);
  }
}

}  // namespace merivan::platform::x11
