/*
 * Asks a hidden web page for the place of a position by polling its fields. LookupPlace checks the
 * position, creates the page and hands it to AskLookupPage, which waits for the document, writes
 * the question and waits for the answer. An unreadable position, a missing page and a timeout all
 * give an empty text.
 */
#include "CountryLookup.h"

#include "Coordinates.h"
#include "FieldPage.h"
#include "Settings.h"

#include <QDeadlineTimer>
#include <QEventLoop>
#include <QTimer>

#include <functional>

namespace {

// Looks every 50 ms, the events running meanwhile, until done or the deadline.
bool PollUntil(const QDeadlineTimer &deadline, const std::function<bool()> &done)
{
    while (!done()) {
        if (deadline.hasExpired())
            return false;
        QEventLoop pause;
        // Waits 50 ms, or less near the end: with 20 ms left the timer is set to 20, and it gets
        // at least 1.
        QTimer::singleShot(qMin<qint64>(50, qMax<qint64>(1, deadline.remainingTime())), &pause,
                           &QEventLoop::quit);
        pause.exec();
    }
    return true;
}

} // namespace

QString AskLookupPage(FieldPage &page, const QString &position, const QString &field, int timeoutMs)
{
    const QDeadlineTimer deadline(timeoutMs);
    // A fresh page takes writes once its document is there; a position
    // written before would never be answered.
    if (!PollUntil(deadline, [&page] { return page.loaded(); }) ||
        !page.mySetFieldValue(QStringLiteral("done"), QStringLiteral("0")) ||
        !page.mySetFieldValue(QStringLiteral("thisaction"), position))
        return {};
    // Setting done to "0" before writing the position keeps an earlier "1" from passing for this
    // answer.
    if (!PollUntil(deadline,
                   [&page] { return page.myGetFieldValue(QStringLiteral("done")) == QLatin1String("1"); }))
        return {};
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
