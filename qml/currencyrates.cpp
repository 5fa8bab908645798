// SPDX-License-Identifier: LGPL-2.1-or-later
#include "currencyrates.h"

#include <QCoreApplication>
#include <QQmlEngine>

#include <Velmora/converter.h>
#include <Velmora/currency.h>
#include <Velmora/unitcategory.h>

#include <chrono>

using namespace Velmora;

// Runs one refresh of the currency rates at a time and turns its outcome into a status that QML
// can watch. refresh() asks the library for a job: without one the reason is recorded at once,
// otherwise finish() takes over when the job ends. Status, reason and error text change only
// together, in setStatus(), under one signal. ratesChanged follows a successful update, when the
// status already says so.
CurrencyRates::CurrencyRates(QObject *parent)
    : QObject(parent)
{
}

CurrencyRates *CurrencyRates::instance()
{
    // Deleted with the application object, which outlives the engines.
    static QPointer<CurrencyRates> rates;
    // The QPointer turns null when the application object deletes its child, so a later call makes
    // a new object.
    if (!rates) {
        rates = new CurrencyRates;
        if (QCoreApplication *application = QCoreApplication::instance()) {
            // The move comes first: an object with a parent cannot change threads, and a child has
            // to live in its parent's thread.
            rates->moveToThread(application->thread());
            rates->setParent(application);
        }
    }
    return rates;
}

CurrencyRates *CurrencyRates::create(QQmlEngine *, QJSEngine *)
{
    CurrencyRates *rates = instance();
    // One object serves all engines, so none of them may delete it through garbage collection.
    QJSEngine::setObjectOwnership(rates, QJSEngine::CppOwnership);
    return rates;
}

QDate CurrencyRates::ratesDate() const
{
    return Currency::conversionTableDate();
}

QDateTime CurrencyRates::lastUpdate() const
{
    return Currency::lastConversionTableUpdate();
}

void CurrencyRates::refresh(int skipSeconds)
{
    if (m_job)
        return;
    skipSeconds = qMax(0, skipSeconds);
    const UnitCategory currency = Converter().category(CurrencyCategory);
    UpdateJob *job = currency.syncConversionTable(std::chrono::seconds(skipSeconds));
    if (!job) {
        // The reason is read straight after the call that gave no job, since another sync on this
        // thread would replace it.
        setStatus(NotStarted, reasonForNoJob(), QString());
        return;
    }
    m_job = job;
    connect(job, &UpdateJob::finished, this, [this, job] { finish(job); });
    setStatus(Running, NoReason, QString());
}

void CurrencyRates::finish(UpdateJob *job)
{
    // Cleared before any signal goes out, so a handler of statusChanged can call refresh() again
    // at once.
    m_job = nullptr;
    switch (job->outcome()) {
    case UpdateJob::Updated:
        setStatus(Updated, NoReason, QString());
        Q_EMIT ratesChanged();
        return;
    case UpdateJob::DocumentRefused:
        setStatus(DocumentRefused, NoReason, job->errorString());
        return;
    case UpdateJob::SaveFailed:
        setStatus(SaveFailed, NoReason, job->errorString());
        return;
    case UpdateJob::Pending:
    case UpdateJob::NetworkError:
        setStatus(NetworkError, NoReason, job->errorString());
        return;
    }
}

void CurrencyRates::setStatus(Status status, NotStartedReason reason, const QString &errorString)
{
    // Two refreshes in a row that start nothing for the same reason emit the signal once.
    if (status == m_status && reason == m_reason && errorString == m_errorString)
        return;
    m_status = status;
    m_reason = reason;
    m_errorString = errorString;
    Q_EMIT statusChanged();
}

// Why the library's last call on this thread started nothing, as it says.
CurrencyRates::NotStartedReason CurrencyRates::reasonForNoJob()
{
    switch (Currency::lastSyncResult()) {
    case Currency::TableFresh:
        return RatesCurrent;
    case Currency::DownloadsSwitchedOff:
        return DownloadsSwitchedOff;
    case Currency::NoApplication:
        return NoEventLoop;
    case Currency::HostOffline:
        return Offline;
    case Currency::NotHttps:
        return InvalidAddress;
    case Currency::NetworkUnavailable:
        return NetworkUnavailable;
    case Currency::DownloadStarted:
    case Currency::NotSynced:
        break;
    }
    return NoReason;
}
