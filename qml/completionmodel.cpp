// SPDX-License-Identifier: LGPL-2.1-or-later
#include "completionmodel.h"

#include <Velmora/converter.h>

#include "qmlmatch.h"

using namespace Velmora;

// Keeps a flat list of unit matches for a typed prefix and serves it to views. Each setter stores
// its new value, refills the list through reload() and only then emits its own signal, so a
// handler that reads the rows already sees the new matches. The list is replaced whole inside a
// model reset, so views keep no selection or persistent index across a refill.
CompletionModel::CompletionModel(QObject *parent)
    : QAbstractListModel(parent)
{
}

int CompletionModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : count();
}

QVariant CompletionModel::data(const QModelIndex &index, int role) const
{
    // This also refuses an index of another model or a row past the end, which keeps the at()
    // below within the list.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return QVariant();
    const UnitMatch &match = m_matches.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
    case NameRole:
        return match.name();
    case UnitIdRole:
        return int(match.unit().id());
    case SymbolRole:
        return match.unit().symbol();
    case DescriptionRole:
        return match.unit().description();
    case CategoryNameRole:
        return match.category().name();
    case KindRole:
        return int(match.kind());
    case MatchRole:
        return QVariant::fromValue(QmlMatch(match));
    }
    return QVariant();
}

QHash<int, QByteArray> CompletionModel::roleNames() const
{
    return {{NameRole, "name"},
            {UnitIdRole, "unitId"},
            {SymbolRole, "symbol"},
            {DescriptionRole, "description"},
            {CategoryNameRole, "categoryName"},
            {KindRole, "kind"},
            {MatchRole, "match"}};
}

void CompletionModel::setPrefix(const QString &prefix)
{
    if (prefix == m_prefix)
        return;
    m_prefix = prefix;
    reload();
    Q_EMIT prefixChanged();
}

void CompletionModel::setCategoryId(int categoryId)
{
    if (categoryId == m_categoryId)
        return;
    m_categoryId = categoryId;
    reload();
    Q_EMIT categoryIdChanged();
}

void CompletionModel::setMaximum(int maximum)
{
    // Clamped before the comparison, so going from 0 to -3 changes nothing and emits nothing.
    maximum = qMax(0, maximum);
    if (maximum == m_maximum)
        return;
    m_maximum = maximum;
    reload();
    Q_EMIT maximumChanged();
}

QString CompletionModel::nameAt(int row) const
{
    return row >= 0 && row < count() ? m_matches.at(row).name() : QString();
}

void CompletionModel::reload()
{
    // Taken before the refill: going from 8 matches to 8 others resets the rows but emits no
    // countChanged.
    const int before = count();
    beginResetModel();
    m_matches = m_prefix.isEmpty() || m_maximum == 0
        ? QList<UnitMatch>()
        : Converter().completeUnits(m_prefix, CategoryId(m_categoryId), m_maximum);
    endResetModel();
    if (count() != before)
        Q_EMIT countChanged();
}
