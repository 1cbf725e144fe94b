/*
 * Turns reply bytes into numbers and message text, with every byte read passing through the bounds
 * check in byteAt.
 */
#include "link/logic/LinkBytes.h"

namespace LinkBytes {

int byteAt(const QByteArray& bytes, int k) {
  if (k < 1 || k > bytes.size()) return 0;
  // Without the cast, bytes above 127 would come out negative where char is signed.
  return static_cast<quint8>(bytes.at(k - 1));
}

qint64 bigEndian(const QByteArray& bytes, int k, int count) {
  qint64 value = 0;
  // Bytes 1 and 189 give 1 * 256 + 189 = 445.
  for (int i = 0; i < count; ++i) value = value * 256 + byteAt(bytes, k + i);
  return value;
}

QString diagnostic(const QString& code, const QByteArray& bytes) {
  QString text = code + QString::number(bytes.size());
  const int shown = int(qMin<qsizetype>(bytes.size(), 9));
  for (int k = 1; k <= shown; ++k) text += QStringLiteral(", ") + QString::number(byteAt(bytes, k));
  return text;
}

QString lengthMessage(const QString& tag, qsizetype count) {
  return QStringLiteral("Error in ") + tag + QStringLiteral(" data length: ") + QString::number(count);
}

}  // namespace LinkBytes
