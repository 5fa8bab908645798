// SPDX-License-Identifier: LGPL-2.1-or-later
#include "qmlparseresult.h"

#include "qmlmatch.h"

// Hands the library's suggestions to QML as a list of matches and defines when two results are
// equal.
QVariantList QmlParseResult::suggestions() const
{
    return QmlMatch::toList(m_result.suggestions());
}

bool QmlParseResult::operator==(const QmlParseResult &other) const
{
    // Suggestions are not compared, so results that differ only there count as equal.
    return m_result.error() == other.m_result.error() && m_result.failedText() == other.m_result.failedText()
        && m_result.value() == other.m_result.value() && m_result.targetUnit() == other.m_result.targetUnit();
}
