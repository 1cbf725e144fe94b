// The main window's operations of the plot: the plot canvas and its series controls, the
// raw-data window, page setup and printing. The drawing, the table and the dialogs are
// src/plot's; this hands them the flight and the display choices.
#include <QCheckBox>
#include <QLabel>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPrinter>
#include <QRadioButton>

#include "app/Canvas.h"
#include "app/Window1.h"
#include "plot/Inspector.h"
#include "plot/PageSetup.h"
#include "plot/logic/NiceNumbers.h"
#include "plot/render/FlightPlot.h"
#include "plot/render/FlightReport.h"
#include "plot/render/RawDataTable.h"

namespace {

PlotChoices choicesOf(Window1& w) {
  PlotChoices c;
  c.rawAlt = w.RawAltCheck()->isChecked();
  c.smoothAlt = w.SmoothAltCheck()->isChecked();
  c.aux = w.AuxCheck()->isChecked();
  c.auxSeries = w.VelocityButton()->isChecked()      ? AuxSeries::Velocity
                : w.TemperatureButton()->isChecked() ? AuxSeries::Temperature
                                                     : AuxSeries::Voltage;
  c.fahrenheit = w.Prefs.Farenheit;
  c.plotNegAlts = w.Prefs.PlotNegAlts;
  return c;
}

// Changes a caption only where it differs, so that painting the canvas does not keep the
// captions repainting too.
void showCaption(QLabel* label, bool shown, const QColor& colour, const QString& text) {
  if (!text.isEmpty() && label->text() != text) label->setText(text);
  if (shown && label->palette().color(QPalette::WindowText) != colour) {
    QPalette pal = label->palette();
    pal.setColor(QPalette::WindowText, colour);
    label->setPalette(pal);
  }
  if (label->isVisibleTo(label->parentWidget()) != shown) label->setVisible(shown);
}

// The raw-data window, created hidden when it is not open, colouring its rows by this window's
// firing indices as they are when the rows are drawn.
Inspector* rawDataWindow(Window1* w) {
  Inspector* inspector = Inspector::instance();
  QPointer<Window1> owner(w);
  inspector->rawData()->setFiringRows([owner] {
    return owner ? std::make_pair(int(owner->DrogueFired), int(owner->MainFired))
                 : std::make_pair(kNotFired, kNotFired);
  });
  return inspector;
}

}  // namespace

void Window1::bindPlotHandlers() {
  Canvas1()->setPaintHandler([this](QPainter& g) { Canvas1_Paint(g); });
  connect(RawAltCheck(), &QCheckBox::toggled, this, [this] { RawAltCheck_Action(); });
  connect(SmoothAltCheck(), &QCheckBox::toggled, this, [this] { SmoothAltCheck_Action(); });
  connect(AuxCheck(), &QCheckBox::toggled, this, [this] { AuxCheck_Action(); });
  connect(VelocityButton(), &QRadioButton::toggled, this, [this](bool on) {
    if (on) VelocityButton_Action();
  });
  connect(TemperatureButton(), &QRadioButton::toggled, this, [this](bool on) {
    if (on) TemperatureButton_Action();
  });
  connect(VoltageButton(), &QRadioButton::toggled, this, [this](bool on) {
    if (on) VoltageButton_Action();
  });
  bindMenu("DataInspect", &Window1::_DataInspect_Action);
  bindMenu("FilePageSetup", &Window1::_FilePageSetup_Action);
  bindMenu("FilePrint", &Window1::_FilePrint_Action);
}

// ---- the plot

void Window1::Canvas1_Paint(QPainter& g) {
  const QSize size = contentSize();
  const PlotCaptions c = drawFlightPlot(g, *this, choicesOf(*this),
                                        PlotStyle::screen(size.width(), size.height(), Prefs.ShowMarkers));
  if (!c.withFlight) return;
  showCaption(AltitudeLabel(), c.altitudeShown, c.altitudeColour, QString());
  showCaption(VelocityLabel(), c.auxShown, QColor(255, 0, 0), c.auxText);
}

void Window1::RawAltCheck_Action() { Canvas1()->update(); }
void Window1::SmoothAltCheck_Action() { Canvas1()->update(); }
void Window1::AuxCheck_Action() {
  const bool on = AuxCheck()->isChecked();
  for (QRadioButton* b : {VelocityButton(), TemperatureButton(), VoltageButton()}) b->setEnabled(on);
  Canvas1()->update();
}
void Window1::VelocityButton_Action() { Canvas1()->update(); }
void Window1::TemperatureButton_Action() { Canvas1()->update(); }
void Window1::VoltageButton_Action() { Canvas1()->update(); }

std::array<double, 3> Window1::LooseLabel(double min, double max) const {
  return NiceNumbers::LooseLabel(min, max);
}
double Window1::nicenum(double x, bool round) const { return NiceNumbers::nicenum(x, round); }
double Window1::exp10(double e) const { return NiceNumbers::exp10(e); }
double Window1::log10(double x) const { return NiceNumbers::log10(x); }

// ---- the raw-data window

void Window1::refillRawDataTable(bool fromFile) {
  RawRowFormat format;
  format.deviceId = DeviceID;
  format.fahrenheit = Prefs.Farenheit;
  format.plainTemperatures = fromFile;
  rawDataWindow(this)->rawData()->fill(*this, NumSamps, format);
}

void Window1::updateRawDataTemps() { rawDataWindow(this)->UpdateTemps(Prefs.Farenheit); }

void Window1::closeRawDataWindow() {
  if (Inspector* inspector = Inspector::existing()) inspector->close();
}

bool Window1::_DataInspect_Action() {
  if (NumSamps > 10) refillRawDataTable(false);
  Inspector* inspector = rawDataWindow(this);
  inspector->show();
  inspector->raise();
  inspector->activateWindow();
  return true;
}

// ---- page setup and printing

bool Window1::_FilePageSetup_Action() {
  PageSetupFlow(PageSettings, Prefs.PageSetupString, [this] { WritePrefs(); }).pageSetup();
  return true;
}

bool Window1::_FilePrint_Action() {
  ReportInputs in;
  in.choices = choicesOf(*this);
  QPrinter* printer =
      PageSetupFlow(PageSettings, Prefs.PageSetupString, [this] { WritePrefs(); }).preparePrint();
  if (!printer) return true;
  in.fileName = CurrentFileName();
  in.comment = CommentArea()->toPlainText();
  const PrintJobName job(*printer, CurrentFileName());
  QPainter g;
  if (!g.begin(printer)) return true;  // no surface to draw on: nothing is printed
  // The page is measured now: the print dialog may have changed the printer or the paper.
  drawFlightReport(g, pageMetricsOf(*printer), *this, in);
  g.end();
  return true;
}
