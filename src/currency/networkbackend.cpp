// SPDX-License-Identifier: LGPL-2.1-or-later
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <Velmora/version.h>

#include <dlfcn.h>

#include <mutex>

#include "networkbackend_p.h"

namespace Velmora
{

namespace
{

constexpr char moduleFileName[] = "velmora/velmora-network.so";
constexpr char entryPoint[] = "velmora_network_backend";

struct LoadedBackend {
    const NetworkBackend *backend = nullptr;
    QString error;
};

// Where this code was loaded from: the shared library, or the program that
// has it built in.
QString ownFile()
{
    Dl_info info;
    if (::dladdr(reinterpret_cast<void *>(&networkBackend), &info) == 0 || !info.dli_fname)
        return QString();
    return QFileInfo(QFile::decodeName(info.dli_fname)).canonicalFilePath();
}

// Beside the library first, so that any prefix the library was installed
// to finds its own module; the configured prefix next; the build tree only
// for code that runs from it.
QStringList candidates()
{
    QStringList paths;
    const QString own = ownFile();
    if (!own.isEmpty())
        paths << QFileInfo(own).absolutePath() + QLatin1Char('/') + QLatin1String(moduleFileName);
    paths << QStringLiteral(VELMORA_INSTALLED_LIBDIR "/") + QLatin1String(moduleFileName);
    const QString buildTree = QDir(QStringLiteral(VELMORA_BUILD_TREE)).canonicalPath();
    if (!own.isEmpty() && !buildTree.isEmpty() && own.startsWith(buildTree + QLatin1Char('/')))
        paths << QStringLiteral(VELMORA_BUILD_MODULE);
    paths.removeDuplicates();
    return paths;
}

LoadedBackend load()
{
    LoadedBackend loaded;
    QStringList tried;
    for (const QString &path : candidates()) {
        if (!QFileInfo(path).isFile())
            continue;
        // Never unloaded: Qt's network objects and their statics live on.
        void *handle = ::dlopen(QFile::encodeName(path).constData(), RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
        if (!handle) {
            tried << QString::fromLocal8Bit(::dlerror());
            continue;
        }
        using Entry = const NetworkBackend *(*)();
        const auto entry = reinterpret_cast<Entry>(::dlsym(handle, entryPoint));
        const NetworkBackend *backend = entry ? entry() : nullptr;
        if (backend && backend->version == NetworkBackend::interfaceVersion
            && qstrcmp(backend->libraryVersion, VELMORA_VERSION_STRING) == 0) {
            loaded.backend = backend;
            return loaded;
        }
        tried << QStringLiteral("%1 is not the network module of Velmora %2")
                     .arg(path, QLatin1String(VELMORA_VERSION_STRING));
    }
    loaded.error = tried.isEmpty()
        ? QStringLiteral("the network module %1 is not installed beside the library").arg(QLatin1String(moduleFileName))
        : tried.join(QLatin1String("; "));
    return loaded;
}

} // namespace

const NetworkBackend *networkBackend(QString *error)
{
    static std::once_flag once;
    static LoadedBackend *loaded = nullptr;
    // Kept for the whole process, like the module itself.
    std::call_once(once, [] { loaded = new LoadedBackend(load()); });
    if (error)
        *error = loaded->error;
    return loaded->backend;
}

} // namespace Velmora
