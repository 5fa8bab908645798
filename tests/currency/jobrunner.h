// SPDX-License-Identifier: LGPL-2.1-or-later
#pragma once

// Runs a rate download to its end and keeps what its job told.
#include <QMetaEnum>
#include <QPointer>
#include <QTest>

#include <Velmora/unitcategory.h>
#include <Velmora/updatejob.h>

#include <chrono>

#include "currency/rateserver.h"

namespace
{

inline QString outcomeText(int outcome)
{
    return QString::fromLatin1(QMetaEnum::fromType<Velmora::UpdateJob::Outcome>().valueToKey(outcome));
}

struct JobRecord {
    int finished = 0;
    int outcome = -1;
    QString error;
    QDate date;
    QList<QPair<qint64, qint64>> progress;
};

// Watches @p job until it is gone; false when it did not go in time.
inline bool waitForJob(Velmora::UpdateJob *job, JobRecord *record)
{
    QPointer<Velmora::UpdateJob> guard(job);
    QObject::connect(job, &Velmora::UpdateJob::progress, job,
                     [record](qint64 received, qint64 total) { record->progress.append({received, total}); });
    QObject::connect(job, &Velmora::UpdateJob::finished, job, [record, guard] {
        ++record->finished;
        record->outcome = guard->outcome();
        record->error = guard->errorString();
        record->date = guard->ratesDate();
    });
    // Gone only after finished(); a second finished() would come before that.
    return QTest::qWaitFor([&guard] { return guard.isNull(); }, waitLimit);
}

} // namespace
