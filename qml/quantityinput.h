// SPDX-License-Identifier: LGPL-2.1-or-later
#pragma once

#include <QLocale>
#include <QObject>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include "qmlparseresult.h"
#include "qmlquantity.h"

/**
 * The reading of an input field: set text as the person types and read
 * result, valid and error. Each edit is read once, when the text or locale
 * changes; the properties only hand out that one result.
 */
class QuantityInput : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY textChanged FINAL)
    // A Qt.locale() or a locale name; the default locale until set.
    Q_PROPERTY(QVariant locale READ localeVariant WRITE setLocaleVariant NOTIFY localeChanged FINAL)
    Q_PROPERTY(QmlParseResult result READ result NOTIFY resultChanged FINAL)
    Q_PROPERTY(bool valid READ isValid NOTIFY resultChanged FINAL)
    Q_PROPERTY(int error READ error NOTIFY resultChanged FINAL)
    Q_PROPERTY(QString errorString READ errorString NOTIFY resultChanged FINAL)
    Q_PROPERTY(QmlQuantity quantity READ quantity NOTIFY resultChanged FINAL)
    Q_PROPERTY(QmlQuantity converted READ converted NOTIFY resultChanged FINAL)
    Q_PROPERTY(bool hasTarget READ hasTarget NOTIFY resultChanged FINAL)
    Q_PROPERTY(QString suggestion READ suggestion NOTIFY resultChanged FINAL)
    Q_PROPERTY(QString correctedText READ correctedText NOTIFY resultChanged FINAL)
    Q_PROPERTY(QString completionPrefix READ completionPrefix NOTIFY textChanged FINAL)
    Q_PROPERTY(int parseCount READ parseCount NOTIFY resultChanged FINAL)

public:
    explicit QuantityInput(QObject *parent = nullptr);

    QString text() const { return m_text; }
    void setText(const QString &text);
    QLocale locale() const { return m_locale; }
    void setLocale(const QLocale &locale);
    QVariant localeVariant() const { return QVariant::fromValue(m_locale); }
    void setLocaleVariant(const QVariant &locale);

    QmlParseResult result() const { return m_result; }
    bool isValid() const { return m_result.isValid(); }
    int error() const { return m_result.error(); }
    QString errorString() const { return m_result.errorString(); }
    QmlQuantity quantity() const { return m_result.quantity(); }
    QmlQuantity converted() const { return m_result.converted(); }
    bool hasTarget() const { return m_result.hasTarget(); }
    /// The name of the unit most likely meant by an unknown or ambiguous
    /// unit; empty otherwise.
    QString suggestion() const;
    /// The text with the failed unit replaced by suggestion; empty without one.
    QString correctedText() const;
    /// The unit name being typed at the end of the text; empty after a
    /// space or a number.
    QString completionPrefix() const;
    /// How many times a text has been read, for those who check that each
    /// edit is read once.
    int parseCount() const { return m_parseCount; }

    /// The text with completionPrefix replaced by @p name.
    Q_INVOKABLE QString completed(const QString &name) const;

Q_SIGNALS:
    void textChanged();
    void localeChanged();
    void resultChanged();

private:
    void parse();

    QString m_text;
    QLocale m_locale;
    QmlParseResult m_result;
    int m_parseCount = 0;
};
