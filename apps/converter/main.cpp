// SPDX-License-Identifier: LGPL-2.1-or-later
// Velmora Converter: converts what people type, in a window.
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickWindow>

#include "appsettings.h"
#include "converterstartup.h"

// Prepares names and language before constructing the application, then loads the window and runs
// the event loop; a failed load exits with 1.
int main(int argc, char *argv[])
{
    ConverterStartup::prepare();
    QGuiApplication application(argc, argv);
    ConverterStartup::setUpApplication(application);

    QQmlApplicationEngine engine;
    QQuickWindow *window = ConverterStartup::loadWindow(engine);
    if (!window)
        return 1;
    // Fetches the instance QML itself uses, since another AppSettings would not emit its restart
    // request.
    auto *settings = engine.singletonInstance<AppSettings *>(qmlTypeId("VelmoraConverter", 1, 0, "AppSettings"));
    if (settings)
        QObject::connect(settings, &AppSettings::restartRequested, &application, &ConverterStartup::restart);
    return application.exec();
}
