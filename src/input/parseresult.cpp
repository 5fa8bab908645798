// SPDX-License-Identifier: LGPL-2.1-or-later
#include <Velmora/parseresult.h>

#include "parseresult_p.h"

#include <QDebug>

namespace Velmora
{

// Gives read access to the outcome of one parse: a value, perhaps with a target unit, or an error
// with the refused text and suggestions. The parser fills a ParseResultPrivate and wraps it;
// afterwards only assignment changes what a result holds. The accessors check for missing data and
// for the wrong kind of outcome themselves, mostly through isValid() and hasTarget(), and answer
// with empty objects, so callers may ask in any order.
ParseResult::ParseResult() = default;
ParseResult::ParseResult(const ParseResult &other) = default;
ParseResult::ParseResult(ParseResult &&other) noexcept = default;
ParseResult::~ParseResult() = default;
ParseResult &ParseResult::operator=(const ParseResult &other) = default;

ParseResult &ParseResult::operator=(ParseResult &&other) noexcept
{
    // Swapping hands the old data to the other object, which releases it when it goes, and leaves
    // a self-move without effect.
    d.swap(other.d);
    return *this;
}

ParseResult::ParseResult(ParseResultPrivate *dd)
    : d(dd)
{
}

bool ParseResult::isValid() const
{
    // The value must be valid too, so error() being NoError is not enough to tell that a value can
    // be used.
    return d && d->error == NoError && d->value.isValid();
}

Value ParseResult::value() const
{
    return isValid() ? d->value : Value();
}

bool ParseResult::hasTarget() const
{
    return isValid() && d->hasTarget;
}

Unit ParseResult::targetUnit() const
{
    // hasTarget() includes isValid(), which makes the access to the data sound.
    return hasTarget() ? d->target : Unit();
}

Value ParseResult::convertedValue() const
{
    if (!isValid())
        return Value();
    // Without a target the value comes back in the unit it was read in, so callers need not ask
    // hasTarget() first.
    return d->hasTarget ? d->value.convertTo(d->target) : d->value;
}

ParseResult::Error ParseResult::error() const
{
    // Missing data reads as EmptyText, the same error a fresh ParseResultPrivate starts with.
    return d ? d->error : EmptyText;
}

QString ParseResult::failedText() const
{
    return d && d->error != NoError ? d->failedText : QString();
}

QList<UnitMatch> ParseResult::suggestions() const
{
    return d && d->error != NoError ? d->suggestions : QList<UnitMatch>();
}

int ParseResult::maximumTextLength()
{
    return maximumParseLength;
}

int ParseResult::maximumAmounts()
{
    return maximumParseAmounts;
}

QString ParseResult::errorString() const
{
    // Some errors concern the whole text and leave this unused; the others quote it.
    const QString part = failedText();
    switch (error()) {
    case NoError:
        return QString();
    case EmptyText:
        return QStringLiteral("The text is empty.");
    case TextTooLong:
        return QStringLiteral("The text is longer than %1 characters.").arg(maximumTextLength());
    case InvalidCharacters:
        return QStringLiteral("The text contains control characters or broken UTF-16.");
    case NoNumber:
        return QStringLiteral("Expected a number at \"%1\".").arg(part);
    case InvalidNumber:
        return QStringLiteral("\"%1\" is not a number that can be read.").arg(part);
    case AmbiguousNumber:
        return QStringLiteral("The number \"%1\" reads differently with other separators; "
                              "write it in the locale's form or with a decimal point.")
            .arg(part);
    case NoUnit:
        return QStringLiteral("The number \"%1\" has no unit.").arg(part);
    case UnknownUnit:
        return QStringLiteral("Unknown unit \"%1\".").arg(part);
    case AmbiguousUnit:
        return QStringLiteral("The unit \"%1\" could mean several units.").arg(part);
    case MixedCategories:
        return QStringLiteral("The unit \"%1\" belongs to another category than the first unit.").arg(part);
    case UnitsNotAddable:
        return QStringLiteral("Amounts in \"%1\" cannot be added up.").arg(part);
    case MissingTarget:
        return QStringLiteral("Nothing follows \"%1\".").arg(part);
    case UnknownTarget:
        return QStringLiteral("Unknown target unit \"%1\".").arg(part);
    case AmbiguousTarget:
        return QStringLiteral("The target unit \"%1\" could mean several units.").arg(part);
    case TooManyAmounts:
        // The count goes in before the quoted text: arg() fills the lowest marker left, and a "%1"
        // typed by the user would otherwise be replaced by the count.
        return QStringLiteral("A mixed amount has at most %1 parts; \"%2\" is one too many.")
            .arg(maximumAmounts())
            .arg(part);
    }
    return QString();
}

} // namespace Velmora

namespace Velmora
{

QDebug operator<<(QDebug debug, const ParseResult &result)
{
    // Restores the caller's spacing on return, since nospace() changes the stream itself.
    const QDebugStateSaver saver(debug);
    debug.nospace() << "Velmora::ParseResult(";
    if (result.isValid()) {
        debug << result.value();
        if (result.hasTarget())
            debug << ", " << result.targetUnit();
    } else {
        debug << result.error();
        // Errors about the whole text, such as TextTooLong, may carry no part; leaving it out
        // avoids a trailing pair of empty quotes.
        if (!result.failedText().isEmpty())
            debug << ", " << result.failedText();
    }
    debug << ')';
    return debug;
}

} // namespace Velmora
