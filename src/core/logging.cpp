#include "logging_p.h"

namespace Velmora
{

const QLoggingCategory &libraryLog()
{
    // A function-local static: created once, thread-safely, on first use.
    static const QLoggingCategory category("lumo.velmora", QtInfoMsg);
    return category;
}

} // namespace Velmora
