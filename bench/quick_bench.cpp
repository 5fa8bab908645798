// SPDX-License-Identifier: LGPL-2.1-or-later
// The converter window's costs, measured from inside a process that starts
// it the way velmora-converter does:
//   quick_bench first-frame converter|baseline   prints the monotonic clock
//       (ns) at the first frame, for bench/run-quick to subtract its own
//       clock before the start;
//   quick_bench keys N   prints N lines "frame handled" (ns): each key typed
//       into the amount field until the frame that shows the result, and
//       until the key's handling (reading, bindings) returned.
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QUrl>

#include <chrono>
#include <cstdio>

#include "converterstartup.h"

namespace
{

long long monotonicNow()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

QQuickWindow *load(QQmlApplicationEngine &engine, bool baseline)
{
    if (!baseline)
        return ConverterStartup::loadWindow(engine);
    engine.load(QUrl::fromLocalFile(QStringLiteral(VELMORA_BENCH_BASELINE_QML)));
    return engine.rootObjects().isEmpty() ? nullptr : qobject_cast<QQuickWindow *>(engine.rootObjects().first());
}

int firstFrame(QGuiApplication &application, bool baseline)
{
    QQmlApplicationEngine engine;
    QQuickWindow *window = load(engine, baseline);
    if (!window)
        return 1;
    QObject::connect(
        window, &QQuickWindow::frameSwapped, &application,
        [&application] {
            std::printf("%lld\n", monotonicNow());
            application.quit();
        },
        Qt::QueuedConnection);
    return application.exec();
}

// One key, in and out, then the event loop until the next frame is shown.
long long keyToFrame(QGuiApplication &application, QQuickWindow *window, Qt::Key key, const QString &text,
                     long long *handled)
{
    bool swapped = false;
    const QMetaObject::Connection connection =
        QObject::connect(window, &QQuickWindow::frameSwapped, window, [&swapped] { swapped = true; });
    QElapsedTimer timer;
    timer.start();
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QGuiApplication::sendEvent(window, &press);
    QGuiApplication::sendEvent(window, &release);
    *handled = timer.nsecsElapsed();
    QElapsedTimer guard;
    guard.start();
    while (!swapped && guard.elapsed() < 5000)
        application.processEvents(QEventLoop::WaitForMoreEvents, 50);
    const long long elapsed = timer.nsecsElapsed();
    QObject::disconnect(connection);
    return swapped ? elapsed : -1;
}

int keys(QGuiApplication &application, int count)
{
    QQmlApplicationEngine engine;
    QQuickWindow *window = load(engine, false);
    if (!window)
        return 1;
    QElapsedTimer guard;
    guard.start();
    bool shown = false;
    QObject::connect(window, &QQuickWindow::frameSwapped, window, [&shown] { shown = true; });
    while (!shown && guard.elapsed() < 10000)
        application.processEvents(QEventLoop::WaitForMoreEvents, 50);
    auto *field = window->findChild<QQuickItem *>(QStringLiteral("amountField"));
    if (!shown || !field)
        return 1;
    field->setProperty("text", QString());
    field->forceActiveFocus();
    const QString typed = QStringLiteral("5 ft 3 in to cm");
    long long handled = 0;
    for (int done = 0; done < count;) {
        for (const QChar c : typed) {
            if (done++ >= count)
                break;
            const char16_t u = c.toUpper().unicode();
            const long long frame =
                keyToFrame(application, window, u < 0x80 ? Qt::Key(u) : Qt::Key_unknown, QString(c), &handled);
            std::printf("%lld %lld\n", frame, handled);
        }
        for (qsizetype i = 0; i < typed.size() && done < count; ++i, ++done) {
            const long long frame = keyToFrame(application, window, Qt::Key_Backspace, QString(), &handled);
            std::printf("%lld %lld\n", frame, handled);
        }
    }
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc < 3)
        return 2;
    const QByteArray mode = argv[1];
    ConverterStartup::prepare();
    QGuiApplication application(argc, argv);
    ConverterStartup::setUpApplication(application);
    if (mode == "first-frame")
        return firstFrame(application, qstrcmp(argv[2], "baseline") == 0);
    if (mode == "keys")
        return keys(application, QByteArray(argv[2]).toInt());
    return 2;
}
