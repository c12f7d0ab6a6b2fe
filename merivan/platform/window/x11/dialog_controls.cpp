/*
 * Draws an X11 dialog's parts in the classic bevelled look. Fills and one-pixel lines go through
 * the shared GC, and text goes through Xft pens. Button and Entry first fill the face, then draw
 * the bevel line by line, then the text, and last the focus mark (a dotted rectangle or a caret).
 * The GC's foreground is set again before every draw, so no call relies on a colour left by
 * another.
 */
#include "merivan/platform/window/x11/dialog_controls.h"

#include <algorithm>

#include "merivan/platform/window/x11/dialog_window.h"

namespace merivan::platform::x11 {

// The bevels' colours of the classic scheme.
constexpr uint32_t kTextColour = 0x000000;
constexpr uint32_t kHighlight = 0xFFFFFF;
constexpr uint32_t kLight = 0xE0E0E0;
constexpr uint32_t kShadow = 0x808080;
constexpr uint32_t kDarkShadow = 0x404040;
// Selected text: clHighlightText on clHighlight.
constexpr uint32_t kSelectedText = 0xFFFFFF;
constexpr uint32_t kSelection = 0x000080;

// There are two pens, one per text colour, so Entry can switch to the selected colour without
// changing a pen.
DialogPainter::DialogPainter(Display* display, Window window, GC gc, const PixelFormat& format,
                             const XftTextFont& font)
    : display_(display),
      window_(window),
      gc_(gc),
      format_(format),
      font_(font),
      pen_(display, DefaultScreen(display), window, kTextColour),
      selectedPen_(display, DefaultScreen(display), window, kSelectedText) {}

void DialogPainter::Fill(PixelRect r, uint32_t rgb) {
  XSetForeground(display_, gc_, format_.Pixel(rgb));
  // Right and bottom are exclusive: a rect from 10 to 20 fills ten pixels.
  XFillRectangle(display_, window_, gc_, r.left, r.top, static_cast<unsigned>(r.right - r.left),
                 static_cast<unsigned>(r.bottom - r.top));
}

void DialogPainter::Line(uint32_t rgb, int x1, int y1, int x2, int y2) {
  XSetForeground(display_, gc_, format_.Pixel(rgb));
  XDrawLine(display_, window_, gc_, x1, y1, x2, y2);
}

void DialogPainter::Text(int x, int baseline, std::string_view utf8) { pen_.Draw(font_, x, baseline, utf8); }

void DialogPainter::Button(PixelRect r, std::string_view label, ButtonLook look) {
  Fill(r, kButtonFace);
  // The default button: a black outline, then the raised (or pressed) bevel.
  PixelRect bevel = r;
  if (look.isDefault) {
    XSetForeground(display_, gc_, format_.Pixel(0x000000));
    // XDrawRectangle covers one pixel more than its width, so this outline fills exactly r; the
    // bevel then moves one pixel inward.
    XDrawRectangle(display_, window_, gc_, r.left, r.top, static_cast<unsigned>(r.right - r.left - 1),
                   static_cast<unsigned>(r.bottom - r.top - 1));
    bevel = {r.left + 1, r.top + 1, r.right - 1, r.bottom - 1};
  }
  // rr and b are the last pixel column and row inside the bevel, inclusive.
  const int l = bevel.left, t = bevel.top, rr = bevel.right - 1, b = bevel.bottom - 1;
  if (look.pressed) {
    Line(kShadow, l, t, rr, t);
    Line(kShadow, l, t, l, b);
  } else {
    // Raised: white on the outer top and left, dark shadow on the outer bottom and right, and grey
    // shadow one pixel inside that.
    Line(kHighlight, l, t, rr - 1, t);
    Line(kHighlight, l, t, l, b - 1);
    Line(kDarkShadow, l, b, rr, b);
    Line(kDarkShadow, rr, t, rr, b);
    Line(kShadow, l + 1, b - 1, rr - 1, b - 1);
    Line(kShadow, rr - 1, t + 1, rr - 1, b - 1);
  }
  // A pressed button moves its label one pixel down and to the right.
  const int shift = look.pressed ? 1 : 0;
  // Centred: in a 75-pixel button, a 35-pixel label starts 20 pixels in.
  const int x = r.left + (r.right - r.left - font_.Width(label)) / 2 + shift;
  const int y = r.top + (r.bottom - r.top - font_.LineHeight()) / 2 + font_.Ascent() + shift;
  pen_.Draw(font_, x, y, label);
  if (!look.focused) return;
  // The focus rectangle: the button has the keyboard.
  XSetForeground(display_, gc_, format_.Pixel(0x000000));
  XSetLineAttributes(display_, gc_, 0, LineOnOffDash, CapButt, JoinMiter);
  const char dashes[] = {1, 1};
  // One pixel on, one off, which gives the dotted look.
  XSetDashes(display_, gc_, 0, dashes, 2);
  XDrawRectangle(display_, window_, gc_, r.left + 4, r.top + 4, static_cast<unsigned>(r.right - r.left - 9),
                 static_cast<unsigned>(r.bottom - r.top - 9));
  // The GC is shared, so the solid style is put back; otherwise later lines would come out dashed.
  XSetLineAttributes(display_, gc_, 0, LineSolid, CapButt, JoinMiter);
}

void DialogPainter::Entry(PixelRect r, std::string_view shown, bool focused, bool selected) {
  constexpr int kPadding = 4;
  const int l = r.left, t = r.top, rr = r.right - 1, b = r.bottom - 1;
  Fill({l + 2, t + 2, rr - 1, b - 1}, 0xFFFFFF);
  // Sunken: shadow and dark shadow on the top and left, light below and right.
  Line(kShadow, l, t, rr - 1, t);
  Line(kShadow, l, t, l, b - 1);
  Line(kDarkShadow, l + 1, t + 1, rr - 2, t + 1);
  Line(kDarkShadow, l + 1, t + 1, l + 1, b - 2);
  Line(kHighlight, l, b, rr, b);
  Line(kHighlight, rr, t, rr, b);
  Line(kLight, l + 1, b - 1, rr - 1, b - 1);
  Line(kLight, rr - 1, t + 1, rr - 1, b - 1);
  // A text wider than the field shows its end, where the caret is.
  const int room = r.right - r.left - 2 * kPadding;
  const int width = font_.Width(shown);
  // Text wider than the room starts left of the padding by the overflow (room 100, width 130: 30
  // pixels further left), so its end shows and the clip hides the start.
  const int x = l + kPadding + (width > room ? room - width : 0);
  const int baseline = t + (r.bottom - r.top - font_.LineHeight()) / 2 + font_.Ascent();
  XRectangle clip{static_cast<short>(l + 2), static_cast<short>(t + 2), static_cast<unsigned short>(rr - l - 3),
                  static_cast<unsigned short>(b - t - 3)};
  // An empty field shows no selection even when selected.
  XftPen& pen = selected && !shown.empty() ? selectedPen_ : pen_;
  if (&pen == &selectedPen_) {
    Fill({std::max(x, l + 2), t + 3, std::min(x + width, rr - 1), b - 2}, kSelection);
  }
  pen.Clip(clip);
  pen.Draw(font_, x, baseline, shown);
  // pen_ also draws Text and the button labels, which must not stay clipped.
  pen.Clip(std::nullopt);
  if (!focused) return;
  // The caret stands just after the text, one line high from the top of the ascent.
  const int caret = x + width;
  Line(kTextColour, caret, baseline - font_.Ascent(), caret, baseline - font_.Ascent() + font_.LineHeight() - 1);
}

}  // namespace merivan::platform::x11
