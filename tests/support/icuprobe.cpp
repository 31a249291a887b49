// Preloaded into test processes to spare each one a slow start.
//
// The database engine looks for ICU by trying some eighty versioned library
// names ("libicuuc.so.4_19", "libicuuc.so.419", ...) before it reaches the
// version this system has. Every failed try makes the dynamic loader search
// all library folders and map and unmap its cache; in a process that already
// runs threads each unmapping interrupts every processor. It adds up to about
// half a second of processor time per test process. Here a versioned ICU name
// other than the version already loaded (the one Qt links) fails at once,
// with the loader's own error text; every other name goes to the loader.
#include <dlfcn.h>
#include <link.h>

#include <cstring>
#include <string>

namespace {

using DlopenFn = void* (*)(const char*, int);

DlopenFn loaderDlopen()
{
    static const DlopenFn fn = reinterpret_cast<DlopenFn>(dlsym(RTLD_NEXT, "dlopen"));
    return fn;
}

// What follows prefix in name, or nullptr when name does not start with it.
const char* after(const char* name, const char* prefix)
{
    const std::size_t n = std::strlen(prefix);
    return std::strncmp(name, prefix, n) == 0 ? name + n : nullptr;
}

// The version part of a versioned ICU library name, or nullptr.
const char* icuVersionOf(const char* name)
{
    const char* v = after(name, "libicuuc.so.");
    return v ? v : after(name, "libicui18n.so.");
}

// "72" when libicuuc.so.72 is loaded; empty when no ICU is.
const std::string& loadedIcuVersion()
{
    static const std::string version = [] {
        std::string found;
        dl_iterate_phdr(
            [](dl_phdr_info* info, std::size_t, void* out) -> int {
                const char* path = info->dlpi_name ? info->dlpi_name : "";
                const char* slash = std::strrchr(path, '/');
                const char* v = after(slash ? slash + 1 : path, "libicuuc.so.");
                if (!v)
                    return 0;
                *static_cast<std::string*>(out) = std::string(v, std::strcspn(v, "."));
                return 1;
            },
            &found);
        return found;
    }();
    return version;
}

} // namespace

extern "C" void* dlopen(const char* name, int flags)
{
    if (name && !std::strchr(name, '/')) {
        if (const char* v = icuVersionOf(name)) {
            const std::string& loaded = loadedIcuVersion();
            if (!loaded.empty() && loaded != v)
                return loaderDlopen()("/nonexistent/libicu-of-another-version.so", flags);
        }
    }
    return loaderDlopen()(name, flags);
}
