// SPDX-License-Identifier: LGPL-2.1-or-later
#pragma once

#include <QList>
#include <QString>
#include <QStringView>


namespace Velmora
{

// Longest text that matching looks at; no unit name comes near it.
inline constexpr qsizetype maximumMatchLength = 64;

/// @p text without diacritics, with ASCII stand-ins for the signs people
/// cannot type ("µ" as "u", "°" as "deg", "²" as "2", primes as quotes) and
/// without spaces, dots, hyphens and carets; lower case when @p foldCase.
/// Empty when the text is longer than maximumMatchLength.
QString matchKey(QStringView text, bool foldCase);

/// Room for a key, so that making one allocates nothing: stand-ins and
/// decompositions may make a key longer than its text, and only a key
/// longer than @c wide goes to @c other.
struct KeyBuffer {
    char16_t ascii[maximumMatchLength];
    char16_t wide[4 * maximumMatchLength];
    QString other;
};

/// matchKey() into @p buffer; the view lasts until the buffer is used again.
QStringView matchKey(QStringView text, bool foldCase, KeyBuffer &buffer);

/// matchKey(text, true) made from @p caseKey, which is matchKey(text,
/// false), into @p buffer: cheaper than keying the text again.
QStringView foldedKey(QStringView caseKey, KeyBuffer &buffer);

/// foldedKey(matchKey(@p text, false)), the fold key the index gives a name:
/// an ASCII text in one pass into @p foldBuffer, others through
/// @p caseBuffer as well. @p isText tells whether the key is @p text itself.
QStringView nameFoldKey(QStringView text, KeyBuffer &caseBuffer, KeyBuffer &foldBuffer, bool &isText);

/// True when matchKey(@p text, false) is @p text itself; @p hasCapitals
/// tells whether the folded key differs.
bool isOwnKey(QStringView text, bool &hasCapitals);

/// Neither control characters nor broken surrogate pairs.
bool isCleanText(QStringView text);

/// Optimal string alignment distance (edits and swaps of neighbours) of
/// @p a and @p b, or bound + 1 once it exceeds @p bound.
int boundedDistance(QStringView a, QStringView b, int bound);

/// The edits allowed for a key of @p length characters: none up to three,
/// so that short symbols match nothing else, then one more per few letters.
int allowedDistance(qsizetype length);

} // namespace Velmora
