#pragma once
// A canvas control: a plain area whose contents its owner draws in a paint handler.

#include <QPainter>
#include <QWidget>
#include <functional>

class Canvas : public QWidget {
  Q_OBJECT
 public:
  using PaintHandler = std::function<void(QPainter&)>;
  explicit Canvas(QWidget* parent = nullptr) : QWidget(parent) {
    setFocusPolicy(Qt::NoFocus);
    // The paint handler covers the whole area itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
  }
  void setPaintHandler(PaintHandler h) { paint_ = std::move(h); }
  bool hasPaintHandler() const { return bool(paint_); }
  // Draws the contents onto any surface (a picture, a page) as the paint event would.
  void render(QPainter& g) const {
    if (paint_) paint_(g);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter g(this);
    if (paint_) paint_(g);
  }

 private:
  PaintHandler paint_;
};
