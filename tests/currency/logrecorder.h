// SPDX-License-Identifier: LGPL-2.1-or-later
#pragma once

#include <QList>
#include <QLoggingCategory>
#include <QString>
#include <QtGlobal>

#include <mutex>

// Records what the library logs while it lives; other messages go on to the
// handler that was installed before.
class LogRecorder
{
public:
    struct Entry {
        QtMsgType type;
        QString text;
    };

    LogRecorder()
    {
        current() = this;
        m_previous = qInstallMessageHandler(&LogRecorder::handle);
    }
    ~LogRecorder()
    {
        qInstallMessageHandler(m_previous);
        current() = nullptr;
    }
    LogRecorder(const LogRecorder &) = delete;
    LogRecorder &operator=(const LogRecorder &) = delete;

    const QList<Entry> &entries() const { return m_entries; }

    /// How many messages of @p type start with @p prefix.
    int count(QtMsgType type, const QString &prefix) const
    {
        int n = 0;
        for (const Entry &entry : m_entries)
            n += entry.type == type && entry.text.startsWith(prefix);
        return n;
    }

    QString dump() const
    {
        QString text;
        for (const Entry &entry : m_entries)
            text += QString::number(entry.type) + QLatin1Char(' ') + entry.text + QLatin1Char('\n');
        return text;
    }

    /// Debug messages of the library are off by default.
    static void enableDebug() { QLoggingCategory::setFilterRules(QStringLiteral("lumo.velmora.debug=true")); }

private:
    static LogRecorder *&current()
    {
        static LogRecorder *recorder = nullptr;
        return recorder;
    }

    static void handle(QtMsgType type, const QMessageLogContext &context, const QString &message)
    {
        LogRecorder *recorder = current();
        if (recorder && context.category && qstrcmp(context.category, "lumo.velmora") == 0) {
            // The library may log from any thread.
            const std::lock_guard<std::mutex> lock(recorder->m_mutex);
            recorder->m_entries.append({type, message});
            return;
        }
        if (recorder && recorder->m_previous)
            recorder->m_previous(type, context, message);
    }

    QtMessageHandler m_previous = nullptr;
    std::mutex m_mutex;
    QList<Entry> m_entries;
};
