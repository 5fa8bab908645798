// SPDX-License-Identifier: LGPL-2.1-or-later
#pragma once

#include <QLocale>
#include <QString>
#include <QVarLengthArray>

#include <optional>

namespace Velmora
{

/**
 * Numbers in one locale, as QString::arg() writes them for "%L1", with two
 * mends:
 * - digits are grouped as CLDR says: a locale that leaves four-digit numbers
 *   ungrouped ("5000") still groups the leading digits of a longer one
 *   ("2.200.000"). Qt 6.4 applies that minimum to every group ("2200.000");
 *   a check of the locale's rendering of a known number finds out, so a Qt
 *   that gets it right is used as it is.
 * - a locale whose numbers are the C locale's (LC_NUMERIC=C under a
 *   translated language) writes no group separator, since a reader of the
 *   language would take "2,000" for two.
 */
class NumberFormatter
{
public:
    explicit NumberFormatter(const QLocale &locale);

    /// The formatter of the default QLocale, made again when that changes;
    /// one per thread. A thread that has released its formatters (in a
    /// destructor at exit) gets @p fallback, made for the call.
    static const NumberFormatter &forDefaultLocale(std::optional<NumberFormatter> &fallback);
    /// The formatter of @p locale: the last few of each thread are kept.
    static const NumberFormatter &forLocale(const QLocale &locale, std::optional<NumberFormatter> &fallback);

    /// Whether @p locale writes its numbers as the C locale does: the C
    /// locale itself, or the system locale where the environment's numeric
    /// locale (LC_ALL, LC_NUMERIC, LANG, the first that is set) is C or POSIX.
    static bool hasCNumbers(const QLocale &locale);

    /// What QString::arg(value, fieldWidth, format, precision, fill) gives
    /// for "%L1" in this locale, grouped as above.
    QString toString(double value, int fieldWidth = 0, char format = 'g', int precision = -1,
                     QChar fill = QLatin1Char(' ')) const;
    /// A whole number given by its sign and magnitude, so that every value
    /// of an unsigned 64-bit integer and its negative can be written.
    QString toString(bool negative, quint64 magnitude) const;

    /// What QString::number(value, format, precision) gives, without Qt's
    /// general conversion for the usual formats.
    static QString cNumber(double value, char format = 'g', int precision = -1);
    /// Room for every C form that writeCNumber() writes.
    static constexpr qsizetype cNumberCapacity = 400;
    /// Writes the C form that cNumber() gives into @p buffer, of
    /// cNumberCapacity bytes, and returns its end; null where Qt's own
    /// conversion is needed.
    static char *writeCNumber(char *buffer, double value, char format, int precision);
    using TextBuffer = QVarLengthArray<QChar, 96>;
    /// The unpadded form of a number whose C form writeCNumber() wrote, into
    /// @p text; false where only toString() can write it.
    bool writeLocalized(TextBuffer &text, const char *cBegin, const char *cEnd) const;
    /// toString(negative, magnitude) into @p text; false where only
    /// toString() can write it.
    bool writeLocalized(TextBuffer &text, bool negative, quint64 magnitude) const;
    /// toString() of a number whose C form writeCNumber() wrote up to
    /// @p cEnd (null where it wrote none).
    QString toString(double value, const char *cBegin, const char *cEnd, int fieldWidth, char format, int precision,
                     QChar fill) const;

    /// The locale as used: with its group separator omitted where its
    /// numbers are C's.
    const QLocale &locale() const { return m_locale; }
    /// True when this Qt groups the locale's numbers wrongly and the
    /// formatter regroups them.
    bool mendsGrouping() const { return m_mendsGrouping; }

private:
    QString regrouped(const QString &text) const;
    // The locale's form of a number written in the C form, for numbers
    // without an exponent; false where Qt's own conversion is needed.
    bool localizedFromC(const char *begin, const char *end, QString *text) const;
    void appendGrouped(TextBuffer &text, const char *digits, qsizetype count) const;
    QString padded(QString text, int fieldWidth, QChar fill, bool finite) const;

    QLocale m_locale;
    QString m_groupSeparator;
    QString m_zeroDigit;
    int m_groupSize = 3;
    int m_minimumGrouping = 1;
    bool m_mendsGrouping = false;
    // Numbers this locale writes as the C form with other separators.
    bool m_fromC = false;
    bool m_groups = false;
    QChar m_decimalPoint;
    QString m_negativeSign;
};

} // namespace Velmora
