#pragma once
// What the busy window says during the work that shows it: the search for
// the attached navigators, the search of a phone for a file, the listing of a navigator's files, a copy to a
// navigator and the look-up of a hotel's page. A language file can give each under Strings.

#include "Language.h"

inline QString BusySearchingText()
{
    return GetText(QStringLiteral("Strings"), QStringLiteral("S_BusySearching"),
                   QStringLiteral("Searching for the navigator..."));
}

inline QString BusyPhoneText()
{
    return GetText(QStringLiteral("Strings"), QStringLiteral("S_BusyPhone"), QStringLiteral("Searching for the phone..."));
}

inline QString BusyReadingText()
{
    return GetText(QStringLiteral("Strings"), QStringLiteral("S_BusyReading"),
                   QStringLiteral("Reading the navigator's files..."));
}

inline QString BusyCopyingText()
{
    return GetText(QStringLiteral("Strings"), QStringLiteral("S_BusyCopying"),
                   QStringLiteral("Copying to the navigator..."));
}

inline QString BusyHotelsText()
{
    return GetText(QStringLiteral("Strings"), QStringLiteral("S_BusyHotels"), QStringLiteral("Looking up hotels..."));
}
