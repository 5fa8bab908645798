// SPDX-License-Identifier: LGPL-2.1-or-later
#pragma once

/**
 * @file velmora_export.h
 * Marks the classes and functions that the shared library exports.
 */

#include <QtGlobal>

/// Exports a declaration from the library, or imports it into a user of it.
/// The library's own build defines VELMORA_BUILDING_LIBRARY.
#if defined(VELMORA_BUILDING_LIBRARY)
#define VELMORA_EXPORT Q_DECL_EXPORT
#else
#define VELMORA_EXPORT Q_DECL_IMPORT
#endif

/*
 * VELMORA_BUILD_REMOVED_API is defined by one source of the library only: it
 * compiles the functions that newer overloads took over in these headers (the
 * const QString & forms of the name lookups, replaced by QAnyStringView), so
 * that programs built against older headers keep finding them. Applications
 * do not define it; only a test of those symbols does.
 */
