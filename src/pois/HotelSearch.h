#pragma once
// The query of a hotel search around a place (BookString): the partner id,
// the position, the radius, the optional dates, the sort order and the star
// classification, each part in a fixed order with its own key. The hotel
// search dialog (ui/FormHotel.h) fills in the choices and keeps them as the
// Booking* settings of section Main.

#include <QDate>
#include <QString>

struct HotelSearchChoice
{
    bool dates = false; // arrival and departure ticked (always together)
    QDate arrival, departure;
    int sortOrder = 0;  // 0 popularity … 5 name
    int classes = 0;    // 0 all, 1 exact number of stars, 2 minimum number of stars
    int starsIndex = 0; // position 0-4 in the exact or minimum list ("1" … "5")
};

// The query; empty when the position ("lat,lng", split at the first ",")
// is not two plain decimal numbers: then no search is made. The numbers are
// written with "." and at most six decimals.
QString HotelSearchString(const QString &partnerId, const QString &position, const HotelSearchChoice &choice);

// The Booking* settings of section Main, written by the dialog's OK.
void StoreHotelSearchChoice(const HotelSearchChoice &choice, bool rememberArrival);

// Dates as whole day numbers counted from 30 December 1899.
int DayNumber(const QDate &date);
QDate DateOfDayNumber(int day);
