#pragma once
// The beeper of a model 3 altimeter: its pitch is the beep variable kept in the altimeter,
// a 16-bit value whose frequency in hertz is 500000 / value (larger values, lower tones). The
// beeper window steps it within 167 to 333 (2994 Hz down to 1502 Hz); the factory tone of
// 2193 Hz is 228.

#include <QString>

namespace Beeper {

constexpr qint32 kHighestPitch = 167;  // the smallest value Higher goes to
constexpr qint32 kLowestPitch = 333;   // the largest value Lower goes to
constexpr qint32 kFactoryValue = 228;

// The modes of the beeper exchange "b".
enum class Mode : quint8 { Read = 0, Write = 1, Play = 2 };
constexpr char kCommand = 'b';
constexpr quint8 kClosingByte = 255;  // ends every beeper exchange
constexpr int kReplyLength = 2;       // the read's reply, high byte first
inline const QString kTag = QStringLiteral("SO");

// A value read that the window can work from: 0 has no frequency, so it counts as no reading.
inline bool usable(qint32 value) { return value > 0; }
// 500000 / value with "###0" and " Hz" ("2193 Hz" for 228); empty for a value of no frequency.
QString frequencyText(qint32 value);
// One step up in pitch (a smaller value), never below 167; it does not hold the other bound.
qint32 higher(qint32 value);
// One step down in pitch (a larger value), never above 333; it does not hold the other bound.
qint32 lower(qint32 value);

inline const QString kHelpTitle = QStringLiteral("Change Beep Frequency Help");
QString helpText();

}  // namespace Beeper
