#pragma once

#include <QObject>

#include <Velmora/velmora_export.h>

class QNetworkReply;

namespace Velmora
{

/**
 * Announces the end of a currency rate download. Returned by
 * UnitCategory::syncConversionTable(); connect to finished() before control
 * returns to the event loop. The job deletes itself after finished(); the
 * caller never deletes it.
 */
class VELMORA_EXPORT UpdateJob : public QObject
{
    Q_OBJECT

public:
    /// Binds the job to @p reply, which it neither owns nor deletes.
    explicit UpdateJob(QNetworkReply *reply);
    ~UpdateJob() override;

Q_SIGNALS:
    /// Emitted once when the download has ended, successfully or not; the new
    /// rates, if any, are in place by then.
    void finished();

private:
    [[maybe_unused]] QNetworkReply *m_reply;
};

} // namespace Velmora
