/*
 * Turns painter calls into lists a test can search. A QPainter opened on the surface asks it for
 * its paint engine; the engine remembers the current pen and brush from state updates and appends
 * each supported drawing call to the surface's public vectors. The queries at the end only read
 * those vectors, which grow until the test clears them.
 */
#include "support/RecordingSurface.h"

#include <QPainterPath>
#include <QStringList>
#include <algorithm>

namespace {

class RecordingEngine : public QPaintEngine {
 public:
  // Claiming every feature keeps QPainter from breaking calls into simpler ones for the engine's
  // sake, so they arrive much as they were made.
  explicit RecordingEngine(RecordingSurface* s) : QPaintEngine(QPaintEngine::AllFeatures), s_(s) {}
  bool begin(QPaintDevice*) override { return true; }
  bool end() override { return true; }
  Type type() const override { return QPaintEngine::User; }

  // Drawing calls carry no pen or brush, so the latest ones are kept here, and only the parts
  // flagged as changed are read. Transform and clipping are not kept, so recorded positions ignore
  // both.
  void updateState(const QPaintEngineState& st) override {
    if (st.state() & DirtyPen) pen_ = st.pen();
    if (st.state() & DirtyBrush) brush_ = st.brush();
    if (st.state() & DirtyFont) font_ = st.font();
  }

  void drawTextItem(const QPointF& p, const QTextItem& item) override {
    s_->texts.push_back({item.text(), p.toPoint(), pen_.color(), item.font()});
  }
  void drawLines(const QLine* l, int n) override {
    for (int i = 0; i < n; ++i) s_->lines.push_back({l[i], pen_.color(), pen_.widthF()});
  }
  void drawLines(const QLineF* l, int n) override {
    // Fractional ends are rounded to whole pixels: a line from x 10.6 is recorded from 11.
    for (int i = 0; i < n; ++i) s_->lines.push_back({l[i].toLine(), pen_.color(), pen_.widthF()});
  }
  void drawRects(const QRect* r, int n) override {
    for (int i = 0; i < n; ++i) addRect(r[i]);
  }
  void drawRects(const QRectF* r, int n) override {
    for (int i = 0; i < n; ++i) addRect(r[i].toRect());
  }
  void drawPolygon(const QPoint* p, int n, PolygonDrawMode mode) override {
    // Only open polylines are recorded; filled polygons leave no trace.
    if (mode == PolylineMode)
      s_->polylines.push_back({QPolygon(QList<QPoint>(p, p + n)), pen_.color(), pen_.widthF()});
  }
  void drawPolygon(const QPointF* p, int n, PolygonDrawMode mode) override {
    QPolygon poly;
    for (int i = 0; i < n; ++i) poly << p[i].toPoint();
    if (mode == PolylineMode) s_->polylines.push_back({poly, pen_.color(), pen_.widthF()});
  }
  // Shapes drawn as paths are dropped, so a test cannot find them in any list.
  void drawPath(const QPainterPath&) override {}
  void drawPixmap(const QRectF& r, const QPixmap& pm, const QRectF& sr) override {
    s_->images.push_back({r.toRect(), pm.toImage(), sr.toRect()});
  }
  void drawImage(const QRectF& r, const QImage& img, const QRectF& sr, Qt::ImageConversionFlags) override {
    s_->images.push_back({r.toRect(), img, sr.toRect()});
  }

 private:
  void addRect(const QRect& r) {
    // A pen or brush that draws nothing still has a colour, so its style decides whether an
    // invalid colour is stored instead.
    const QColor pen = pen_.style() == Qt::NoPen ? QColor() : pen_.color();
    const QColor brush = brush_.style() == Qt::NoBrush ? QColor() : brush_.color();
    s_->rects.push_back({r, pen, brush});
  }
  RecordingSurface* s_;
  QPen pen_;
  QBrush brush_;
  QFont font_;
};

}  // namespace

// The engine only stores the pointer while the surface is being built. It is declared after the
// vectors, so it is destroyed before them.
RecordingSurface::RecordingSurface(int width, int height, int dpi)
    : width_(width), height_(height), dpi_(dpi), engine_(new RecordingEngine(this)) {}

RecordingSurface::~RecordingSurface() = default;

QPaintEngine* RecordingSurface::paintEngine() const { return engine_.get(); }

int RecordingSurface::metric(PaintDeviceMetric m) const {
  switch (m) {
    case PdmWidth:
      return width_;
    case PdmHeight:
      return height_;
    case PdmWidthMM:
      // Derived from pixels and dpi, so size and resolution agree: 600 pixels at 100 dpi give
      // 152.4, cut to 152 mm.
      return int(width_ * 25.4 / dpi_);
    case PdmHeightMM:
      return int(height_ * 25.4 / dpi_);
    case PdmDpiX:
    case PdmDpiY:
    case PdmPhysicalDpiX:
    case PdmPhysicalDpiY:
      return dpi_;
    case PdmNumColors:
      return INT_MAX;
    case PdmDepth:
      return 32;
    case PdmDevicePixelRatio:
      return 1;
    case PdmDevicePixelRatioScaled:
      // Qt expects this ratio multiplied by its fixed scale, so the scale itself stands for a
      // ratio of 1.
      return int(QPaintDevice::devicePixelRatioFScale());
  }
  return 0;
}

QStringList RecordingSurface::textList() const {
  QStringList out;
  for (const Text& t : texts) out << t.text;
  return out;
}

// The pointer leads into the vector, so drawing more text may invalidate it.
const RecordingSurface::Text* RecordingSurface::find(const QString& s) const {
  for (const Text& t : texts)
    if (t.text == s) return &t;
  return nullptr;
}

QStringList RecordingSurface::textsOnBaseline(int y) const {
  std::vector<Text> on;
  for (const Text& t : texts)
    if (t.at.y() == y) on.push_back(t);
  // Sorts copies, leaving the drawing order in texts intact; texts with the same x stay in the
  // order they were drawn.
  std::stable_sort(on.begin(), on.end(), [](const Text& a, const Text& b) { return a.at.x() < b.at.x(); });
  QStringList out;
  for (const Text& t : on) out << t.text;
  return out;
}
