#pragma once

#include <QDateTime>

#include <Velmora/velmora_export.h>

namespace Velmora
{

/// The state of the currency rate table.
class VELMORA_EXPORT Currency
{
public:
    Currency() = delete;

    /// When the rate table was last downloaded: the modification time of the
    /// table file, or an invalid date when there is none yet.
    static QDateTime lastConversionTableUpdate();
};

} // namespace Velmora
