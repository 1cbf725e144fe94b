#pragma once
// A drawing surface that records what is drawn on it (texts with their baseline point, font
// and colour; lines; rectangles; polylines; images) instead of rasterising it, so a test can
// check what the plot and the report draw and where, through the same painter calls.

#include <QColor>
#include <QFont>
#include <QImage>
#include <QLine>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPen>
#include <QPolygon>
#include <QRect>
#include <QString>
#include <memory>
#include <vector>

class RecordingSurface : public QPaintDevice {
 public:
  struct Text {
    QString text;
    QPoint at;  // left end of the baseline
    QColor colour;
    QFont font;
  };
  struct Line {
    QLine line;
    QColor colour;
    qreal width;
  };
  struct Rect {
    QRect rect;
    QColor pen;    // invalid when not outlined
    QColor brush;  // invalid when not filled
  };
  struct Polyline {
    QPolygon points;
    QColor colour;
    qreal width;
  };
  struct Image {
    QRect target;
    QImage image;
    QRect source;
  };

  RecordingSurface(int width, int height, int dpi);
  ~RecordingSurface() override;
  QPaintEngine* paintEngine() const override;

  std::vector<Text> texts;
  std::vector<Line> lines;
  std::vector<Rect> rects;
  std::vector<Polyline> polylines;
  std::vector<Image> images;

  // The texts drawn, in order; the first text equal to `s` (nullptr when none).
  QStringList textList() const;
  const Text* find(const QString& s) const;
  // The texts whose baseline is at y, left to right.
  QStringList textsOnBaseline(int y) const;

 protected:
  int metric(PaintDeviceMetric m) const override;

 private:
  int width_, height_, dpi_;
  std::unique_ptr<QPaintEngine> engine_;
};
