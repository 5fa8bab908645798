// SPDX-License-Identifier: LGPL-2.1-or-later
#pragma once

// Runs a rate download to its end and keeps what its job told.
#include <QEventLoop>
#include <QMetaEnum>
#include <QPointer>
#include <QProcess>
#include <QTest>
#include <QTimer>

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

// Runs the event loop until @p object is destroyed or the wait limit has
// passed; false in the second case. Not QTest::qWaitFor, whose 10 ms naps
// between turns of the loop would stretch every exchange with the server.
inline bool waitUntilGone(QObject *object)
{
    QPointer<QObject> guard(object);
    if (!guard)
        return true;
    QEventLoop loop;
    QObject::connect(object, &QObject::destroyed, &loop, &QEventLoop::quit);
    QTimer::singleShot(waitLimit, &loop, &QEventLoop::quit);
    loop.exec();
    return guard.isNull();
}

// Runs the event loop until @p process has ended or the wait limit has
// passed; false in the second case.
inline bool waitUntilEnded(QProcess &process)
{
    if (process.state() == QProcess::NotRunning)
        return true;
    QEventLoop loop;
    QObject::connect(&process, &QProcess::finished, &loop, &QEventLoop::quit);
    QObject::connect(&process, &QProcess::errorOccurred, &loop, &QEventLoop::quit);
    QTimer::singleShot(waitLimit, &loop, &QEventLoop::quit);
    loop.exec();
    return process.state() == QProcess::NotRunning;
}

// Watches @p job until it is gone; false when it did not go in time.
inline bool waitForJob(Velmora::UpdateJob *job, JobRecord *record)
{
    QPointer<Velmora::UpdateJob> guard(job);
    QObject::connect(job, &Velmora::UpdateJob::progress, job, [record](qint64 received, qint64 total) {
        record->progress.append({received, total});
    });
    QObject::connect(job, &Velmora::UpdateJob::finished, job, [record, guard] {
        ++record->finished;
        record->outcome = guard->outcome();
        record->error = guard->errorString();
        record->date = guard->ratesDate();
    });
    // Gone only after finished(); a second finished() would come before that.
    return waitUntilGone(job);
}

} // namespace
