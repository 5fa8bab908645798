// SPDX-License-Identifier: LGPL-2.1-or-later
#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

#include <Velmora/parseresult.h>

#include "qmlcategory.h"
#include "qmlunit.h"

/// A unit that a typed text may mean, in QML: `match`. Its kind is one of
/// Converter.ExactMatch ... Converter.PrefixMatch.
class QmlMatch
{
    // Passed to QML by value like the other gadgets here: the match is copied in once, and each
    // property is answered from that copy.
    Q_GADGET
    QML_VALUE_TYPE(match)
    Q_PROPERTY(bool valid READ isValid FINAL)
    Q_PROPERTY(QmlUnit unit READ unit FINAL)
    Q_PROPERTY(QmlCategory category READ category FINAL)
    Q_PROPERTY(QString name READ name FINAL)
    Q_PROPERTY(int kind READ kind FINAL)
    Q_PROPERTY(int distance READ distance FINAL)

public:
    QmlMatch() = default;
    explicit QmlMatch(const Velmora::UnitMatch &match)
        : m_match(match)
    {
    }

    bool isValid() const { return !m_match.isNull(); }
    QmlUnit unit() const { return QmlUnit(m_match.unit()); }
    // The library's unit and category are wrapped anew on each read, so QML sees the same types as
    // from Converter.
    QmlCategory category() const { return QmlCategory(m_match.category()); }
    QString name() const { return m_match.name(); }
    // A plain number that compares directly with Converter.MatchKind, whose values are taken from
    // the library's enumeration.
    int kind() const { return m_match.kind(); }
    int distance() const { return m_match.distance(); }

    bool operator==(const QmlMatch &other) const { return m_match == other.m_match; }
    bool operator!=(const QmlMatch &other) const { return m_match != other.m_match; }

    // Shared by QmlConverter and QmlParseResult, so matches and suggestions reach QML in the same
    // form.
    static QVariantList toList(const QList<Velmora::UnitMatch> &matches);

private:
    Velmora::UnitMatch m_match;
};
