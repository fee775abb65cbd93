// Stands in for the program in a copy on a removable drive: started, it
// writes "started.txt" beside itself, found through its own idea of where it
// lies, with that path, its working folder and the browser engine's helper
// program it was given.
#include "OsWrappers.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    const QString program = ExeName();
    QFile marker(QFileInfo(program).absolutePath() + QStringLiteral("/started.txt"));
    if (!marker.open(QIODevice::WriteOnly))
        return 1;
    marker.write((program + u'\n' + QDir::currentPath() + u'\n').toUtf8() + qgetenv("QTWEBENGINE_PROCESS_PATH") +
                 '\n');
    return 0;
}
