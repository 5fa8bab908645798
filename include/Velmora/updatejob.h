// SPDX-License-Identifier: LGPL-2.1-or-later
#pragma once

#include <QDate>
#include <QObject>
#include <QScopedPointer>
#include <QString>

#include <Velmora/velmora_export.h>

QT_FORWARD_DECLARE_CLASS(QNetworkReply)

namespace Velmora
{

class UpdateJobPrivate;

/**
 * Announces the end of a currency rate download, and how it ended. Returned
 * by UnitCategory::syncConversionTable(); connect to finished() before
 * control returns to the event loop. The job deletes itself after
 * finished(); the caller never deletes it.
 *
 * The job lives in the thread that asked for the download; finished() and
 * progress() are delivered there. Every download ends: a transfer that takes
 * longer than LUMOVELMORA_RATES_TIMEOUT seconds (30 by default) is aborted
 * and reported as a NetworkError.
 *
 * When syncConversionTable() returns no job, Currency::lastSyncResult()
 * tells why.
 *
 * For tests only: with LUMOVELMORA_TEST_LOOPBACK set, a download from a
 * loopback address (LUMOVELMORA_RATES_URL) starts on a host where no
 * interface but loopback is up; other addresses are unaffected.
 */
class VELMORA_EXPORT UpdateJob : public QObject
{
    Q_OBJECT

public:
    /// How a download ended.
    enum Outcome {
        Pending, ///< not finished yet
        Updated, ///< new rates are saved and in use
        NetworkError, ///< the transfer failed, timed out, was too large, or the server answered with an error
        DocumentRefused, ///< the document is not a rate table with at least one known currency
        SaveFailed, ///< the rate table file could not be replaced
    };
    Q_ENUM(Outcome)

    /**
     * Binds a job to @p reply, a download the application started itself,
     * which the job neither owns nor deletes nor reads: the job reports its
     * end and progress like any other, NetworkError when the reply fails and
     * Updated otherwise, and leaves the rate table alone. Public on purpose,
     * for applications that fetch the document their own way; abort()
     * aborts @p reply.
     */
    explicit UpdateJob(QNetworkReply *reply);
    ~UpdateJob() override;

    /// How the download ended; Pending until finished() is emitted. On any
    /// outcome but Updated the previous table and rates stay as they were.
    Outcome outcome() const;

    /// A sentence in English that says what went wrong, for logs and
    /// messages; empty while Pending and on Updated. Never holds the user
    /// name, password or query of the download's address.
    QString errorString() const;

    /// The day the downloaded rates are for, as the bank dated them; invalid
    /// unless the outcome is Updated (and the document names a day).
    QDate ratesDate() const;

public Q_SLOTS:
    /// Ends the download unless it has ended: finished() follows with the
    /// outcome NetworkError and the error "the download was aborted", for
    /// this job and every other job on the same download, and the table and
    /// rates stay as they were. May be called from any thread.
    void abort();

Q_SIGNALS:
    /// Emitted once when the download has ended, successfully or not; the new
    /// rates, if any, are in place by then, and outcome() tells which.
    void finished();

    /// Bytes of the document received so far, and its size, or -1 while the
    /// server has not said it.
    void progress(qint64 received, qint64 total);

private:
    explicit UpdateJob(UpdateJobPrivate *d);
    friend class CurrencyCategoryPrivate;

    Q_DISABLE_COPY(UpdateJob)
    QScopedPointer<UpdateJobPrivate> d;
};

} // namespace Velmora
