/*
 * Stands in for the window by keeping the last value of each setting in public fields, which the
 * getters hand back, so code under test can read what it wrote earlier. Labels, currents,
 * comments, titles, table fills and the progress window also go to one log, which shows their
 * order. Refreshes are only counted and progress values have their own list, so neither can be
 * placed among the log entries.
 */
#pragma once
// The main window's flight, statistics panel, comment, raw-data table, document and progress
// window as plain values, for driving the download and the flight file reader without any
// window. Every change is also logged in order.

#include <QMap>
#include <QStringList>

#include "app/logic/FlightView.h"
#include "link/serial/FlightDownload.h"

class FakeFlightView : public DownloadTarget {
 public:
  FlightRecord record;
  DocumentState doc;
  QMap<Label, QString> labels;
  bool currentsShown = false;
  QString drogueCurrent, mainCurrent;
  QString commentText;
  int rawDataFills = 0;
  bool rawDataFromFile = false;
  int windowRefreshes = 0;
  int plotRefreshes = 0;
  int progressWindows = 0;
  QList<int> progress;
  QStringList log;  // "label Ground=850' MSL", "comment", "progress 12", ...

  FakeFlightView() {
    // The callback holds this object's address, so the fake must stay where it was built.
    doc.onTitle([this](const QString& t) { log << QStringLiteral("title ") + t; });
  }

  FlightRecord& flight() override { return record; }
  DocumentState& document() override { return doc; }
  // A label that was never set reads as an empty string, and asking for it adds no entry.
  QString label(Label l) const override { return labels.value(l); }
  void setLabel(Label l, const QString& text) override {
    labels[l] = text;
    // Both values go into one arg call, so a "%2" inside the label name or a "%1" inside the text
    // is not substituted again.
    log << QStringLiteral("label %1=%2").arg(labelName(l), text);
  }
  void showCurrents(const QString& drogue, const QString& main) override {
    currentsShown = true;
    drogueCurrent = drogue;
    mainCurrent = main;
    log << QStringLiteral("currents %1 %2").arg(drogue, main);
  }
  void hideCurrents() override {
    // The two current texts keep their last values, so check currentsShown before relying on them.
    currentsShown = false;
    log << QStringLiteral("currents hidden");
  }
  QString comment() const override { return commentText; }
  void setComment(const QString& text) override {
    commentText = text;
    log << QStringLiteral("comment ") + text;
  }
  void refillRawData(bool fromFile) override {
    ++rawDataFills;
    rawDataFromFile = fromFile;
    log << QStringLiteral("raw data");
  }
  void refreshWindow() override { ++windowRefreshes; }
  void refreshPlot() override { ++plotRefreshes; }
  void showProgress() override {
    ++progressWindows;
    log << QStringLiteral("progress window");
  }
  void setProgress(int value) override { progress << value; }

  static QString labelName(Label l) {
    // Indexed by the enum's value, so the names must stay in the order of Label, and a new label
    // needs its name here or the lookup runs past the end.
    static const char* const names[] = {"Apogee", "Ground", "NumSamps",     "MainDep",
                                        "ApgDel", "Model",  "SerialNumber", "FlightNum"};
    return QString::fromLatin1(names[int(l)]);
  }
};
