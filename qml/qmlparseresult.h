// SPDX-License-Identifier: LGPL-2.1-or-later
#pragma once

#include <QObject>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <Velmora/parseresult.h>

#include "qmlquantity.h"
#include "qmlunit.h"

/// What Converter.parse() made of a text, in QML: `parseResult`. Its error
/// is one of Converter.NoError ... Converter.TooManyAmounts.
class QmlParseResult
{
    // The whole library result is kept by value, and each property is worked out from it on
    // demand, so a result held in QML does not depend on the converter that made it.
    Q_GADGET
    QML_VALUE_TYPE(parseResult)
    Q_PROPERTY(bool valid READ isValid FINAL)
    Q_PROPERTY(int error READ error FINAL)
    Q_PROPERTY(QString errorString READ errorString FINAL)
    Q_PROPERTY(QString failedText READ failedText FINAL)
    Q_PROPERTY(QmlQuantity quantity READ quantity FINAL)
    Q_PROPERTY(bool hasTarget READ hasTarget FINAL)
    Q_PROPERTY(QmlUnit targetUnit READ targetUnit FINAL)
    Q_PROPERTY(QmlQuantity converted READ converted FINAL)
    Q_PROPERTY(QVariantList suggestions READ suggestions FINAL)

public:
    QmlParseResult() = default;
    explicit QmlParseResult(const Velmora::ParseResult &result)
        : m_result(result)
    {
    }

    bool isValid() const { return m_result.isValid(); }
    // Returned as a number; Converter.ParseError takes its values from the same library
    // enumeration, so the two compare directly.
    int error() const { return m_result.error(); }
    QString errorString() const { return m_result.errorString(); }
    QString failedText() const { return m_result.failedText(); }
    QmlQuantity quantity() const { return QmlQuantity(m_result.value()); }
    bool hasTarget() const { return m_result.hasTarget(); }
    QmlUnit targetUnit() const { return QmlUnit(m_result.targetUnit()); }
    // Asks the library for the converted value on each read; nothing is cached here.
    QmlQuantity converted() const { return QmlQuantity(m_result.convertedValue()); }
    // Defined in the source file, which keeps the match type out of this header.
    QVariantList suggestions() const;

    const Velmora::ParseResult &result() const { return m_result; }
    bool operator==(const QmlParseResult &other) const;
    // Derived from the equality above, so a field added to that comparison counts here too.
    bool operator!=(const QmlParseResult &other) const { return !(*this == other); }

private:
    Velmora::ParseResult m_result;
};
