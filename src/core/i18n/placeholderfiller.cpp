// SPDX-License-Identifier: LGPL-2.1-or-later
#include "placeholderfiller_p.h"

#include <cstring>
#include <memory>

namespace Velmora
{

namespace
{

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

using PlaceholderScan::forEachPlaceholder;
using PlaceholderScan::Placeholder;

template<typename Char>
QString fillText(const Char *text, qsizetype length, const QString *arguments, qsizetype argumentCount,
                 const NumberArgument *numbers)
{
    const PlaceholderScan::Numbers present(text, length);
    auto argumentFor = [&](int n) -> qsizetype {
        const qsizetype rank = present.rank(n);
        return rank < argumentCount ? rank + 1 : 0;
    };

    // Only translations have "%L" placeholders: the localized forms are made
    // for them alone.
    std::unique_ptr<QString[]> localized;
    if (present.anyLocalized()) {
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
