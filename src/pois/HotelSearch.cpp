/*
 * Turns a position and the choices of the hotel search dialog into a query string, and stores
 * those choices as settings. The query grows from left to right, and the choices that do not apply
 * leave their keys out. Dates are written as text in the query but as day numbers in the settings.
 */
#include "HotelSearch.h"

#include "Coordinates.h"
#include "Settings.h"

#include <QUrl>

namespace {

const QString kMain = QStringLiteral("Main");
// Counted from this day, 31 December 1899 is 1 and 1 January 1900 is 2; earlier dates come out
// negative.
const QDate kDayZero(1899, 12, 30);

void Store(const char *key, int value)
{
    WriteMyProfileString(kMain, QLatin1String(key), QString::number(value));
}

QString DatePart(const char *prefix, const QDate &date)
{
    // Day and month have no leading zero: 5 March 2024 with "checkin" gives
    // "&checkin_monthday=5&checkin_year_month=2024-3".
    return QStringLiteral("&") + QLatin1String(prefix) + QStringLiteral("_monthday=") + QString::number(date.day()) +
           QStringLiteral("&") + QLatin1String(prefix) + QStringLiteral("_year_month=") + QString::number(date.year()) +
           u'-' + QString::number(date.month());
}

} // namespace

QString HotelSearchString(const QString &partnerId, const QString &position, const HotelSearchChoice &choice)
{
    QString lat, lng;
    if (!ReadQueryPosition(position, &lat, &lng))
        return {};
    static const char *const orders[] = {"popularity", "class", "class_desc", "price", "price_for_two", "name"};
    QString query = QStringLiteral("?aid=") + QString::fromLatin1(QUrl::toPercentEncoding(partnerId)) +
                    QStringLiteral("&latitude=") + lat + QStringLiteral("&longitude=") + lng +
                    QStringLiteral("&radius=10");
    if (choice.dates)
        query += DatePart("checkin", choice.arrival) + DatePart("checkout", choice.departure) +
                 QStringLiteral("&do_availability_check=1");
    // The bounds keep the index inside the six entries of the table.
    query += QStringLiteral("&order=") + QLatin1String(orders[qBound(0, choice.sortOrder, 5)]);
    const int stars = qBound(0, choice.starsIndex, 4);
    // With starsIndex 2 an exact search asks for class 3. A minimum search adds the interval 5 - 2
    // = 3, which spans the classes 3, 4 and 5.
    if (choice.classes == 1)
        query += QStringLiteral("&class=") + QString::number(stars + 1);
    else if (choice.classes == 2)
        query += QStringLiteral("&class=") + QString::number(stars + 1) + QStringLiteral("&class_interval=") +
                 QString::number(5 - stars);
    return query;
}

int DayNumber(const QDate &date)
{
    return int(kDayZero.daysTo(date));
}

QDate DateOfDayNumber(int day)
{
    return kDayZero.addDays(day);
}

void StoreHotelSearchChoice(const HotelSearchChoice &choice, bool rememberArrival)
{
    Store("BookingSortOrder", choice.sortOrder);
    Store("BookingClasses", choice.classes);
    // Only the list in use is stored, so the other list keeps its earlier setting; with classes 0
    // both do.
    if (choice.classes == 1)
        Store("BookingClassesStars", choice.starsIndex);
    else if (choice.classes == 2)
        Store("BookingClassesMinStars", choice.starsIndex);
    Store("BookingRememberDate", rememberArrival ? 1 : 0);
    if (rememberArrival)
        Store("BookingArrivalDate", DayNumber(choice.arrival));
}
