/*
 * Opens the codec module beside the .spi that holds this code, at most once per process, and looks
 * up exports in it. dladdr on one of this object's own functions yields its path, and the module
 * name is joined to that path's folder.
 */
#include "ForwardKit.h"

#include <dlfcn.h>

#include <mutex>
#include <string>

namespace ForwardKit {

namespace {

std::once_flag Once;
void* Module = nullptr;

// The folder of the shared object that holds this function: the .spi.
std::string OwnFolder()
{
    Dl_info info{};
    if (!dladdr(reinterpret_cast<void*>(&OwnFolder), &info) || !info.dli_fname)
        return {};
    const std::string path = info.dli_fname;
    const size_t slash = path.rfind('/');
    // A bare file name has no slash, so the module is looked for in the current folder.
    return slash == std::string::npos ? std::string(".") : path.substr(0, slash);
}

} // namespace

void* Export(const char* module, const char* name)
{
    std::call_once(Once, [module] {
        const std::string folder = OwnFolder();
        // When the folder is unknown, or dlopen fails, Module stays null. call_once does not
        // retry, so every later Export returns null.
        if (!folder.empty())
            Module = dlopen((folder + "/" + module).c_str(), RTLD_NOW | RTLD_LOCAL);
    });
    return Module ? dlsym(Module, name) : nullptr;
}

} // namespace ForwardKit
