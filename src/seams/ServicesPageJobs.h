#pragma once
// Page jobs of the route tools: pages that order points, tune an order by
// road or measure legs run in the two hidden browsers of the job window,
// which the tool's command opens before the job and closes after it. The
// tool loads a page template of the data folder by its base name, writes its
// input into page elements, starts it through the field "thisaction" and
// polls a result field.
//
// The recording default has no page: loading fails, writes fail and every
// field answers "LEEG" (the pages' own "no result").

#include "ServiceCalls.h"

class ServicesPageJobs : public ServiceCalls
{
public:
    ~ServicesPageJobs() override;

    // Loads the local copy of the template "<pageBaseName>.html" of the data
    // folder into job browser 1 or 2; false when the template is missing or
    // the job window is not open.
    virtual bool LoadJobPage(int browser, const QString &pageBaseName)
    {
        record("LoadJobPage", browser, pageBaseName);
        return false;
    }
    // Writes a form's inner text / a field's value; true when the page took it.
    virtual bool SetJobForm(int browser, const QString &formName, const QString &text)
    {
        record("SetJobForm", browser, formName, text);
        return false;
    }
    virtual bool SetJobField(int browser, const QString &fieldName, const QString &text)
    {
        record("SetJobField", browser, fieldName, text);
        return false;
    }
    // A field's value; empty while the page has not answered.
    virtual QString JobField(int browser, const QString &fieldName)
    {
        record("JobField", browser, fieldName);
        return QStringLiteral("LEEG");
    }
    // A form's inner text; empty while the page has not answered.
    virtual QString JobForm(int browser, const QString &formName)
    {
        record("JobForm", browser, formName);
        return QString();
    }
    // Opens (true) or closes the job window for a tool whose command did not
    // open it; true when this call opened it, so the tool closes it again.
    virtual bool OpenJobWindow(bool open)
    {
        record("OpenJobWindow", open);
        return false;
    }
};
