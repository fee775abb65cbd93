#pragma once
// The program's application object: an error that escapes an event handler
// is reported in a message box and the program goes on. A memory fault
// cannot be caught here; it ends the process, and the backup of the open
// documents is what recovers the user's work.

#include <QApplication>
#include <QString>

#include <typeinfo>

class QObject;

class VexaApplication : public QApplication
{
    Q_OBJECT
public:
    VexaApplication(int &argc, char **argv);

    bool notify(QObject *receiver, QEvent *event) override;
};

// The readable name of a type ("std::runtime_error").
QString DemangledTypeName(const std::type_info &type);

// The report of an error: its message, the name of its type and the object
// that handled the event (its component name and class), or the
// application's class when there is none.
QString AppExceptionText(const QString &message, const QString &typeName, const QObject *sender);

// Shows the report with one OK button. An error raised while a report shows
// is only logged.
void AppException(const QObject *sender, const QString &message, const QString &typeName);
