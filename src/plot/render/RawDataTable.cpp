/*
 * Turns recorded samples into table rows and makes each cell's text only when it is asked for. A
 * fill copies the numbers and one row format into the model, and later lookups build their texts
 * from that copy through rawDataCell. The red rows come from a callback asked on each lookup, so
 * they can change without a refill.
 */
#include "plot/render/RawDataTable.h"

#include <QColor>

#include "app/logic/Format.h"
#include "app/logic/Models.h"
#include "app/logic/Temperature.h"

// Every cell is made from whole numbers (hundredths of a second, thousandths of a degree,
// hundredths or tenths of a volt) and rounded on that exact value, so a half shows as the half
// it is, in either unit, as in the saved file.
QString rawDataCell(int i, const RawSample& s, const RawRowFormat& f, int column) {
  switch (column) {
    case 0:
      // Samples are 5 hundredths of a second apart: sample 21 gives 105, shown as 1.05.
      return FormatDecimal(qint64(i) * 5, 2, QStringLiteral("###.00"));
    case 1:
      return FormatDecimal(s.alt, 0, QStringLiteral("-#####"));
    case 2: {
      // A temperature from a file is used as recorded; otherwise unmarkedHundredths first takes
      // out a firing marker, which would show as a false temperature.
      const qint64 celsius = f.plainTemperatures ? qint64(s.temp) : unmarkedHundredths(s.temp);
      return FormatDecimal(shownThousandths(celsius, f.fahrenheit), 3, QStringLiteral("-##0.0")) +
             (f.fahrenheit ? QLatin1Char('F') : QLatin1Char('C'));
    }
    case 3:
      return FormatDecimal(s.volt, Models::voltsDecimals(f.deviceId), Models::of(f.deviceId).voltsPattern);
  }
  return QString();
}

RawDataModel::RawDataModel(QObject* parent) : QAbstractTableModel(parent) {}

void RawDataModel::fill(const FlightRecord& flight, int count, const RawRowFormat& format) {
  // A negative count gives an empty table, and one above the capacity would read past the record's
  // arrays.
  count = qBound(0, count, kSampleCapacity);
  beginResetModel();
  rows_.resize(size_t(count));
  for (int i = 0; i < count; ++i)
    rows_[size_t(i)] = {flight.AltData[i], flight.TempData[i], flight.VoltData[i]};
  format_ = format;
  endResetModel();
}

void RawDataModel::clear() {
  beginResetModel();
  rows_.clear();
  endResetModel();
}

void RawDataModel::setFahrenheit(bool fahrenheit) {
  // An empty table keeps its old unit, since the next fill brings a whole format and there is no
  // last row to name in the signal.
  if (rows_.empty() || format_.fahrenheit == fahrenheit) return;
  format_.fahrenheit = fahrenheit;
  emit dataChanged(index(0, 2), index(rowCount() - 1, 2), {Qt::DisplayRole});
}

QString RawDataModel::cell(int row, int column) const {
  if (row < 0 || row >= rowCount()) return QString();
  return rawDataCell(row, rows_[size_t(row)], format_, column);
}

bool RawDataModel::isFiringRow(int row) const {
  if (!firingRows_) return false;
  const auto [drogue, main] = firingRows_();
  return row == drogue || row == main;
}

int RawDataModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : int(rows_.size());
}
int RawDataModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : 4; }

QVariant RawDataModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid()) return QVariant();
  if (role == Qt::DisplayRole) return cell(index.row(), index.column());
  if (role == Qt::ForegroundRole && isFiringRow(index.row())) return QColor(255, 0, 0);
  return QVariant();
}

QVariant RawDataModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return QVariant();
  static const char* const headings[] = {"Time", "Altitude", "Temp.", "Voltage"};
  return section >= 0 && section < 4 ? QString::fromLatin1(headings[section]) : QVariant();
}
