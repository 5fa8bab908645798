// SPDX-License-Identifier: LGPL-2.1-or-later
#pragma once

#include <QList>
#include <QMetaType>
#include <QSharedDataPointer>
#include <QString>
#include <QtCore/qobjectdefs.h>

#include <Velmora/unit.h>
#include <Velmora/unitcategory.h>
#include <Velmora/value.h>
#include <Velmora/velmora_export.h>

QT_FORWARD_DECLARE_CLASS(QDebug)

namespace Velmora
{

class UnitMatchPrivate;

/**
 * One candidate unit for a text someone typed, as Converter::matchUnits()
 * and Converter::completeUnits() give it: the unit, the name of it that
 * matched and how closely it matched.
 *
 * Copies share their data; nothing changes a match once made.
 */
class VELMORA_EXPORT UnitMatch
{
    Q_GADGET

public:
    /// How the text met the unit's name, closest first.
    enum Kind {
        /// The text is one of the unit's names, its symbol or its description, character for character.
        ExactMatch = 0,
        /// Equal after spacing, diacritics and ASCII stand-ins are evened out,
        /// letter case kept ("deg C" for "°C", "um2" for "µm²").
        NormalizedMatch = 1,
        /// Equal as above once letter case is ignored as well ("KM" for "km").
        CaseInsensitiveMatch = 2,
        /// Within a small edit distance of a name ("kilomter"); see distance().
        MisspeltMatch = 3,
        /// The name starts with the text (completion only).
        PrefixMatch = 4,
    };

    Q_ENUM(Kind)

    /// A null match: no unit, ExactMatch, distance 0.
    UnitMatch();
    /// A match of @p unit through its name @p name.
    UnitMatch(const Unit &unit, const QString &name, Kind kind, int distance = 0);
    /// Shares the data of @p other.
    UnitMatch(const UnitMatch &other);
    /// Takes the data of @p other, which becomes a null match.
    UnitMatch(UnitMatch &&other) noexcept;
    /// Releases the shared data.
    ~UnitMatch();
    /// Shares the data of @p other.
    UnitMatch &operator=(const UnitMatch &other);
    /// Exchanges the data with @p other.
    UnitMatch &operator=(UnitMatch &&other) noexcept;
    /// Exchanges the data with @p other.
    void swap(UnitMatch &other) noexcept { d.swap(other.d); }

    /// True when there is no unit.
    bool isNull() const;
    /// The candidate unit.
    Unit unit() const;
    /// The category of the unit, which tells apart units that share a name
    /// ("N" as newton and as degree Newton).
    UnitCategory category() const;
    /// The name of the unit that matched, as the catalogue writes it.
    QString name() const;
    /// How the text matched.
    Kind kind() const;
    /// Edits (insertions, deletions, substitutions, swaps of neighbours)
    /// between the evened-out text and name; 0 except for MisspeltMatch.
    int distance() const;

    /// Same unit, name, kind and distance.
    bool operator==(const UnitMatch &other) const;
    /// Negation of operator==().
    bool operator!=(const UnitMatch &other) const;

private:
    QSharedDataPointer<UnitMatchPrivate> d;
};

class ParseResultPrivate;

/**
 * What Converter::parse() made of a text: the quantity and, for a query
 * such as "100 km in mi", the target unit; or why it could not.
 *
 * Copies share their data until one is assigned to.
 */
class VELMORA_EXPORT ParseResult
{
    Q_GADGET

public:
    /// Why a text was refused; NoError when it was not.
    enum Error {
        NoError = 0,
        /// Nothing but spaces.
        EmptyText,
        /// Longer than maximumTextLength() UTF-16 code units.
        TextTooLong,
        /// Control characters (NUL, line breaks) or broken UTF-16.
        InvalidCharacters,
        /// A unit or other text where a number was expected.
        NoNumber,
        /// Digits and separators that form no number in any form ("1.2.3").
        InvalidNumber,
        /// Separators that neither the locale's form nor the C form read but
        /// another locale would ("1,5" in English): refused, not guessed.
        AmbiguousNumber,
        /// A number without a unit.
        NoUnit,
        /// A unit of the quantity that no category knows; see suggestions().
        UnknownUnit,
        /// A unit of the quantity that several units match equally well; see suggestions().
        AmbiguousUnit,
        /// Units of different categories, in a mixed amount or between the
        /// quantity and its target.
        MixedCategories,
        /// A mixed amount in units that cannot be added, such as degrees
        /// Celsius or decibels.
        UnitsNotAddable,
        /// A keyword ("in", "to", ...) with nothing after it.
        MissingTarget,
        /// A target unit that the quantity's category does not know; see suggestions().
        UnknownTarget,
        /// A target unit that several units match equally well; see suggestions().
        AmbiguousTarget,
        /// A mixed amount of more than maximumAmounts() parts.
        TooManyAmounts,
    };
    Q_ENUM(Error)

    /// A result of EmptyText with nothing in it.
    ParseResult();
    /// Shares the data of @p other.
    ParseResult(const ParseResult &other);
    /// Takes the data of @p other, which is left as a default result.
    ParseResult(ParseResult &&other) noexcept;
    /// Releases the shared data.
    ~ParseResult();
    /// Shares the data of @p other.
    ParseResult &operator=(const ParseResult &other);
    /// Exchanges the data with @p other.
    ParseResult &operator=(ParseResult &&other) noexcept;
    /// Exchanges the data with @p other.
    void swap(ParseResult &other) noexcept { d.swap(other.d); }

    /// True when the text was read: error() is NoError and value() is valid.
    bool isValid() const;
    /// The quantity; null unless isValid().
    Value value() const;
    /// True for the query form, whose target is targetUnit().
    bool hasTarget() const;
    /// The unit the query asks for; null without a query or on failure.
    Unit targetUnit() const;
    /// value() converted to targetUnit(), or value() itself without a query.
    Value convertedValue() const;

    /// Why the text was refused.
    Error error() const;
    /// An English sentence that says what failed and where, for logs and
    /// for the developer; empty when isValid().
    QString errorString() const;
    /// The part of the text that failed (the unknown unit, the bad number);
    /// empty when isValid() or when the whole text failed.
    QString failedText() const;
    /// For unknown and ambiguous units: the candidates, best first.
    QList<UnitMatch> suggestions() const;

    /// The longest text that parse() reads; longer texts are refused at once.
    static int maximumTextLength();
    /// The most parts a mixed amount may have ("1 h 30 min 15 s" has three).
    static int maximumAmounts();

private:
    // Results come from the parser only.
    explicit ParseResult(ParseResultPrivate *dd);
    friend class ParseResultPrivate;

    QSharedDataPointer<ParseResultPrivate> d;
};

#ifndef QT_NO_DEBUG_STREAM
/// Writes @p match as Velmora::UnitMatch(Velmora::Kilometer, "kilometer",
/// Velmora::UnitMatch::MisspeltMatch, 1): the unit, the name that matched,
/// the kind and the distance; Velmora::UnitMatch() for a null match.
VELMORA_EXPORT QDebug operator<<(QDebug debug, const UnitMatch &match);
/// Writes @p result as Velmora::ParseResult(Velmora::Value(100, "km")), with
/// the target unit after the value for a query, or with the reason and the
/// failed text when the text was refused:
/// Velmora::ParseResult(Velmora::ParseResult::UnknownUnit, "flurbs").
VELMORA_EXPORT QDebug operator<<(QDebug debug, const ParseResult &result);
#endif

} // namespace Velmora

Q_DECLARE_SHARED(Velmora::UnitMatch)
Q_DECLARE_METATYPE(Velmora::UnitMatch)
Q_DECLARE_SHARED(Velmora::ParseResult)
Q_DECLARE_METATYPE(Velmora::ParseResult)
