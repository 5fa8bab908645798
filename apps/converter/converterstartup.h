// SPDX-License-Identifier: LGPL-2.1-or-later
#pragma once

#include <QStringList>

QT_FORWARD_DECLARE_CLASS(QGuiApplication)
QT_FORWARD_DECLARE_CLASS(QQmlApplicationEngine)
QT_FORWARD_DECLARE_CLASS(QQuickWindow)

/// How the converter starts; shared by the program and its tests.
class ConverterStartup
{
public:
    ConverterStartup() = delete;

    /// Before the application object: names for the settings, the stored
    /// language, the pinned style.
    static void prepare();
    /// After it: the catalogues, the translator of the window's texts, the
    /// application's name.
    static void setUpApplication(QGuiApplication &application);
    /// The QML directories where the Velmora module may be, beside the
    /// installed program or in the build tree.
    static QStringList importPaths();
    /// Loads the window into @p engine; null when it fails.
    static QQuickWindow *loadWindow(QQmlApplicationEngine &engine);
    /// Starts the program anew with the same arguments.
    static void restart();
};
