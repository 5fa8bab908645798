// SPDX-License-Identifier: LGPL-2.1-or-later
#pragma once

#include <QByteArrayView>
#include <QStringView>

namespace Velmora
{

enum class PluralCategory : quint8 { Zero, One, Two, Few, Many, Other };

/**
 * The operands that CLDR plural rules test, taken from a number as it is
 * written: "1.50" has i = 1, v = 2, f = 50, t = 5. The integer part is kept
 * modulo 10^12, which every rule's moduli divide.
 */
struct PluralOperands {
    /// Operands of a number written in the C form ("-2.5", "1.50", "3e+09").
    /// Not valid for infinities, NaN or anything else that is not a number.
    static PluralOperands fromText(QStringView cNumber);
    /// The same for a number written in Latin-1.
    static PluralOperands fromLatin1(const char *cNumber, qsizetype length);
    static PluralOperands fromInteger(quint64 value);

    bool valid = false;
    // True when the integer part is 10^12 or more; i then holds it modulo 10^12.
    bool largeInteger = false;
    quint64 i = 0;
    // Visible fraction digits, with and without trailing zeros.
    int v = 0;
    int w = 0;
    quint64 f = 0;
    quint64 t = 0;

    bool integerIs(quint64 value) const { return !largeInteger && i == value; }
};

/**
 * The plural rule of one language, as CLDR gives it for integers and
 * decimals. Languages it does not know answer Other for every number, so a
 * caller keeps the form it uses for "other".
 */
class PluralRule
{
public:
    enum Kind : quint8 { Unknown, OneIsIntegerOne, French, Spanish, Polish };

    PluralRule() = default;
    /// The rule of @p language ("fr", "pl_PL", "en-GB", "de@euro"): the
    /// territory and modifiers are not needed by any rule known here.
    static PluralRule forLanguage(QByteArrayView language);
    /// The rule of the language that a catalogue header's "Language:" field
    /// names; English, the language of the source texts, without a header.
    static PluralRule forCatalogueHeader(const char *header);

    Kind kind() const { return m_kind; }
    /// Whether every number written with a visible fraction is "other", so
    /// that its operands need not be read.
    bool fractionIsOther() const { return m_kind != French && m_kind != Spanish; }
    PluralCategory category(const PluralOperands &operands) const;

private:
    explicit PluralRule(Kind kind)
        : m_kind(kind)
    {
    }
    Kind m_kind = Unknown;
};

} // namespace Velmora
