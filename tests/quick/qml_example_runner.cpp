// SPDX-License-Identifier: LGPL-2.1-or-later
// Runs a QML file as an application would (Fusion style), with the module's
// import directory: qml_example_runner <import dir> <file.qml>.
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QUrl>

int main(int argc, char *argv[])
{
    qputenv("QT_QUICK_CONTROLS_STYLE", "Fusion");
    QGuiApplication application(argc, argv);
    if (argc != 3)
        return 2;
    QQmlApplicationEngine engine;
    engine.addImportPath(QString::fromLocal8Bit(argv[1]));
    QObject::connect(&engine, &QQmlApplicationEngine::quit, &application, &QGuiApplication::quit,
                     Qt::QueuedConnection);
    engine.load(QUrl::fromLocalFile(QString::fromLocal8Bit(argv[2])));
    if (engine.rootObjects().isEmpty())
        return 1;
    return application.exec();
}
