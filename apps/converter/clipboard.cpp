// SPDX-License-Identifier: LGPL-2.1-or-later
#include "clipboard.h"

#include <QClipboard>
#include <QGuiApplication>

// Passes plain text to and from the application's clipboard, so a QGuiApplication must exist
// before either call.
Clipboard::Clipboard(QObject *parent)
    : QObject(parent)
{
}

void Clipboard::setText(const QString &text)
{
    QGuiApplication::clipboard()->setText(text);
}

QString Clipboard::text() const
{
    return QGuiApplication::clipboard()->text();
}
