// SPDX-License-Identifier: LGPL-2.1-or-later
#pragma once

#include <QDate>
#include <QObject>
#include <QString>

#include <Velmora/velmora_export.h>

class QNetworkReply;

namespace Velmora
{

/**
 * Announces the end of a currency rate download, and how it ended. Returned
 * by UnitCategory::syncConversionTable(); connect to finished() before
 * control returns to the event loop. The job deletes itself after
 * finished(); the caller never deletes it.
 *
 * The job lives in the thread that asked for the download; finished() is
 * delivered there. Every download ends: a transfer that takes longer than
 * LUMOVELMORA_RATES_TIMEOUT seconds (30 by default) is aborted and reported
 * as a NetworkError.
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

    /// Binds the job to @p reply, which it neither owns nor deletes. A job
    /// on a reply that the library did not start reports NetworkError when
    /// the reply fails and Updated otherwise.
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

Q_SIGNALS:
    /// Emitted once when the download has ended, successfully or not; the new
    /// rates, if any, are in place by then, and outcome() tells which.
    void finished();

private:
    void takeResult();

    QNetworkReply *m_reply;
    Outcome m_outcome = Pending;
    QString m_errorString;
    QDate m_ratesDate;
};

} // namespace Velmora
