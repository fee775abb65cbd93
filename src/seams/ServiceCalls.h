#pragma once
// The do-nothing implementations of the neighbouring services record each
// call as a line, "Name(argument, argument)", so a test can check what the
// main window asked for before the real subsystem exists.

#include <QObject>
#include <QString>
#include <QStringList>

// Tells the user that a feature is not available in this version yet (an
// information box) and answers false: what the do-nothing implementation of
// a command answers when the user would otherwise see nothing happen.
bool ReportFeatureNotAvailable(const QString &feature);

class ServiceCalls
{
public:
    virtual ~ServiceCalls();

    // The calls the do-nothing implementations received, oldest first; only
    // the latest kMaxRecorded are kept, since a running program calls some of
    // them every few hundred milliseconds.
    QStringList calls;
    static constexpr int kMaxRecorded = 1000;

protected:
    template <typename... Args> void record(const char *name, const Args &...args)
    {
        QStringList parts;
        (parts.append(ArgumentText(args)), ...);
        if (calls.size() >= kMaxRecorded)
            calls.removeFirst();
        calls.append(QString::fromLatin1(name) + '(' + parts.join(", ") + ')');
    }

private:
    static QString ArgumentText(const QString &text) { return text; }
    static QString ArgumentText(const QStringList &texts) { return texts.join('|'); }
    static QString ArgumentText(bool on) { return on ? QStringLiteral("true") : QStringLiteral("false"); }
    static QString ArgumentText(int number) { return QString::number(number); }
    static QString ArgumentText(QChar c) { return QString(c); }
    // A sender by its component name; any other object as "object"; "nil"
    // for none.
    static QString ArgumentText(QObject *sender)
    {
        if (!sender)
            return QStringLiteral("nil");
        return sender->objectName().isEmpty() ? QStringLiteral("object") : sender->objectName();
    }
    template <typename T> static QString ArgumentText(T *object)
    {
        return object ? QStringLiteral("object") : QStringLiteral("nil");
    }
};
