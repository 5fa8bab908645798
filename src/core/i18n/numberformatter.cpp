// SPDX-License-Identifier: LGPL-2.1-or-later
#include "numberformatter_p.h"

#include <cmath>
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
    if (m_locale.numberOptions().testFlag(QLocale::OmitGroupSeparator))
        return;
    m_groupSeparator = m_locale.groupSeparator();
    m_zeroDigit = m_locale.zeroDigit();
    if (m_groupSeparator.isEmpty() || m_zeroDigit.size() != 1)
        return;

    // The known number: seven digits, so a leading group of one digit
    // follows two full ones. Qt's rendering says how the locale groups.
    const QString known = m_locale.toString(2200000.0, 'f', 0);
    const qsizetype first = known.indexOf(m_groupSeparator);
    const qsizetype last = known.lastIndexOf(m_groupSeparator);
    if (first <= 0)
        return;
    m_groupSize = int(known.size() - last - m_groupSeparator.size());
    // A locale whose four-digit numbers stay whole wants at least two
    // leading digits before it groups.
    if (!m_locale.toString(5000.0, 'f', 0).contains(m_groupSeparator))
        m_minimumGrouping = 2;
    // A leading group longer than the others is never what CLDR asks for.
    m_mendsGrouping = m_groupSize > 0 && first > m_groupSize;
}

const NumberFormatter &NumberFormatter::forDefaultLocale()
{
    thread_local std::optional<NumberFormatter> formatter;
    thread_local QLocale locale;
    const QLocale current;
    if (!formatter || !(current == locale)) {
        formatter.emplace(current);
        locale = current;
    }
    return *formatter;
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

QString NumberFormatter::toString(double value, int fieldWidth, char format, int precision, QChar fill) const
{
    QString text = m_locale.toString(value, format, precision);
    if (m_mendsGrouping)
        text = regrouped(text);
    return padded(std::move(text), fieldWidth, fill, std::isfinite(value));
}

QString NumberFormatter::toString(bool negative, quint64 magnitude) const
{
    QString text = m_locale.toString(magnitude);
    if (m_mendsGrouping)
        text = regrouped(text);
    if (negative && magnitude != 0)
        text.prepend(m_locale.negativeSign());
    return text;
}

} // namespace Velmora
