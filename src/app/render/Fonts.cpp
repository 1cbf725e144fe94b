#include "app/render/Fonts.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <QGuiApplication>

namespace {

// The windows are laid out in fixed pixels, with captions that just fit the interface fonts
// they were designed with. The user's interface font may run wider, so each of the two fonts
// is the interface font at the largest size (no larger than its usual one) at which the
// tightest captions of the design still fit.
struct Fit {
  const char* text;
  int width;
  bool bold;
};

QFont fitted(qreal startPoints, std::initializer_list<Fit> fits) {
  QFont f = QGuiApplication::font();
  for (qreal size = startPoints; size > 6.0; size -= 0.5) {
    f.setPointSizeF(size);
    bool ok = true;
    for (const Fit& fit : fits) {
      QFont g = f;
      g.setBold(fit.bold);
      if (QFontMetrics(g).horizontalAdvance(QString::fromLatin1(fit.text)) > fit.width) ok = false;
    }
    if (ok) return f;
  }
  f.setPointSizeF(6.0);
  return f;
}

qreal usualPoints() {
  const qreal size = QGuiApplication::font().pointSizeF();
  return size > 0 ? size : 9.0;
}

}  // namespace

QFont systemFont() {
  static const QFont font =
      fitted(usualPoints(), {{"Altitude (Feet)", 90, true}, {"Velocity (Feet/Second)", 138, true}});
  return font;
}

QFont smallSystemFont() {
  static const QFont font =
      fitted(usualPoints() - 1.0,
             {{"Apogee Delay:", 75, false}, {"Serial #:", 41, false}, {"Temperature", 78, false}});
  return font;
}

void useMetricCompatibleFaces() {
  static const bool done = [] {
    struct StandIn {
      const char* face;
      QStringList metricCompatible;  // in order of preference
    };
    const StandIn standIns[] = {
        {"Arial", {QStringLiteral("Liberation Sans"), QStringLiteral("Arimo")}},
        {"Helvetica", {QStringLiteral("Liberation Sans"), QStringLiteral("Arimo")}},
        {"Courier", {QStringLiteral("Liberation Mono"), QStringLiteral("Cousine")}},
    };
    for (const StandIn& s : standIns) {
      QStringList present;
      for (const QString& family : s.metricCompatible)
        if (QFontDatabase::hasFamily(family)) present << family;
      if (!present.isEmpty()) QFont::insertSubstitutions(QString::fromLatin1(s.face), present);
    }
    return true;
  }();
  (void)done;
}
