#pragma once
// GPSBabel as the peer that reads and writes our files in the tests.

#include <QProcess>
#include <QString>
#include <QStringList>

// GPSBabel's output (standard output, then its messages) for the arguments.
inline QString Babel(const QStringList &arguments)
{
    QProcess babel;
    babel.start(QStringLiteral("gpsbabel"), arguments);
    if (!babel.waitForFinished(30000))
        return QStringLiteral("gpsbabel did not finish");
    return QString::fromUtf8(babel.readAllStandardOutput()) + QString::fromUtf8(babel.readAllStandardError());
}

// GPSBabel's reading of a file in its format as "unicsv" lines: the header
// line, then one line a point; one line naming the failure when it fails.
inline QStringList BabelLines(const QString &format, const QString &file)
{
    QProcess babel;
    babel.start(QStringLiteral("gpsbabel"), {"-i", format, "-f", file, "-o", "unicsv", "-F", "-"});
    if (!babel.waitForFinished(30000) || babel.exitCode() != 0)
        return {"gpsbabel failed: " + QString::fromUtf8(babel.readAllStandardError())};
    QStringList out;
    for (const QString &line : QString::fromUtf8(babel.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts))
        out << line.trimmed();
    return out;
}
