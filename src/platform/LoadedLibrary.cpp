/*
 * Opens a shared library and fills the caller's function slots in two passes, so that no slot is
 * written until every name has been found.
 */
#include "LoadedLibrary.h"

#include <QVarLengthArray>

#include <dlfcn.h>

namespace platform {

LoadedLibrary::LoadedLibrary(const char *soname, std::initializer_list<Function> functions)
{
    void *handle = dlopen(soname, RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        error_ = QStringLiteral("The library %1 could not be loaded (%2).")
                     .arg(QString::fromUtf8(soname), QString::fromLocal8Bit(dlerror()));
        return;
    }
    QVarLengthArray<void *, 64> found;
    for (const Function &function : functions) {
        void *address = dlsym(handle, function.name);
        if (!address) {
            error_ = QStringLiteral("The library %1 lacks the function %2.")
                         .arg(QString::fromUtf8(soname), QString::fromUtf8(function.name));
            dlclose(handle);
            return;
        }
        found.append(address);
    }
    // The addresses were collected in list order, so the same index pairs each one with its slot.
    qsizetype i = 0;
    for (const Function &function : functions)
        *function.address = found[i++];
}

} // namespace platform
