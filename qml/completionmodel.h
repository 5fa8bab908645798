// SPDX-License-Identifier: LGPL-2.1-or-later
#pragma once

#include <QAbstractListModel>
#include <QList>
#include <QtQml/qqmlregistration.h>

#include <Velmora/parseresult.h>

/// The units whose names start with prefix, common units first: roles name
/// (the name that completes the prefix), unitId, symbol, description,
/// categoryName, kind and match.
class CompletionModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString prefix READ prefix WRITE setPrefix NOTIFY prefixChanged FINAL)
    Q_PROPERTY(int categoryId READ categoryId WRITE setCategoryId NOTIFY categoryIdChanged FINAL)
    Q_PROPERTY(int maximum READ maximum WRITE setMaximum NOTIFY maximumChanged FINAL)
    Q_PROPERTY(int count READ count NOTIFY countChanged FINAL)

public:
    enum Role {
        NameRole = Qt::UserRole + 1,
        UnitIdRole,
        SymbolRole,
        DescriptionRole,
        CategoryNameRole,
        KindRole,
        MatchRole,
    };
    Q_ENUM(Role)

    explicit CompletionModel(QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QHash<int, QByteArray> roleNames() const override;

    QString prefix() const { return m_prefix; }
    void setPrefix(const QString &prefix);
    /// Velmora.InvalidCategory (the default) completes across categories.
    int categoryId() const { return m_categoryId; }
    void setCategoryId(int categoryId);
    int maximum() const { return m_maximum; }
    void setMaximum(int maximum);
    int count() const { return int(m_matches.size()); }

    /// The completing name of @p row; empty outside the model.
    Q_INVOKABLE QString nameAt(int row) const;

Q_SIGNALS:
    void prefixChanged();
    void categoryIdChanged();
    void maximumChanged();
    void countChanged();

private:
    void reload();

    QString m_prefix;
    int m_categoryId = -1;
    int m_maximum = 8;
    QList<Velmora::UnitMatch> m_matches;
};
