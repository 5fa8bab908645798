// SPDX-License-Identifier: LGPL-2.1-or-later
#pragma once

#include <QList>
#include <QSharedData>
#include <QString>

#include <Velmora/identifiers.h>
#include <Velmora/parseresult.h>
#include <Velmora/unit.h>
#include <Velmora/value.h>

namespace Velmora
{

// A query fits on a line; past this nothing is read at all.
inline constexpr int maximumParseLength = 256;
// Heights, durations and angles have two or three parts; more is no amount
// but a way to make every part be matched against every category.
inline constexpr int maximumParseAmounts = 8;

/// Why a text, or a part of it, was refused: the one failure type of the
/// reading layer, from the number reader up to the result.
struct ParseFailure {
    ParseResult::Error error = ParseResult::NoError;
    QString failedText;
    QList<UnitMatch> suggestions;
    // Suggestions cost a wide search: made only for the failure that is
    // returned, from failedText within this category.
    bool suggestionsPending = false;
    CategoryId suggestIn = InvalidCategory;
    bool suggestElsewhere = false; // then from every category


    bool failed() const { return error != ParseResult::NoError; }
};

class ParseResultPrivate : public QSharedData
{
public:
    // Takes ownership of @p result: ParseResult's own constructor is private.
    static ParseResult handle(ParseResultPrivate *result) { return ParseResult(result); }

    Value value;
    Unit target;
    bool hasTarget = false;
    ParseResult::Error error = ParseResult::EmptyText;
    QString failedText;
    QList<UnitMatch> suggestions;
};

} // namespace Velmora
