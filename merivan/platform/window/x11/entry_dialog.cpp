/*
 * Builds and runs the modal dialog that asks for typed text. LayOutEntryDialog places the wrapped
 * message, the labelled fields and the OK and Cancel buttons from the font's line height.
 * EntryWindow wraps the message, creates a modal DialogWindow of that size, sets the first focus
 * and shows it. Run then passes this window's events to Handle through RunModal until Press sets
 * closed_. Keys and clicks change focus_, selected_ and pressed_, and each change repaints only
 * the controls, while Expose repaints everything. After OK the fields' texts are moved out to the
 * caller; after Cancel nothing is returned.
 */
#include "merivan/platform/window/x11/entry_dialog.h"

#include <algorithm>

#include "merivan/platform/window/x11/dialog_controls.h"
#include "merivan/platform/window/x11/dialog_window.h"
#include "merivan/platform/window/x11/word_wrap.h"
#include "merivan/platform/window/x11/xft_text.h"

namespace merivan::platform::x11 {

namespace {

constexpr int kWidth = 360;
constexpr int kLabelWidth = 84;
constexpr int kFieldHeight = 22;
constexpr int kFieldGap = 8;
constexpr int kButtonGap = 6;
// Enough for a long table path; more is cut with an ellipsis.
constexpr size_t kMaxMessageLines = 6;
constexpr const char* kOk = "OK";
constexpr const char* kCancel = "Cancel";

// Half-open test: the right and bottom edges lie outside, so a click at x == r.right misses the
// rectangle.
bool Inside(PixelRect r, int x, int y) { return x >= r.left && x < r.right && y >= r.top && y < r.bottom; }

// The dialog's window and state; lives while it is shown.
class EntryWindow {
 public:
  EntryWindow(Display* display, const Atoms& atoms, const PixelFormat& format, EntryDialogDesign design);

  std::optional<std::vector<SecretText>> Run(const EntryDialog::Handler& others);

 private:
  // The focus goes round the fields, then OK, then Cancel.
  size_t OkFocus() const { return design_.fields.size(); }
  // Focus indices run 0 to n-1 for the fields, n for OK and n+1 for Cancel; with two fields, OK is
  // 2 and Cancel is 3.
  size_t CancelFocus() const { return design_.fields.size() + 1; }
  void Handle(const XEvent& event);
  void Key(XKeyEvent key);
  void Press(size_t control);
  // Gives the keyboard to `control`; a field's whole text is then selected.
  void Focus(size_t control);
  // The field with the keyboard, its selected text gone; nullptr on a button.
  EntryField* FieldToEdit();
  void Draw();
  void DrawControls();

  // Members are built in declaration order, and lines_ needs font_, layout_ needs lines_, window_
  // needs layout_ and painter_ needs window_, so moving one above what it uses would read it
  // before it is constructed.
  XftTextFont font_;
  EntryDialogDesign design_;
  std::vector<std::string> lines_;
  EntryDialogLayout layout_;
  DialogWindow window_;
  DialogPainter painter_;
  size_t focus_;
  // The whole text of the focused field is selected: typing replaces it.
  bool selected_ = false;
  // The button the mouse went down on, while it is held.
  std::optional<size_t> pressed_;
  bool closed_ = false;
  bool accepted_ = false;
};

// The title doubles as the icon name. Key presses and both button events are wanted, and typed
// text comes through the input method.
DialogDesign WindowDesign(const EntryDialogDesign& design, const EntryDialogLayout& layout) {
  DialogDesign window;
  window.title = window.iconName = design.title;
  window.className = design.className;
  window.width = layout.width;
  window.height = layout.height;
  window.modal = true;
  window.owner = design.owner;
  window.events = KeyPressMask | ButtonPressMask | ButtonReleaseMask;
  window.textInput = true;
  return window;
}

// Wraps to the width between the two margins, measured with the dialog font, and keeps at most
// kMaxMessageLines lines.
std::vector<std::string> MessageLines(const XftTextFont& font, const std::string& message) {
  const auto measure = [&](std::string_view piece) { return font.Width(piece); };
  return KeepLines(WrapText(message, kWidth - 2 * kDialogMargin, measure), kMaxMessageLines);
}

}  // namespace

// With margin M, two message lines of height 15 and one field: the field spans M+84 to 360-M
// across and M+42 to M+64 down; the buttons start at M+78; the height is M+78+kButtonHeight+M.
EntryDialogLayout LayOutEntryDialog(int messageLines, int lineHeight, size_t fieldCount) {
  EntryDialogLayout layout;
  layout.width = kWidth;
  layout.messageTop = kDialogMargin;
  layout.labelLeft = kDialogMargin;
  int top = kDialogMargin + messageLines * lineHeight + kFieldGap + 4;
  for (size_t i = 0; i < fieldCount; ++i) {
    layout.fields.push_back({kDialogMargin + kLabelWidth, top, kWidth - kDialogMargin, top + kFieldHeight});
    top += kFieldHeight + kFieldGap;
  }
  const int buttonTop = top + 6;
  // Cancel is flush with the right margin, and OK sits kButtonGap to its left.
  layout.cancel = {kWidth - kDialogMargin - kButtonWidth, buttonTop, kWidth - kDialogMargin, buttonTop + kButtonHeight};
  layout.ok = {layout.cancel.left - kButtonGap - kButtonWidth, buttonTop, layout.cancel.left - kButtonGap,
               buttonTop + kButtonHeight};
  layout.height = buttonTop + kButtonHeight + kDialogMargin;
  return layout;
}

namespace {

EntryWindow::EntryWindow(Display* display, const Atoms& atoms, const PixelFormat& format, EntryDialogDesign design)
    : font_(display, DefaultScreen(display), kDialogFontPattern),
      design_(std::move(design)),
      lines_(MessageLines(font_, design_.message)),
      layout_(LayOutEntryDialog(static_cast<int>(lines_.size()), font_.LineHeight(), design_.fields.size())),
      window_(display, atoms, format, WindowDesign(design_, layout_)),
      painter_(display, window_.Id(), window_.Gc(), format, font_),
      focus_(OkFocus()) {
  // focus_ already holds OK so that it has a value before Focus runs. A first focus past the last
  // field lands on OK: asking for field 5 of 2 gives 2. A field that starts with text gets all of
  // it selected.
  Focus(std::min(design_.focus, OkFocus()));
  window_.Show();
}

// Returns once Press has set closed_. The texts are moved out of design_.fields, so a second Run
// would not see them.
std::optional<std::vector<SecretText>> EntryWindow::Run(const EntryDialog::Handler& others) {
  window_.RunModal([this] { return closed_; }, [this](const XEvent& event) { Handle(event); }, others);
  if (!accepted_) return std::nullopt;
  std::vector<SecretText> typed;
  for (EntryField& field : design_.fields) typed.push_back(std::move(field.text));
  return typed;
}

void EntryWindow::Press(size_t control) {
  closed_ = true;
  // Press is only ever given OK or Cancel, so anything but Cancel is OK.
  accepted_ = control != CancelFocus();
}

void EntryWindow::Focus(size_t control) {
  focus_ = control;
  // Only a field with text can be selected; a button or an empty field leaves selected_ false.
  selected_ = control < OkFocus() && !design_.fields[control].text.Empty();
}

EntryField* EntryWindow::FieldToEdit() {
  if (focus_ >= OkFocus()) return nullptr;
  EntryField& field = design_.fields[focus_];
  // The first edit after a selection empties the field, so the typed text replaces the old one.
  if (selected_) field.text.Clear();
  selected_ = false;
  return &field;
}

void EntryWindow::Key(XKeyEvent key) {
  const KeyInput input = window_.ReadKey(key);
  // Fields plus the two buttons. With two fields this is 4: Tab from Cancel (3) gives 0, and
  // BackTab from 0 gives (0+4-1)%4 = 3. Adding controls first keeps the unsigned value from
  // wrapping below zero.
  const size_t controls = CancelFocus() + 1;
  switch (input.key) {
    case DialogKey::kEnter:
      // OK is the default; only Cancel with the focus takes Enter itself.
      Press(focus_ == CancelFocus() ? CancelFocus() : OkFocus());
      return;
    case DialogKey::kEscape:
      Press(CancelFocus());
      return;
    case DialogKey::kTab:
      Focus((focus_ + 1) % controls);
      break;
    case DialogKey::kBackTab:
      Focus((focus_ + controls - 1) % controls);
      break;
    case DialogKey::kSelectAll:
      // Focusing the same field again selects its whole text; on a button nothing changes, but the
      // controls are still redrawn.
      if (focus_ < OkFocus()) Focus(focus_);
      break;
    case DialogKey::kSpace:
      if (focus_ >= OkFocus()) {
        Press(focus_);
        return;
      }
      // FieldToEdit cannot be null here, because the focus is on a field.
      FieldToEdit()->text.Append(" ");
      break;
    case DialogKey::kBackSpace:
      if (focus_ < OkFocus()) {
        // With a selection, BackSpace only clears it inside FieldToEdit and takes away no further
        // character.
        const bool wasSelected = selected_;
        EntryField* field = FieldToEdit();
        if (!wasSelected) field->text.RemoveLastCharacter();
      }
      break;
    case DialogKey::kText:
      // Text typed while a button has the focus is dropped.
      if (EntryField* field = FieldToEdit()) field->text.Append(input.text.View());
      break;
    case DialogKey::kOther:
      // Unknown keys return before DrawControls, so they cause no repaint.
      return;
  }
  DrawControls();
}

void EntryWindow::Handle(const XEvent& event) {
  switch (event.type) {
    case Expose:
      // Several Expose events can arrive for one exposure; painting only on the last (count 0)
      // paints it once.
      if (event.xexpose.count == 0) Draw();
      break;
    case KeyPress:
      Key(event.xkey);
      break;
    case ButtonPress: {
      if (event.xbutton.button != Button1) break;
      const int x = event.xbutton.x, y = event.xbutton.y;
      // A click puts the caret into the field, selecting nothing.
      for (size_t i = 0; i < layout_.fields.size(); ++i) {
        if (Inside(layout_.fields[i], x, y)) {
          focus_ = i;
          selected_ = false;
        }
      }
      // A click outside every field and button leaves the focus as it was.
      if (Inside(layout_.ok, x, y)) pressed_ = OkFocus();
      if (Inside(layout_.cancel, x, y)) pressed_ = CancelFocus();
      DrawControls();
      break;
    }
    case ButtonRelease: {
      // A release with no button held, such as one after a press on a field, is ignored.
      if (event.xbutton.button != Button1 || !pressed_) break;
      const size_t button = *pressed_;
      pressed_.reset();
      // The button acts only if the mouse is released still inside it. Released elsewhere, it is
      // drawn raised again and nothing happens.
      if (Inside(button == OkFocus() ? layout_.ok : layout_.cancel, event.xbutton.x, event.xbutton.y)) Press(button);
      else DrawControls();
      break;
    }
    case ClientMessage:
      // The frame's close button or Alt+F4: the same as Cancel.
      if (window_.IsCloseRequest(event)) Press(CancelFocus());
      break;
    default:
      break;
  }
}

void EntryWindow::Draw() {
  // The first line's baseline is one ascent below messageTop, and each further line is one
  // LineHeight lower.
  int baseline = layout_.messageTop + font_.Ascent();
  for (const std::string& line : lines_) {
    painter_.Text(kDialogMargin, baseline, line);
    baseline += font_.LineHeight();
  }
  for (size_t i = 0; i < design_.fields.size(); ++i) {
    const PixelRect r = layout_.fields[i];
    // Centres the label's line box in the field: with a line height of 16 and an ascent of 12, the
    // baseline is r.top + 3 + 12.
    painter_.Text(layout_.labelLeft, r.top + (r.bottom - r.top - font_.LineHeight()) / 2 + font_.Ascent(),
                  design_.fields[i].label);
  }
  DrawControls();
}

void EntryWindow::DrawControls() {
  for (size_t i = 0; i < design_.fields.size(); ++i) {
    const EntryField& field = design_.fields[i];
    // A masked field shows its length only; the text itself is never drawn.
    const std::string shown =
        field.masked ? std::string(field.text.CharacterCount(), '*') : std::string(field.text.View());
    painter_.Entry(layout_.fields[i], shown, focus_ == i, focus_ == i && selected_);
  }
  // OK stays the default (black outline) unless Cancel has the focus.
  const bool cancelFocused = focus_ == CancelFocus();
  painter_.Button(layout_.ok, kOk, {pressed_ == OkFocus(), !cancelFocused, focus_ == OkFocus()});
  painter_.Button(layout_.cancel, kCancel, {pressed_ == CancelFocus(), cancelFocused, cancelFocused});
}

}  // namespace

std::optional<std::vector<SecretText>> EntryDialog::Run(Display* display, const Atoms& atoms,
                                                        const PixelFormat& format, EntryDialogDesign design,
                                                        const Handler& others) {
  // The temporary EntryWindow lives only until Run returns.
  return EntryWindow(display, atoms, format, std::move(design)).Run(others);
}

}  // namespace merivan::platform::x11
