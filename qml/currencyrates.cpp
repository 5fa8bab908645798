// SPDX-License-Identifier: LGPL-2.1-or-later
#include "currencyrates.h"

#include <QCoreApplication>
#include <QQmlEngine>
#include <QUrl>

#include <Velmora/converter.h>
#include <Velmora/currency.h>
#include <Velmora/unitcategory.h>

#include <chrono>

using namespace Velmora;

CurrencyRates::CurrencyRates(QObject *parent)
    : QObject(parent)
{
}

CurrencyRates *CurrencyRates::instance()
{
    // Deleted with the application object, which outlives the engines.
    static QPointer<CurrencyRates> rates;
    if (!rates) {
        rates = new CurrencyRates;
        if (QCoreApplication *application = QCoreApplication::instance()) {
            rates->moveToThread(application->thread());
            rates->setParent(application);
        }
    }
    return rates;
}

CurrencyRates *CurrencyRates::create(QQmlEngine *, QJSEngine *)
{
    CurrencyRates *rates = instance();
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
        setStatus(NotStarted, reasonForNoJob(skipSeconds), QString());
        return;
    }
    m_job = job;
    connect(job, &UpdateJob::finished, this, [this, job] { finish(job); });
    setStatus(Running, NoReason, QString());
}

void CurrencyRates::finish(UpdateJob *job)
{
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
    if (status == m_status && reason == m_reason && errorString == m_errorString)
        return;
    m_status = status;
    m_reason = reason;
    m_errorString = errorString;
    Q_EMIT statusChanged();
}

// The library tells only that it started nothing; the reason is found from
// the same conditions it checks, in the same order.
CurrencyRates::NotStartedReason CurrencyRates::reasonForNoJob(int skipSeconds) const
{
    const QDateTime last = Currency::lastConversionTableUpdate();
    if (last.isValid()) {
        const qint64 age = last.secsTo(QDateTime::currentDateTime());
        if (age >= 0 && age <= skipSeconds)
            return RatesCurrent;
    }
    if (!QCoreApplication::instance())
        return NoEventLoop;
    if (qEnvironmentVariableIsSet("LUMOVELMORA_NO_DOWNLOAD"))
        return DownloadsSwitchedOff;
    const QString custom = qEnvironmentVariable("LUMOVELMORA_RATES_URL");
    if (!custom.isEmpty()) {
        const QUrl url(custom, QUrl::TolerantMode);
        if (!url.isValid() || url.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) != 0
            || url.host().isEmpty())
            return InvalidAddress;
    }
    return Offline;
}
