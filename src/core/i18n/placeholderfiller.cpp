// SPDX-License-Identifier: LGPL-2.1-or-later
#include "placeholderfiller_p.h"

#include <QtAlgorithms>

#include <cstring>
#include <memory>

namespace Velmora
{

namespace
{

inline char16_t codeUnit(QChar c)
{
    return c.unicode();
}

inline char16_t codeUnit(char c)
{
    return static_cast<unsigned char>(c);
}

inline QChar *appendRun(QChar *out, const QChar *run, qsizetype length)
{
    std::memcpy(static_cast<void *>(out), run, length * sizeof(QChar));
    return out + length;
}

// A '%' never occurs inside a multi-byte UTF-8 sequence, so runs between
// placeholders are whole characters. Most are ASCII, which needs no decoding;
// a run never decodes to more UTF-16 code units than it has bytes.
inline QChar *appendRun(QChar *out, const char *run, qsizetype length)
{
    for (qsizetype i = 0; i < length; ++i) {
        if (static_cast<unsigned char>(run[i]) >= 0x80) {
            const QString decoded = QString::fromUtf8(run, length);
            return appendRun(out, decoded.constData(), decoded.size());
        }
    }
    for (qsizetype i = 0; i < length; ++i)
        out[i] = QLatin1Char(run[i]);
    return out + length;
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

template<typename Char>
QString fillText(const Char *text, qsizetype length, const QString *arguments, qsizetype argumentCount,
                 const NumberArgument *numbers)
{
    // Which placeholder numbers occur, so the i-th lowest takes argument i:
    // the argument of a number is the count of lower numbers present.
    quint64 present[2] = {0, 0};
    bool anyLocalized = false;
    forEachPlaceholder(text, length, [&](const Placeholder &p) {
        present[p.number / 64] |= quint64(1) << (p.number % 64);
        anyLocalized |= p.localized;
        return false;
    });
    auto argumentFor = [&](int n) -> qsizetype {
        const quint64 below = n < 64 ? present[0] & ((quint64(1) << n) - 1)
                                     : present[1] & ((quint64(1) << (n - 64)) - 1);
        const qsizetype rank = qPopulationCount(below) + (n < 64 ? 0 : qPopulationCount(present[0]));
        return rank < argumentCount ? rank + 1 : 0;
    };

    // Only translations have "%L" placeholders: the localized forms are made
    // for them alone.
    std::unique_ptr<QString[]> localized;
    if (anyLocalized) {
        localized.reset(new QString[argumentCount]);
        for (qsizetype i = 0; i < argumentCount; ++i)
            localized[i] = numbers ? numbers[i].localized(arguments[i]) : arguments[i];
    }
    auto valueOf = [&](const Placeholder &p) -> const QString * {
        const qsizetype argument = argumentFor(p.number);
        if (!argument)
            return nullptr;
        return p.localized ? &localized[argument - 1] : &arguments[argument - 1];
    };

    // Sized for every occurrence: a translation may repeat a placeholder as
    // often as it likes. A run of text never grows, so the pattern's length
    // covers the runs.
    qsizetype size = length;
    forEachPlaceholder(text, length, [&](const Placeholder &p) {
        const QString *value = valueOf(p);
        if (value)
            size += value->size();
        return value != nullptr;
    });
    QString result(size, Qt::Uninitialized);
    QChar *const begin = result.data();
    QChar *out = begin;
    qsizetype runStart = 0;
    forEachPlaceholder(text, length, [&](const Placeholder &p) {
        const QString *value = valueOf(p);
        if (!value)
            return false;
        out = appendRun(out, text + runStart, p.begin - runStart);
        out = appendRun(out, value->constData(), value->size());
        runStart = p.end;
        return true;
    });
    out = appendRun(out, text + runStart, length - runStart);
    Q_ASSERT(out - begin <= size);
    result.truncate(out - begin);
    return result;
}

} // namespace

QString PlaceholderFiller::fill(const char *pattern, qsizetype length, const QString *arguments,
                                qsizetype argumentCount, const NumberArgument *numbers)
{
    return fillText(pattern, length, arguments, argumentCount, numbers);
}

QString PlaceholderFiller::fill(const QChar *pattern, qsizetype length, const QString *arguments,
                                qsizetype argumentCount, const NumberArgument *numbers)
{
    return fillText(pattern, length, arguments, argumentCount, numbers);
}

QString fillPlaceholders(const QString &pattern, const QList<QString> &arguments, const QList<NumberArgument> &numbers)
{
    QList<NumberArgument> described = numbers;
    described.resize(arguments.size());
    return PlaceholderFiller::fill(pattern.constData(), pattern.size(), arguments.constData(), arguments.size(),
                                   described.constData());
}

} // namespace Velmora
