// Draws the program's seven pictures into a folder. Run once by hand when a picture changes:
//   draw_images resources/
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>

namespace {

// Fills every pixel before returning, because a QImage built from a size starts with undefined
// contents. Without alpha the ground is opaque white, so whatever a caller leaves unpainted, such
// as the corners around the radio circle, comes out white.
QImage blank(int w, int h, bool alpha) {
  QImage img(w, h, alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
  img.fill(alpha ? Qt::transparent : Qt::white);
  return img;
}

QImage openIcon() {  // an open folder
  QImage img = blank(16, 16, true);
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(QColor(120, 90, 20), 1));
  p.setBrush(QColor(235, 190, 80));
  // Half-pixel coordinates centre the 1-wide pen on whole pixels: an edge at 1.5 inks 1 to 2, so
  // it stays sharp under antialiasing.
  p.drawRect(QRectF(1.5, 4.5, 11, 9));
  p.drawRect(QRectF(1.5, 3.5, 5, 2));
  p.setBrush(QColor(250, 215, 120));
  QPainterPath front;
  front.moveTo(3.5, 7.5);
  front.lineTo(15.5, 7.5);
  front.lineTo(12.5, 13.5);
  front.lineTo(1.5, 13.5);
  front.closeSubpath();
  p.drawPath(front);
  return img;
}

QImage saveIcon() {  // a floppy disk
  QImage img = blank(16, 16, true);
  QPainter p(&img);
  p.setPen(QPen(QColor(20, 40, 90), 1));
  p.setBrush(QColor(60, 100, 180));
  // Without antialiasing a 1-wide outline adds one pixel to the given size: 13 from 1 covers
  // pixels 1 to 14.
  p.drawRect(1, 1, 13, 13);
  p.setBrush(Qt::white);
  p.drawRect(4, 1, 7, 5);
  p.setBrush(QColor(200, 200, 210));
  p.drawRect(4, 9, 7, 5);
  p.fillRect(8, 2, 2, 3, QColor(60, 100, 180));
  return img;
}

QImage printIcon() {  // a printer with a sheet
  QImage img = blank(16, 16, true);
  QPainter p(&img);
  p.setPen(QPen(QColor(40, 40, 40), 1));
  p.setBrush(Qt::white);
  p.drawRect(4, 1, 7, 5);
  p.setBrush(QColor(150, 150, 155));
  p.drawRect(1, 6, 13, 6);
  p.setBrush(Qt::white);
  // Drawn after the body so that it hides part of the body's lower edge at row 12.
  p.drawRect(4, 10, 7, 5);
  p.fillRect(11, 7, 2, 1, QColor(60, 200, 60));
  return img;
}

QImage checkBox(bool ticked) {  // 15 x 15, as the printed report takes it
  QImage img = blank(15, 15, false);
  QPainter p(&img);
  p.setPen(QPen(Qt::black, 1));
  p.setBrush(Qt::white);
  p.drawRect(0, 0, 14, 14);
  if (ticked) {
    // Switched on only after the frame, which stays crisp while the slanted strokes are smoothed.
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::black, 2));
    p.drawLine(QPointF(3, 7.5), QPointF(6, 11));
    p.drawLine(QPointF(6, 11), QPointF(12, 3));
  }
  return img;
}

QImage radio(bool selected) {  // 14 x 14, as the printed report takes it
  QImage img = blank(14, 14, false);
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(Qt::black, 1));
  p.setBrush(Qt::white);
  p.drawEllipse(QRectF(0.5, 0.5, 13, 13));
  if (selected) {
    p.setBrush(Qt::black);
    // The pen still applies, so the 6-wide dot grows to 7, from 3.5 to 10.5, centred on 7 like the
    // ring.
    p.drawEllipse(QRectF(4, 4, 6, 6));
  }
  return img;
}

}  // namespace

int main(int argc, char** argv) {
  QGuiApplication app(argc, argv);
  // Read after the application object is built, since Qt removes the options it recognises from
  // argc and argv.
  const QString dir = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(".");
  // Yields 1 on failure, so the exit code is the number of pictures not written. The suffix picks
  // the format, and the folder must already exist.
  auto save = [&](const QImage& img, const char* name) {
    return img.save(dir + QLatin1Char('/') + QString::fromLatin1(name)) ? 0 : 1;
  };
  int bad = 0;
  bad += save(openIcon(), "open icon.png");
  bad += save(saveIcon(), "save icon.png");
  bad += save(printIcon(), "print icon.png");
  bad += save(checkBox(false), "UnChecked.bmp");
  bad += save(checkBox(true), "Checked.bmp");
  bad += save(radio(false), "Button UnSelected.png");
  bad += save(radio(true), "ButtonSelected.png");
  return bad;
}
