// SPDX-License-Identifier: LGPL-2.1-or-later
#pragma once

#include <QList>
#include <QLocale>
#include <QSharedData>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <Velmora/parseresult.h>

namespace Velmora
{

class ParseResultPrivate : public QSharedData
{
public:
    Value value;
    Unit target;
    bool hasTarget = false;
    ParseResult::Error error = ParseResult::EmptyText;
    QString failedText;
    QList<UnitMatch> suggestions;
};

/// How a number text reads: its value, or why it does not.
struct NumberReading {
    ParseResult::Error error = ParseResult::NoError;
    double value = 0;
    bool negative = false;
    qsizetype end = 0; // just past the number
};

/// Reads the number that starts at @p position of @p text (a sign, digits
/// in @p locale's form or the C form, an exponent, a simple or mixed
/// fraction). NoNumber when there is none.
NumberReading readNumber(QStringView text, qsizetype position, const QLocale &locale);

/// The keywords between a quantity and its target: the English ones, those
/// of the user's language and "=". Exported for the library's own tool.
VELMORA_EXPORT QStringList queryKeywords();

} // namespace Velmora
