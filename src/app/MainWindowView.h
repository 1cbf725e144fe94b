/*
 * Puts the main window behind the DownloadTarget interface, so that code filling in a flight needs
 * no knowledge of Window1. Calls go straight through to the window, and the only state is a
 * reference to it.
 */
#pragma once
// The main window's controls as the download and the flight file reader see them.

#include "link/serial/FlightDownload.h"

class QLabel;
class Window1;

class MainWindowView : public DownloadTarget {
 public:
  explicit MainWindowView(Window1& w) : w_(w) {}

  FlightRecord& flight() override;
  DocumentState& document() override;
  QString label(Label label) const override;
  void setLabel(Label label, const QString& text) override;
  void showCurrents(const QString& drogue, const QString& main) override;
  void hideCurrents() override;
  QString comment() const override;
  void setComment(const QString& text) override;
  void refillRawData(bool fromFile) override;
  void refreshWindow() override;
  void refreshPlot() override;
  void showProgress() override;
  void setProgress(int value) override;

 private:
  QLabel* labelOf(Label label) const;

  // Not owned: the window must outlive this view.
  Window1& w_;
};
