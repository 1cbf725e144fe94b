#pragma once
// A window with a title bar that the user cannot move. Qt cannot say so with its own flags: it
// lets the window manager move every window that has a title. On X11 the window's Motif hints
// are set by hand instead: a border and a title, and none of the functions (no move, resize,
// minimise, maximise or close).

#include <QtGlobal>

class QWidget;

namespace FixedFrame {

// The Motif hints: flags, functions, decorations, input mode, status.
constexpr quint32 kFlagFunctions = 1;
constexpr quint32 kFlagDecorations = 2;
constexpr quint32 kDecorBorder = 2;
constexpr quint32 kDecorTitle = 8;

// Sets the hints on the widget's native window, which must exist (call it after the window is
// created and before it is mapped, as in its show event). True when they were set; false where
// the platform has no such hint (Wayland, offscreen, a build without xcb): there the window
// keeps its title bar and stays movable.
bool apply(QWidget* window);

}  // namespace FixedFrame
