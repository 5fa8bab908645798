// SPDX-License-Identifier: LGPL-2.1-or-later
#include "quantityinput.h"

#include <Velmora/converter.h>

using namespace Velmora;

namespace
{

// Characters that end a unit name being typed: spaces, digits and the
// number separators.
bool endsName(QChar c)
{
    // U+2212 is the typographic minus sign, which counts like the ASCII hyphen.
    return c.isSpace() || c.isDigit() || c == QLatin1Char('.') || c == QLatin1Char(',') || c == QLatin1Char('=')
        || c == QLatin1Char('+') || c == QLatin1Char('-') || c == QChar(0x2212);
}

} // namespace

QuantityInput::QuantityInput(QObject *parent)
    : QObject(parent)
{
}

void QuantityInput::setText(const QString &text)
{
    if (text == m_text)
        return;
    m_text = text;
    parse();
    // The result is already new when textChanged fires, so its handlers never see the reading of
    // the old text.
    Q_EMIT textChanged();
}

void QuantityInput::setLocale(const QLocale &locale)
{
    if (locale == m_locale)
        return;
    m_locale = locale;
    parse();
    Q_EMIT localeChanged();
}

void QuantityInput::setLocaleVariant(const QVariant &locale)
{
    // Qt.locale() in QML arrives as a QLocale and a name as a string; other values, undefined
    // included, go back to the default locale.
    if (locale.metaType() == QMetaType::fromType<QLocale>())
        setLocale(locale.value<QLocale>());
    else if (locale.metaType().id() == QMetaType::QString)
        setLocale(QLocale(locale.toString()));
    else
        setLocale(QLocale());
}

QString QuantityInput::suggestion() const
{
    const QList<UnitMatch> suggestions = m_result.result().suggestions();
    return suggestions.isEmpty() ? QString() : suggestions.first().name();
}

QString QuantityInput::correctedText() const
{
    const QString failed = m_result.failedText();
    const QString best = suggestion();
    if (failed.isEmpty() || best.isEmpty())
        return QString();
    // The last occurrence is replaced when the failed text appears more than once. With "5
    // kilomters", failed text "kilomters" and suggestion "kilometers", the result is "5
    // kilometers".
    const qsizetype at = m_text.lastIndexOf(failed);
    if (at < 0)
        return QString();
    QString corrected = m_text;
    return corrected.replace(at, failed.size(), best);
}

QString QuantityInput::completionPrefix() const
{
    qsizetype start = m_text.size();
    // Walks back from the end to the nearest character that ends a name: "12.5 kil" stops at the
    // space and gives "kil", while "12.5" gives an empty prefix.
    while (start > 0 && !endsName(m_text.at(start - 1)))
        --start;
    return m_text.mid(start);
}

QString QuantityInput::completed(const QString &name) const
{
    // For "12.5 kil" this keeps 8 - 3 = 5 characters, "12.5 ", and appends the name. An empty
    // prefix makes it a plain append.
    return m_text.left(m_text.size() - completionPrefix().size()) + name;
}

void QuantityInput::parse()
{
    m_result = QmlParseResult(Converter().parse(m_text, m_locale));
    ++m_parseCount;
    Q_EMIT resultChanged();
}
