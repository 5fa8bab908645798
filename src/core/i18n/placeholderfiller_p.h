// SPDX-License-Identifier: LGPL-2.1-or-later
#pragma once

#include "numberargument_p.h"

#include <QList>
#include <QString>
#include <QtAlgorithms>

namespace Velmora
{

namespace PlaceholderScan
{

inline char16_t codeUnit(QChar c)
{
    return c.unicode();
}

inline char16_t codeUnit(char c)
{
    return static_cast<unsigned char>(c);
}

struct Placeholder {
    qsizetype begin;
    qsizetype end;
    int number;
    bool localized;
};

// Calls @p visit with each placeholder of the text, left to right; a visit
// that returns true consumes the placeholder's characters, otherwise the
// scan goes on after its '%'.
template<typename Char, typename Visit>
void forEachPlaceholder(const Char *text, qsizetype length, Visit visit)
{
    auto isDigit = [&](qsizetype i) { return i < length && codeUnit(text[i]) >= '0' && codeUnit(text[i]) <= '9'; };
    for (qsizetype i = 0; i < length; ++i) {
        if (codeUnit(text[i]) != '%')
            continue;
        qsizetype first = i + 1;
        // "%L1" shares its number with "%1", as in QString::arg().
        const bool localized = first < length && codeUnit(text[first]) == 'L';
        if (localized)
            ++first;
        if (!isDigit(first))
            continue;
        int number = codeUnit(text[first]) - '0';
        qsizetype end = first + 1;
        if (isDigit(end)) {
            number = number * 10 + (codeUnit(text[end]) - '0');
            ++end;
        }
        if (number != 0 && visit(Placeholder{i, end, number, localized}))
            i = end - 1;
    }
}

// The placeholder numbers of a text: the i-th lowest present takes argument i.
class Numbers
{
public:
    template<typename Char>
    Numbers(const Char *text, qsizetype length)
    {
        forEachPlaceholder(text, length, [this](const Placeholder &p) {
            m_present[p.number / 64] |= quint64(1) << (p.number % 64);
            m_anyLocalized |= p.localized;
            return false;
        });
    }
    /// The count of lower numbers present.
    int rank(int n) const
    {
        const quint64 below = n < 64 ? m_present[0] & ((quint64(1) << n) - 1)
                                     : m_present[1] & ((quint64(1) << (n - 64)) - 1);
        return int(qPopulationCount(below) + (n < 64 ? 0 : qPopulationCount(m_present[0])));
    }
    bool anyLocalized() const { return m_anyLocalized; }

private:
    quint64 m_present[2] = {0, 0};
    bool m_anyLocalized = false;
};

} // namespace PlaceholderScan

/**
 * Fills the placeholders %1 to %99 and %L1 to %L99 of a pattern in one pass:
 * the lowest placeholder number takes the first argument, a placeholder may
 * occur any number of times, and text substituted is never scanned again. A
 * "%L" placeholder takes its argument's number in the default locale, where
 * the argument's NumberArgument is given.
 */
class PlaceholderFiller
{
public:
    /// @p pattern is UTF-8, as the catalogues' texts are.
    static QString fill(const char *pattern, qsizetype length, const QString *arguments, qsizetype argumentCount,
                        const NumberArgument *numbers);
    static QString fill(const QChar *pattern, qsizetype length, const QString *arguments, qsizetype argumentCount,
                        const NumberArgument *numbers);
};

/// PlaceholderFiller::fill() of a QString pattern.
QString fillPlaceholders(const QString &pattern, const QList<QString> &arguments,
                         const QList<NumberArgument> &numbers = {});

} // namespace Velmora
