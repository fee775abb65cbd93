#pragma once
// What the main window asks of the further route formats.

#include "ServiceCalls.h"
#include "ServiceTypes.h"

class ServicesFormats : public ServiceCalls
{
public:
    ~ServicesFormats() override;

    // Makes sure of the data folder's motorcycle-navigator folder.
    virtual bool BMWDirExists()
    {
        record("BMWDirExists");
        return false;
    }
    virtual void KMLFileMaken(bool startGoogleEarth, const QString &fileName)
    {
        record("KMLFileMaken", startGoogleEarth, fileName);
    }
    virtual void KMZFileMaken(bool startGoogleEarth, const QString &file)
    {
        record("KMZFileMaken", startGoogleEarth, file);
    }
    virtual void RunGoogleEarth(const QString &file) { record("RunGoogleEarth", file); }
    virtual void SaveGPI(const QString &file, bool OriginalGPI, TListView *pointList)
    {
        record("SaveGPI", file, OriginalGPI, pointList);
    }
};
