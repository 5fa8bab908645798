// SPDX-License-Identifier: LGPL-2.1-or-later
// Options and usage: the command line read into what to do, the help text,
// and usage errors.
#pragma once

#include <QString>
#include <QStringList>

#include "output.h"

namespace VelmoraConvert
{

struct Options {
    enum Mode { Convert, Help, Version, List, Search, UpdateRates, CompleteUnits, CompleteCategories };
    Mode mode = Convert;
    /// The arguments that are not options, negative amounts unmasked.
    QStringList positional;
    /// The value of --search or of a completion option.
    QString value;
    /// The quantity whose target --complete-units completes, if any.
    QString completeFor;
    bool hasCompleteFor = false;
    bool symbols = false;
    int precision = 0;
    Format format = Format::Text;
    /// The exit status of a command line that did not read, after its
    /// message; -1 when it read.
    int status = -1;
};

/// Reads @p arguments (the program's name first); reports usage errors.
Options readOptions(const QStringList &arguments);

/// The text of --help.
QString helpText();

/// Writes the message and the pointer to --help; gives the usage error status.
int usageError(const QString &message);

} // namespace VelmoraConvert
