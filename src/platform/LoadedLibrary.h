#pragma once
// A shared library opened when it is first needed rather than at the
// program's start: the C libraries of features the start never uses (mail,
// the keyring, media devices) and their dependencies stay out of the start.
// A library that cannot be opened, or lacks a function the program calls,
// gives a message naming it; the feature then says it cannot work.

#include <QString>

#include <initializer_list>

namespace platform {

class LoadedLibrary
{
public:
    // One function to look up: where its address goes and its name.
    struct Function
    {
        void **address;
        const char *name;
    };

    // Opens soname (for example "libcurl.so.4") and looks up every function;
    // on a failure none of them is set and error() says what is missing.
    LoadedLibrary(const char *soname, std::initializer_list<Function> functions);
    // The library stays mapped for the rest of the run: its functions may
    // have handed out callbacks or kept threads.
    ~LoadedLibrary() = default;
    LoadedLibrary(const LoadedLibrary &) = delete;
    LoadedLibrary &operator=(const LoadedLibrary &) = delete;

    bool loaded() const { return error_.isEmpty(); }
    const QString &error() const { return error_; }

private:
    QString error_;
};

// The address of a function pointer as LoadedLibrary::Function takes it.
template <typename F>
void **FunctionSlot(F &pointer)
{
    return reinterpret_cast<void **>(&pointer);
}

} // namespace platform
