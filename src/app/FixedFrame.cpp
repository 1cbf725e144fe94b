#include "app/FixedFrame.h"

#include <QGuiApplication>
#include <QWidget>

#if defined(ZT_HAVE_XCB) && QT_CONFIG(xcb)
#include <QtGui/qguiapplication_platform.h>
#include <xcb/xcb.h>

#include <cstdlib>
#endif

bool FixedFrame::apply(QWidget* window) {
#if defined(ZT_HAVE_XCB) && QT_CONFIG(xcb)
  if (!window || !window->testAttribute(Qt::WA_WState_Created)) return false;
  if (QGuiApplication::platformName() != QLatin1String("xcb")) return false;
  auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
  xcb_connection_t* c = x11 ? x11->connection() : nullptr;
  if (!c) return false;
  static const char name[] = "_MOTIF_WM_HINTS";
  xcb_intern_atom_reply_t* reply =
      xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, sizeof name - 1, name), nullptr);
  if (!reply) return false;
  const xcb_atom_t atom = reply->atom;
  std::free(reply);
  // Qt writes its own hints when it creates the window (always with the move function where
  // there is a title); these replace them before the window manager sees the window.
  const quint32 hints[5] = {kFlagFunctions | kFlagDecorations, 0, kDecorBorder | kDecorTitle, 0, 0};
  xcb_change_property(c, XCB_PROP_MODE_REPLACE, xcb_window_t(window->winId()), atom, atom, 32, 5, hints);
  xcb_flush(c);
  return true;
#else
  Q_UNUSED(window);
  return false;
#endif
}
