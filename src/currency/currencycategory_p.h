// SPDX-License-Identifier: LGPL-2.1-or-later
#pragma once

#include <QExplicitlySharedDataPointer>
#include <QMetaObject>
#include <QPointer>

#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>

#include "download_p.h"
#include "networkbackend_p.h"
#include "ratetable_p.h"
#include "unitcategory_p.h"

namespace Velmora
{

class CurrencyCategoryPrivate : public UnitCategoryPrivate
{
public:
    CurrencyCategoryPrivate(CategoryId id, const QString &name, const QString &description);
    ~CurrencyCategoryPrivate() override;

    /// Reads the rate table file first while no table has been read yet.
    /// Safe from any thread.
    Value convert(const Value &value, const Unit &toUnit) const override;
    bool hasOnlineConversionTable() const override { return true; }
    UpdateJob *syncConversionTable(std::chrono::seconds updateSkipPeriod) override;

    /// Sends the request; the download is in flight until it finishes.
    void startDownload(const NetworkBackend &backend, const QUrl &url);
    /// Runs when the download in flight ends, before any job's finished().
    void finishDownload(Download *download, const TransferEnd &end);
    /// Checks, saves and reads a finished transfer's document.
    DownloadResult resultOf(const TransferEnd &end);

    /// Reads the table file unless one was read already, or the file is the
    /// one that failed last time. One thread at a time reads; the others wait.
    void loadTable() const;
    /// Reads the table file just saved, whatever was read before.
    bool reloadTable();
    /// Reads @p path and records the outcome; called with m_readMutex held.
    bool readTableLocked(const QString &path) const;

    // The download in flight, not owned. A guarded pointer, because the
    // manager may delete its transfers at exit before this category goes.
    // Used only by the thread that syncs.
    QPointer<Download> m_pendingDownload;
    // Expires with the category, so that a transfer ending after it at exit
    // does not reach it.
    const std::shared_ptr<const bool> m_alive = std::make_shared<const bool>(true);

    // Set by the lazy read in the const convert() and by each refresh. Its
    // store releases the factors the read set; conversions load it with
    // acquire, which is a plain load on x86-64.
    mutable std::atomic<bool> m_ratesLoaded{false};
    // Guards the reads of the file and what is below.
    mutable std::mutex m_readMutex;
    // The file looked at by the last read that failed, so that an unchanged
    // broken or missing table is neither read nor reported again.
    mutable QString m_failedPath;
    mutable FileStamp m_failedStamp;
    mutable bool m_haveFailed = false;
};

/// Builds a currency category as makeCurrencyCategory() does, for callers
/// that need its private data (the rate reader's tests and fuzzer).
QExplicitlySharedDataPointer<CurrencyCategoryPrivate> buildCurrencyCategory();

} // namespace Velmora
