#pragma once
// Reading the altimeter's replies: raw bytes of 0 to 255, values high byte first, and the
// texts of the link's messages.

#include <QByteArray>
#include <QString>

namespace LinkBytes {

// Byte k of a reply, counted from 1, as 0 to 255; a byte the reply does not have counts as 0.
int byteAt(const QByteArray& bytes, int k);
// Bytes k to k + count - 1 (counted from 1) as one unsigned big-endian value; missing bytes
// count as 0.
qint64 bigEndian(const QByteArray& bytes, int k, int count);

// The presence test's diagnostic: the code text, the number of bytes and the values of at most
// the first nine of them.
QString diagnostic(const QString& code, const QByteArray& bytes);
// "Error in " + tag + " data length: " + count.
QString lengthMessage(const QString& tag, qsizetype count);

inline const QString kNoPortMessage =
    QStringLiteral("Error opening port...  Is it in use by another program?");
inline const QString kNotFoundMessage = QStringLiteral("Altimeter not found, did you disconnect it?");
inline const QString kDiagNoReply = QStringLiteral("DiagCode: 01, ");
inline const QString kDiagNoAnswer = QStringLiteral("DiagCode: 02, ");

}  // namespace LinkBytes
