// SPDX-License-Identifier: LGPL-2.1-or-later
#pragma once

#include <QDate>
#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

#include <Velmora/updatejob.h>

QT_FORWARD_DECLARE_CLASS(QQmlEngine)
QT_FORWARD_DECLARE_CLASS(QJSEngine)

/**
 * The currency rates, as the singleton `CurrencyRates`: one object per
 * process, whatever the number of engines, since a refresh is asked for from
 * one thread. Lives in the thread that first used it.
 */
class CurrencyRates : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(Status status READ status NOTIFY statusChanged FINAL)
    Q_PROPERTY(NotStartedReason notStartedReason READ notStartedReason NOTIFY statusChanged FINAL)
    Q_PROPERTY(bool running READ isRunning NOTIFY statusChanged FINAL)
    Q_PROPERTY(QString errorString READ errorString NOTIFY statusChanged FINAL)
    // The day as a date at local midnight: QML has dates with times only.
    Q_PROPERTY(QDateTime ratesDate READ ratesDateTime NOTIFY ratesChanged FINAL)
    Q_PROPERTY(QDateTime lastUpdate READ lastUpdate NOTIFY ratesChanged FINAL)

public:
    enum Status {
        Idle, ///< no refresh asked for yet
        Running, ///< a download is under way
        Updated, ///< the last refresh brought new rates
        NotStarted, ///< the last refresh started no download; see notStartedReason
        NetworkError, ///< the transfer failed
        DocumentRefused, ///< the server's answer was no rate table
        SaveFailed, ///< the new table could not be saved
    };
    Q_ENUM(Status)

    enum NotStartedReason {
        NoReason, ///< a download was started, or none was asked for
        RatesCurrent, ///< the rates are younger than the period asked for
        DownloadsSwitchedOff, ///< LUMOVELMORA_NO_DOWNLOAD is set
        InvalidAddress, ///< LUMOVELMORA_RATES_URL is not an https address
        Offline, ///< no network interface but loopback is up
        NoEventLoop, ///< there is no application object
        NetworkUnavailable, ///< the library's network module could not be loaded
    };
    Q_ENUM(NotStartedReason)

    /// The process's one object.
    static CurrencyRates *instance();
    /// What the QML engines are given: instance().
    static CurrencyRates *create(QQmlEngine *engine, QJSEngine *scriptEngine);

    Status status() const { return m_status; }
    NotStartedReason notStartedReason() const { return m_reason; }
    bool isRunning() const { return m_status == Running; }
    /// Why the last refresh failed, in English; empty unless it failed.
    QString errorString() const { return m_errorString; }
    /// The day the rates in use are for; invalid without rates.
    QDate ratesDate() const;
    QDateTime ratesDateTime() const { return ratesDate().startOfDay(); }
    /// When the rates were downloaded; invalid without rates.
    QDateTime lastUpdate() const;

    /// Asks for new rates unless those in use are younger than
    /// @p skipSeconds (0: always ask). Does nothing while a refresh runs.
    Q_INVOKABLE void refresh(int skipSeconds = 0);

Q_SIGNALS:
    void statusChanged();
    /// New rates are in use.
    void ratesChanged();

private:
    explicit CurrencyRates(QObject *parent = nullptr);
    void finish(Velmora::UpdateJob *job);
    void setStatus(Status status, NotStartedReason reason, const QString &errorString);
    static NotStartedReason reasonForNoJob();

    Status m_status = Idle;
    NotStartedReason m_reason = NoReason;
    QString m_errorString;
    QPointer<Velmora::UpdateJob> m_job;
};
