// SPDX-License-Identifier: LGPL-2.1-or-later
#pragma once

#include <QDebug>
#include <QMessageLogger>

#include "logging_p.h"

// Streams to the library's category. The qC* macros with a category alone
// leave their variadic part empty, which -Wpedantic rejects under clang.
#define VELMORA_LOG(level)                                                                                   \
    QMessageLogger(QT_MESSAGELOG_FILE, QT_MESSAGELOG_LINE, QT_MESSAGELOG_FUNC).level(::Velmora::libraryLog())
