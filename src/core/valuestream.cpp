// SPDX-License-Identifier: LGPL-2.1-or-later
#include <Velmora/value.h>

#include <QDataStream>

namespace Velmora
{

namespace
{

// Raised when the layout changes; a reader refuses versions it does not know
// rather than guess at their fields.
constexpr quint8 formatVersion = 1;

// The numbers are bytes in stored streams, so a new state needs a new number and the present ones
// must keep theirs.
enum class Presence : quint8 { Null = 0, Present = 1 };

} // namespace

QDataStream &operator<<(QDataStream &stream, const Value &value)
{
    stream << formatVersion;
    if (value.isNull())
        return stream << quint8(Presence::Null);
    // A stream set to single precision would round the number.
    const QDataStream::FloatingPointPrecision precision = stream.floatingPointPrecision();
    stream.setFloatingPointPrecision(QDataStream::DoublePrecision);
    // The casts fix the widths at one and four bytes; operator>> takes the three fields in this
    // same order.
    stream << quint8(Presence::Present) << qint32(value.unit().id()) << value.number();
    stream.setFloatingPointPrecision(precision);
    return stream;
}

QDataStream &operator>>(QDataStream &stream, Value &value)
{
    // Cleared first, so that a stream refused or cut short leaves a null value instead of the
    // caller's earlier one.
    value = Value();
    quint8 version = 0;
    quint8 presence = 0;
    stream >> version;
    if (stream.status() != QDataStream::Ok)
        return stream;
    if (version != formatVersion) {
        stream.setStatus(QDataStream::ReadCorruptData);
        return stream;
    }
    stream >> presence;
    // Both cases return the null value set above; only the stream's status tells them apart.
    if (stream.status() != QDataStream::Ok || presence == quint8(Presence::Null))
        return stream;
    if (presence != quint8(Presence::Present)) {
        stream.setStatus(QDataStream::ReadCorruptData);
        return stream;
    }
    qint32 unitId = InvalidUnit;
    double number = 0;
    const QDataStream::FloatingPointPrecision precision = stream.floatingPointPrecision();
    stream.setFloatingPointPrecision(QDataStream::DoublePrecision);
    stream >> unitId >> number;
    // Put back before the status is looked at, so that a failed read also leaves the caller's
    // setting as it was.
    stream.setFloatingPointPrecision(precision);
    if (stream.status() == QDataStream::Ok)
        value = Value(number, static_cast<UnitId>(unitId));
    return stream;
}

} // namespace Velmora
