// SPDX-License-Identifier: LGPL-2.1-or-later
#pragma once

#include <QDate>
#include <QDateTime>
#include <QObject>

#include <Velmora/velmora_export.h>

namespace Velmora
{

/// The state of the currency rate table. The functions may be called from
/// any thread; they only look at the table file, except lastSyncResult().
class VELMORA_EXPORT Currency
{
    Q_GADGET

public:
    Currency() = delete;

    /// What the last UnitCategory::syncConversionTable() call on the
    /// currency category did.
    enum SyncResult {
        DownloadStarted, ///< it returned a job (also when it joined a download in flight)
        TableFresh, ///< the table is younger than the period asked for
        DownloadsSwitchedOff, ///< LUMOVELMORA_NO_DOWNLOAD is set
        NoApplication, ///< there is no QCoreApplication to run the download
        HostOffline, ///< no network interface but loopback is up
        NotHttps, ///< LUMOVELMORA_RATES_URL is set to something other than an https URL
        NetworkUnavailable, ///< the library's network module could not be loaded
        NotSynced, ///< no call has been made in this thread yet
    };
    Q_ENUM(SyncResult)

    /// When the rate table was last downloaded: the modification time of the
    /// table file, or an invalid date when there is none yet.
    static QDateTime lastConversionTableUpdate();

    /// The day the cached rates are for, as the bank dated them (for "rates
    /// of 21 December 2026"); an invalid date when there is no table, or it
    /// is not a well-formed rate table, or it names no date.
    static QDate conversionTableDate();

    /// True when a rate table with at least one rate is in place and can be
    /// read: false when there is none, or it is no regular file, cannot be
    /// read or is not a well-formed rate table.
    static bool hasUsableConversionTable();

    /// Why the last syncConversionTable() call on the currency category in
    /// the calling thread returned what it did; a null job comes with one of
    /// the reasons other than DownloadStarted.
    static SyncResult lastSyncResult();
};

} // namespace Velmora
