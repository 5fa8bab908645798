#pragma once

#include <QtGlobal>

#if defined(VELMORA_BUILDING_LIBRARY)
#define VELMORA_EXPORT Q_DECL_EXPORT
#else
#define VELMORA_EXPORT Q_DECL_IMPORT
#endif
