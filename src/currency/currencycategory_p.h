#pragma once

#include <QExplicitlySharedDataPointer>
#include <QMetaObject>
#include <QPointer>

#include <chrono>

#include "unitcategory_p.h"

class QNetworkReply;

namespace Velmora
{

class CurrencyCategoryPrivate : public UnitCategoryPrivate
{
public:
    CurrencyCategoryPrivate(CategoryId id, const QString &name, const QString &description);
    ~CurrencyCategoryPrivate() override;

    /// Reads the rate table file first while no table has been read yet.
    Value convert(const Value &value, const Unit &toUnit) const override;
    bool hasOnlineConversionTable() const override { return true; }
    UpdateJob *syncConversionTable(std::chrono::seconds updateSkipPeriod) override;

    /// Runs when the download in flight ends, before any job's finished().
    void handleReply(QNetworkReply *reply);

    // The download in flight, not owned. A guarded pointer, because the
    // manager may delete its replies at exit before this category goes.
    QPointer<QNetworkReply> m_pendingReply;
    QMetaObject::Connection m_replyConnection;
    // Set by the lazy read in the const convert().
    mutable bool m_ratesLoaded = false;
};

/// Builds a currency category as makeCurrencyCategory() does, for callers
/// that need its private data (the rate reader's tests and fuzzer).
QExplicitlySharedDataPointer<CurrencyCategoryPrivate> buildCurrencyCategory();

} // namespace Velmora
