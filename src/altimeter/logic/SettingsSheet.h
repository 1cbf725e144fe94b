#pragma once
// Where the printed settings sheet goes on the page: the setup window's upper part (its
// height less the 80 rows of buttons and status line) at half the printable width, centred both
// ways, its height in the window's proportion unless the page is too low for it.

struct SheetRect {
  int x = 0, y = 0, w = 0, h = 0;
};

namespace SettingsSheet {

// The rows at the bottom of the window that the sheet leaves out.
constexpr int kLeftOutRows = 80;

// The rectangle on a printable area of `pageWidth` x `pageHeight` device units for a window of
// `windowWidth` x `windowHeight` pixels; every step truncates to whole units.
SheetRect placement(int pageWidth, int pageHeight, int windowWidth, int windowHeight);

}  // namespace SettingsSheet
