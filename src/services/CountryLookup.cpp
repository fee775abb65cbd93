#include "CountryLookup.h"

#include "Coordinates.h"
#include "FieldPage.h"
#include "Settings.h"

#include <QDeadlineTimer>
#include <QEventLoop>
#include <QTimer>

QString AskLookupPage(FieldPage &page, const QString &position, const QString &field, int timeoutMs)
{
    const QDeadlineTimer deadline(timeoutMs);
    page.mySetFieldValue(QStringLiteral("done"), QStringLiteral("0"));
    page.mySetFieldValue(QStringLiteral("thisaction"), position);
    while (page.myGetFieldValue(QStringLiteral("done")) != QLatin1String("1")) {
        if (deadline.hasExpired())
            return {};
        QEventLoop pause;
        QTimer::singleShot(qMin<qint64>(50, qMax<qint64>(1, deadline.remainingTime())), &pause, &QEventLoop::quit);
        pause.exec();
    }
    return page.myGetFieldValue(field);
}

QString LookupPlace(QWidget *host, const QString &position, const QString &field)
{
    QString lat, lng;
    if (!ReadQueryPosition(position, &lat, &lng))
        return {};
    std::unique_ptr<FieldPage> page =
        CreateFieldPage(host, FieldPageRequest{QStringLiteral("ChromiumVexaMain"), false, QStringLiteral("Vexa_lib")});
    if (!page)
        return {};
    const int seconds = qMax(1, GetMyProfileInt(QStringLiteral("Options"), QStringLiteral("LookupSeconds"), 15));
    return AskLookupPage(*page, lat + u',' + lng, field, seconds * 1000);
}
