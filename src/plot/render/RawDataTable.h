#pragma once
// The raw-data table: one row per sample of a flight (time, altitude, temperature, battery
// voltage). The table keeps its own copy of the samples it was filled from, so it shows the same
// rows until it is refilled, whatever happens to the flight record meanwhile; the cell texts
// are made from those numbers when they are shown or copied. A change of temperature unit
// is therefore worked out from the recorded temperatures, never from a rounded cell text.

#include <QAbstractTableModel>
#include <QString>
#include <functional>
#include <utility>
#include <vector>

#include "app/logic/FlightRecord.h"

// The numbers one row is made from.
struct RawSample {
  qint32 alt = 0;
  qint32 temp = 0;  // hundredths of a degree C, possibly with a firing marker
  qint32 volt = 0;
};

// How a fill shows its rows: the same for every row of that fill.
struct RawRowFormat {
  int deviceId = 0;
  bool fahrenheit = false;
  bool plainTemperatures = false;  // a flight read from a file: no firing-marker steps
};

// The four cell texts of sample i: the one row builder every filler of the table uses.
QString rawDataCell(int i, const RawSample& s, const RawRowFormat& f, int column);

class RawDataModel : public QAbstractTableModel {
  Q_OBJECT
 public:
  using FiringRows = std::function<std::pair<int, int>()>;  // drogue and main sample index

  explicit RawDataModel(QObject* parent = nullptr);

  // Empties the table and adds the rows of samples 0 to count - 1 (count stays within the
  // record's arrays).
  void fill(const FlightRecord& flight, int count, const RawRowFormat& format);
  void clear();
  // Shows the temperature column in the unit given; nothing changes when it already is.
  void setFahrenheit(bool fahrenheit);
  const RawRowFormat& format() const { return format_; }
  QString cell(int row, int column) const;
  // The rows drawn in red are looked up when they are drawn.
  void setFiringRows(FiringRows rows) { firingRows_ = std::move(rows); }
  bool isFiringRow(int row) const;

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

 private:
  std::vector<RawSample> rows_;
  RawRowFormat format_;
  FiringRows firingRows_;
};
