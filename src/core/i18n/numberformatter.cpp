// SPDX-License-Identifier: LGPL-2.1-or-later
#include "numberformatter_p.h"

#include <QStringList>
#include <QtAlgorithms>

#include <array>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <optional>

namespace Velmora
{

namespace
{

// Digits of a locale with a one-code-unit zero (every locale of Qt's data
// whose grouping this mends).
int digitValue(QChar c, QChar zero)
{
    const int value = int(c.unicode()) - int(zero.unicode());
    return value >= 0 && value <= 9 ? value : -1;
}

// The numeric locale of the environment, as Qt's system locale reads it.
bool environmentNumbersAreC()
{
    QByteArray name;
    for (const char *variable : {"LC_ALL", "LC_NUMERIC", "LANG"}) {
        name = qgetenv(variable);
        if (!name.isEmpty())
            break;
    }
    if (name.isEmpty() || name == "POSIX")
        return true;
    return name == "C" || name.startsWith("C.") || name.startsWith("C@");
}

} // namespace

bool NumberFormatter::hasCNumbers(const QLocale &locale)
{
    if (locale.language() == QLocale::C)
        return true;
    return locale == QLocale::system() && environmentNumbersAreC();
}

NumberFormatter::NumberFormatter(const QLocale &locale)
    : m_locale(locale)
{
    if (hasCNumbers(locale))
        m_locale.setNumberOptions(m_locale.numberOptions() | QLocale::OmitGroupSeparator);
    const QLocale::NumberOptions options = m_locale.numberOptions();
    m_groups = !options.testFlag(QLocale::OmitGroupSeparator);
    m_zeroDigit = m_locale.zeroDigit();
    m_negativeSign = m_locale.negativeSign();
    const QString decimalPoint = m_locale.decimalPoint();
    if (decimalPoint.size() == 1)
        m_decimalPoint = decimalPoint.front();
    // Other number options change what Qt writes in ways left to Qt.
    const bool plain = m_zeroDigit == QLatin1String("0") && decimalPoint.size() == 1 && !m_negativeSign.isEmpty()
        && (options & ~QLocale::NumberOptions(QLocale::OmitGroupSeparator)) == QLocale::DefaultNumberOptions;
    if (!m_groups) {
        m_fromC = plain;
        return;
    }
    m_groupSeparator = m_locale.groupSeparator();
    if (m_groupSeparator.isEmpty() || m_zeroDigit.size() != 1)
        return;

    // The known number: seven digits, so a leading group of one digit
    // follows two full ones. Qt's rendering says how the locale groups.
    const QString known = m_locale.toString(2200000.0, 'f', 0);
    const QStringList groups = known.split(m_groupSeparator);
    if (groups.size() < 2)
        return;
    m_groupSize = int(groups.last().size());
    bool uniform = m_groupSize > 0;
    for (qsizetype i = 1; i < groups.size(); ++i)
        uniform = uniform && groups[i].size() == m_groupSize;
    // A locale whose four-digit numbers stay whole wants at least two
    // leading digits before it groups.
    if (!m_locale.toString(5000.0, 'f', 0).contains(m_groupSeparator))
        m_minimumGrouping = 2;
    // A leading group longer than the others is never what CLDR asks for.
    m_mendsGrouping = uniform && groups.first().size() > m_groupSize;
    m_fromC = plain && uniform;
}

namespace
{

// The formatters of one thread. Plain data at thread level, so that numbers
// rendered by later thread-exit and static destructors find it closed and
// make a formatter of their own.
struct ThreadFormatters {
    struct Entry {
        QLocale locale;
        std::optional<NumberFormatter> formatter;
    };
    Entry defaultLocale;
    std::array<Entry, 4> locales;
    std::size_t next = 0;
};
struct ThreadFormattersSlot {
    ThreadFormatters *formatters;
    bool closed;
};
#if defined(__GNUC__)
__attribute__((tls_model("initial-exec")))
#endif
thread_local ThreadFormattersSlot threadFormattersSlot{nullptr, false};

struct ThreadFormattersCleanup {
    ~ThreadFormattersCleanup()
    {
        threadFormattersSlot.closed = true;
        delete threadFormattersSlot.formatters;
        threadFormattersSlot.formatters = nullptr;
    }
};

ThreadFormatters *threadFormatters()
{
    ThreadFormattersSlot &slot = threadFormattersSlot;
    if (slot.closed)
        return nullptr;
    if (!slot.formatters) {
        static thread_local ThreadFormattersCleanup cleanup;
        (void)cleanup;
        slot.formatters = new ThreadFormatters;
    }
    return slot.formatters;
}

} // namespace

const NumberFormatter &NumberFormatter::forDefaultLocale(std::optional<NumberFormatter> &fallback)
{
    const QLocale current;
    ThreadFormatters *formatters = threadFormatters();
    if (!formatters)
        return fallback.emplace(current);
    ThreadFormatters::Entry &entry = formatters->defaultLocale;
    if (!entry.formatter || !(entry.locale == current)) {
        entry.formatter.emplace(current);
        entry.locale = current;
    }
    return *entry.formatter;
}

const NumberFormatter &NumberFormatter::forLocale(const QLocale &locale, std::optional<NumberFormatter> &fallback)
{
    ThreadFormatters *formatters = threadFormatters();
    if (!formatters)
        return fallback.emplace(locale);
    for (ThreadFormatters::Entry &entry : formatters->locales) {
        if (entry.formatter && entry.locale == locale)
            return *entry.formatter;
    }
    ThreadFormatters::Entry &entry = formatters->locales[formatters->next++ % formatters->locales.size()];
    entry.formatter.emplace(locale);
    entry.locale = locale;
    return *entry.formatter;
}

QString NumberFormatter::regrouped(const QString &text) const
{
    const QChar zero = m_zeroDigit.front();
    // The integer digits are the first run of digits and separators.
    qsizetype begin = 0;
    while (begin < text.size() && digitValue(text[begin], zero) < 0)
        ++begin;
    if (begin == text.size())
        return text;
    QString digits;
    qsizetype end = begin;
    while (end < text.size()) {
        if (digitValue(text[end], zero) >= 0) {
            digits.append(text[end]);
            ++end;
        } else if (QStringView(text).sliced(end).startsWith(m_groupSeparator)
                   && end + m_groupSeparator.size() < text.size()
                   && digitValue(text[end + m_groupSeparator.size()], zero) >= 0) {
            end += m_groupSeparator.size();
        } else {
            break;
        }
    }
    const qsizetype count = digits.size();
    QString result = text.first(begin);
    if (count < m_groupSize + m_minimumGrouping) {
        result += digits;
    } else {
        qsizetype lead = count % m_groupSize;
        if (lead == 0)
            lead = m_groupSize;
        result += QStringView(digits).first(lead);
        for (qsizetype at = lead; at < count; at += m_groupSize) {
            result += m_groupSeparator;
            result += QStringView(digits).sliced(at, m_groupSize);
        }
    }
    result += QStringView(text).sliced(end);
    return result;
}

QString NumberFormatter::padded(QString text, int fieldWidth, QChar fill, bool finite) const
{
    const qsizetype width = qAbs(fieldWidth);
    if (text.size() >= width)
        return text;
    const qsizetype missing = width - text.size();
    if (fieldWidth < 0)
        return text + QString(missing, fill);
    // Zeros go between the sign and the digits of a finite number, as arg()
    // puts them.
    if (fill == QLatin1Char('0') && finite) {
        qsizetype sign = 0;
        for (const QString &s : {m_locale.negativeSign(), m_locale.positiveSign()}) {
            if (!s.isEmpty() && text.startsWith(s)) {
                sign = s.size();
                break;
            }
        }
        QString zeros;
        for (qsizetype i = 0; i < missing; ++i)
            zeros += m_locale.zeroDigit();
        return text.insert(sign, zeros);
    }
    return QString(missing, fill) + text;
}

namespace
{

// Qt's precision -1 is six digits, as printf's default.
constexpr int defaultPrecision = 6;
// Room for every fixed form of a double up to this precision.
constexpr int maxFastPrecision = 40;

// Qt rounds a tie away from zero, where printf's rounding, which to_chars
// follows, goes to the even digit: 2.5 at no decimals is "3" to Qt.
// The shortest digits that read back as the value end in that 5 whenever the
// value itself does.
bool shortestEndsInTie(double value, char format, int precision)
{
    std::array<char, 32> shortest;
    const std::to_chars_result result = std::to_chars(shortest.data(), shortest.data() + shortest.size() - 1, value,
                                                      std::chars_format::scientific);
    if (result.ec != std::errc())
        return true;
    // to_chars writes no terminator; the exponent is read up to it.
    *result.ptr = '\0';
    // d.ddde±x: the significant digits and the exponent of the first.
    const char *c = shortest.data();
    if (*c == '-')
        ++c;
    int digits = 0;
    char last = '0';
    for (; *c != 'e'; ++c) {
        if (*c != '.') {
            ++digits;
            last = *c;
        }
    }
    const int exponent = std::atoi(c + 1);
    int kept;
    if (format == 'f')
        kept = exponent + 1 + precision;
    else if (format == 'e')
        kept = precision + 1;
    else
        kept = precision == 0 ? 1 : precision;
    return last == '5' && digits == kept + 1;
}

// Whether the digits kept at @p precision may end just before a tie. A
// double is an odd integer times 2^e; for e < 0 its decimal expansion has
// exactly -e fractional digits, the last a 5, so a tie needs the cut just
// before that digit. Most numbers are told by that alone.
bool mayBeTie(double value, char format, int precision)
{
    const double magnitude = std::fabs(value);
    // The significand and exponent from the bits: magnitude = odd * 2^exponent.
    quint64 bits;
    std::memcpy(&bits, &magnitude, sizeof bits);
    const int biased = int(bits >> 52);
    quint64 odd = bits & ((quint64(1) << 52) - 1);
    int exponent = biased == 0 ? -1074 : biased - 1075;
    if (biased != 0)
        odd |= quint64(1) << 52;
    if (odd == 0)
        return false;
    const int zeros = qCountTrailingZeroBits(odd);
    exponent += zeros;
    const int fractionDigits = exponent < 0 ? -exponent : 0;
    if (format == 'f')
        return fractionDigits > 0 && fractionDigits == precision + 1;
    const int kept = format == 'e' ? precision + 1 : (precision == 0 ? 1 : precision);
    // At 1 or more the cut lies at most kept - 1 digits after the point.
    if (magnitude >= 1.0 && fractionDigits > kept)
        return false;
    if (magnitude >= 1.0 && magnitude < 9007199254740992.0) {
        // The decimal exponent of the first digit, from the integer part.
        quint64 whole = quint64(magnitude);
        int integerDigits = 0;
        for (quint64 w = whole; w; w /= 10)
            ++integerDigits;
        const int cut = kept - integerDigits; // fractional position of the last kept digit
        if (fractionDigits > 0)
            return fractionDigits == cut + 1;
        if (cut >= 0)
            return false;
        // A whole number cut inside its integer digits: a tie is a 5
        // followed by zeros only.
        quint64 scale = 1;
        for (int i = 0; i < -cut; ++i)
            scale *= 10;
        return whole % scale == scale / 2;
    }
    return shortestEndsInTie(value, format, precision);
}

#if defined(__SIZEOF_INT128__)
__extension__ typedef unsigned __int128 Wide;

constexpr quint64 powersOfTen[20] = {1ull,
                                     10ull,
                                     100ull,
                                     1000ull,
                                     10000ull,
                                     100000ull,
                                     1000000ull,
                                     10000000ull,
                                     100000000ull,
                                     1000000000ull,
                                     10000000000ull,
                                     100000000000ull,
                                     1000000000000ull,
                                     10000000000000ull,
                                     100000000000000ull,
                                     1000000000000000ull,
                                     10000000000000000ull,
                                     100000000000000000ull,
                                     1000000000000000000ull,
                                     10000000000000000000ull};

// 10^n for n up to 38.
Wide wideTenTo(int n)
{
    return n < 20 ? Wide(powersOfTen[n]) : Wide(powersOfTen[n - 19]) * powersOfTen[19];
}

// How @p remainder compares with @p half: -1 below, 0 equal, 1 above.
template<typename T>
int comparedWithHalf(T remainder, T half)
{
    return remainder < half ? -1 : (remainder == half ? 0 : 1);
}

// The whole part of significand * 2^exponent * 10^scale, exactly, and how
// the rest compares with a half; false where the numbers do not fit.
bool scaledExactly(quint64 significand, int exponent, int scale, quint64 *whole, int *rest)
{
    if (scale >= 0) {
        // significand < 2^53 and 10^22 < 2^74: the product fits.
        if (scale > 22)
            return false;
        Wide scaled = Wide(significand) * wideTenTo(scale);
        if (exponent >= 0) {
            if (exponent > 63 || (scaled >> (127 - exponent)) != 0)
                return false;
            scaled <<= exponent;
            *rest = -1;
        } else {
            // A division by a power of two.
            const int shift = -exponent;
            if (shift > 127)
                return false;
            const Wide quotient = scaled >> shift;
            *rest = comparedWithHalf(scaled - (quotient << shift), Wide(1) << (shift - 1));
            scaled = quotient;
        }
        if ((scaled >> 64) != 0)
            return false;
        *whole = quint64(scaled);
        return true;
    }
    const int power = -scale;
    if (exponent < 0) {
        // At least 1 with a fraction: the divisor 10^power * 2^-exponent is
        // at most the significand, below 2^53.
        const int shift = -exponent;
        if (power > 19 || shift > 63)
            return false;
        const Wide divisor = Wide(powersOfTen[power]) << shift;
        if (divisor > significand)
            return false;
        const quint64 narrow = quint64(divisor);
        *whole = significand / narrow;
        const quint64 remainder = significand - *whole * narrow;
        // Both below 2^53: doubling cannot overflow.
        *rest = comparedWithHalf(remainder * 2, narrow);
        return true;
    }
    if (power > 38 || exponent > 74)
        return false;
    // A whole number below 2^128.
    const Wide numerator = Wide(significand) << exponent;
    const Wide divisor = wideTenTo(power);
    const Wide quotient = numerator / divisor;
    if ((quotient >> 64) != 0)
        return false;
    *whole = quint64(quotient);
    // remainder < divisor < 2^127: doubling it cannot overflow.
    *rest = comparedWithHalf((numerator - quotient * divisor) << 1, divisor);
    return true;
}

// printf's "%.*g" of a finite, non-zero number for precisions up to 17, from
// the exact value: the digits are those of an integer, with no conversion
// of the general kind. Null where the numbers do not fit, and where the
// value lies half-way between two results, which @p tie then tells.
char *writeGeneral(char *out, double value, int precision, bool *tie)
{
    const int digits = precision == 0 ? 1 : precision;
    if (digits > 17 || value == 0.0)
        return nullptr;
    const double magnitude = std::fabs(value);
    quint64 bits;
    std::memcpy(&bits, &magnitude, sizeof bits);
    const int biased = int(bits >> 52);
    if (biased == 0)
        return nullptr; // subnormal
    const quint64 significand = (bits & ((quint64(1) << 52) - 1)) | (quint64(1) << 52);
    const int exponent = biased - 1075;
    // floor(log10(magnitude)) is this or one more: log10(2) ~ 78913 / 2^18.
    const int binary = exponent + 52;
    int decimal = (binary * 78913) >> 18;
    quint64 whole = 0;
    int rest = 0;
    for (int attempt = 0;; ++attempt) {
        if (attempt == 2 || !scaledExactly(significand, exponent, digits - 1 - decimal, &whole, &rest))
            return nullptr;
        if (whole < powersOfTen[digits])
            break;
        ++decimal;
    }
    if (whole < powersOfTen[digits - 1])
        return nullptr;
    if (rest == 0) {
        *tie = true;
        return nullptr;
    }
    if (rest > 0 && ++whole == powersOfTen[digits]) {
        whole = powersOfTen[digits - 1];
        ++decimal;
    }
    // Exactly digits digits, since whole >= 10^(digits - 1), two at a time;
    // the zeros after them let runs be copied in blocks of a fixed size.
    static constexpr char pairs[] = "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
                                    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
                                    "8081828384858687888990919293949596979899";
    char text[48] = {};
    int position = digits;
    for (; position >= 2; position -= 2) {
        std::memcpy(text + position - 2, pairs + 2 * (whole % 100), 2);
        whole /= 100;
    }
    if (position == 1)
        text[0] = char('0' + whole);
    int significant = digits;
    while (significant > 1 && text[significant - 1] == '0')
        --significant;
    // The longest form with a block copied past its end takes 43 bytes;
    // the buffer has at least 64.
    auto copy = [&out](const char *from, int count) {
        std::memcpy(out, from, 24);
        out += count;
    };
    if (value < 0)
        *out++ = '-';
    if (decimal < -4 || decimal >= digits) {
        *out++ = text[0];
        if (significant > 1) {
            *out++ = '.';
            copy(text + 1, significant - 1);
        }
        *out++ = 'e';
        *out++ = decimal < 0 ? '-' : '+';
        int power = decimal < 0 ? -decimal : decimal;
        if (power >= 100) {
            *out++ = char('0' + power / 100);
            power %= 100;
        }
        *out++ = char('0' + power / 10);
        *out++ = char('0' + power % 10);
        return out;
    }
    if (decimal < 0) {
        *out++ = '0';
        *out++ = '.';
        for (int i = -1; i > decimal; --i)
            *out++ = '0';
        copy(text, significant);
        return out;
    }
    copy(text, decimal + 1);
    if (significant > decimal + 1) {
        *out++ = '.';
        copy(text + decimal + 1, significant - decimal - 1);
    }
    return out;
}
#endif

// The C form of a finite number in @p buffer; null where Qt's conversion
// is needed.
char *writeC(char *begin, char *end, double value, char format, int precision)
{
    if (!std::isfinite(value) || precision > maxFastPrecision)
        return nullptr;
    if (precision < 0)
        precision = defaultPrecision;
#if defined(__SIZEOF_INT128__)
    // Exact, so a tie is told for certain and only a tie goes to Qt.
    if (format == 'g' && end - begin >= 64) {
        bool tie = false;
        if (char *written = writeGeneral(begin, value, precision, &tie))
            return written;
        if (tie)
            return nullptr;
    }
#endif
    std::chars_format style;
    switch (format) {
    case 'f':
        style = std::chars_format::fixed;
        break;
    case 'e':
        style = std::chars_format::scientific;
        break;
    case 'g':
        style = std::chars_format::general;
        break;
    default:
        return nullptr;
    }
    if (value != 0.0 && mayBeTie(value, format, precision))
        return nullptr;
    // Qt writes no sign for a negative zero.
    const std::to_chars_result result = std::to_chars(begin, end, value == 0.0 ? 0.0 : value, style, precision);
    return result.ec == std::errc() ? result.ptr : nullptr;
}

// Large enough for a fixed form of 1e308 with maxFastPrecision decimals.
using NumberBuffer = std::array<char, NumberFormatter::cNumberCapacity>;

} // namespace

char *NumberFormatter::writeCNumber(char *buffer, double value, char format, int precision)
{
    return writeC(buffer, buffer + cNumberCapacity, value, format, precision);
}

QString NumberFormatter::cNumber(double value, char format, int precision)
{
    NumberBuffer buffer;
    if (char *end = writeC(buffer.data(), buffer.data() + buffer.size(), value, format, precision))
        return QString::fromLatin1(buffer.data(), end - buffer.data());
    return QString::number(value, format, precision);
}

void NumberFormatter::appendGrouped(TextBuffer &text, const char *digits, qsizetype count) const
{
    if (!m_groups || count < m_groupSize + m_minimumGrouping) {
        for (qsizetype i = 0; i < count; ++i)
            text.append(QLatin1Char(digits[i]));
        return;
    }
    qsizetype lead = count % m_groupSize;
    if (lead == 0)
        lead = m_groupSize;
    for (qsizetype i = 0; i < count; ++i) {
        if (i >= lead && (i - lead) % m_groupSize == 0)
            text.append(m_groupSeparator.constData(), m_groupSeparator.size());
        text.append(QLatin1Char(digits[i]));
    }
}

bool NumberFormatter::writeLocalized(TextBuffer &text, const char *begin, const char *end) const
{
    if (!m_fromC)
        return false;
    const char *point = end;
    for (const char *c = begin; c != end; ++c) {
        // Mostly digits: one test passes them.
        if (unsigned(*c - '0') <= 9)
            continue;
        if (*c == 'e' || *c == 'E')
            return false;
        if (*c == '.')
            point = c;
    }
    // Written through a pointer into room for the most it can take.
    const qsizetype length = end - begin;
    text.resize(length * (1 + m_groupSeparator.size()) + m_negativeSign.size());
    QChar *out = text.data();
    const char *digits = begin;
    if (digits != end && *digits == '-') {
        for (const QChar c : m_negativeSign)
            *out++ = c;
        ++digits;
    }
    const qsizetype count = point - digits;
    if (!m_groups || count < m_groupSize + m_minimumGrouping) {
        for (qsizetype i = 0; i < count; ++i)
            *out++ = QLatin1Char(digits[i]);
    } else {
        qsizetype lead = count % m_groupSize;
        if (lead == 0)
            lead = m_groupSize;
        for (qsizetype i = 0; i < count; ++i) {
            if (i >= lead && (i - lead) % m_groupSize == 0) {
                for (const QChar c : m_groupSeparator)
                    *out++ = c;
            }
            *out++ = QLatin1Char(digits[i]);
        }
    }
    if (point != end) {
        *out++ = m_decimalPoint;
        for (const char *c = point + 1; c != end; ++c)
            *out++ = QLatin1Char(*c);
    }
    text.resize(out - text.data());
    return true;
}

bool NumberFormatter::localizedFromC(const char *begin, const char *end, QString *text) const
{
    TextBuffer buffer;
    if (!writeLocalized(buffer, begin, end))
        return false;
    *text = QString(buffer.constData(), buffer.size());
    return true;
}

QString NumberFormatter::toString(double value, int fieldWidth, char format, int precision, QChar fill) const
{
    NumberBuffer buffer;
    const char *end = writeC(buffer.data(), buffer.data() + buffer.size(), value, format, precision);
    return toString(value, buffer.data(), end, fieldWidth, format, precision, fill);
}

QString NumberFormatter::toString(double value, const char *cBegin, const char *cEnd, int fieldWidth, char format,
                                  int precision, QChar fill) const
{
    QString text;
    if (!cEnd || !localizedFromC(cBegin, cEnd, &text)) {
        text = m_locale.toString(value, format, precision);
        if (m_mendsGrouping)
            text = regrouped(text);
    }
    return padded(std::move(text), fieldWidth, fill, std::isfinite(value));
}

bool NumberFormatter::writeLocalized(TextBuffer &text, bool negative, quint64 magnitude) const
{
    if (!m_fromC)
        return false;
    std::array<char, 24> digits;
    const std::to_chars_result written = std::to_chars(digits.data(), digits.data() + digits.size(), magnitude);
    text.clear();
    if (negative && magnitude != 0)
        text.append(m_negativeSign.constData(), m_negativeSign.size());
    appendGrouped(text, digits.data(), written.ptr - digits.data());
    return true;
}

QString NumberFormatter::toString(bool negative, quint64 magnitude) const
{
    TextBuffer buffer;
    if (writeLocalized(buffer, negative, magnitude))
        return QString(buffer.constData(), buffer.size());
    QString text = m_locale.toString(magnitude);
    if (m_mendsGrouping)
        text = regrouped(text);
    if (negative && magnitude != 0)
        text.prepend(m_negativeSign);
    return text;
}

} // namespace Velmora
