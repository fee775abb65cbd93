#pragma once
// What the program writes on its error output while a piece of it runs.
#include <QByteArray>
#include <QTemporaryFile>

#include <cstdio>
#include <functional>
#include <unistd.h>

inline QByteArray ErrorOutputOf(const std::function<void()> &run)
{
    QTemporaryFile file;
    if (!file.open())
        return "no file for the error output";
    std::fflush(stderr);
    const int kept = ::dup(STDERR_FILENO);
    ::dup2(file.handle(), STDERR_FILENO);
    run();
    std::fflush(stderr);
    ::dup2(kept, STDERR_FILENO);
    ::close(kept);
    file.seek(0);
    return file.readAll();
}
